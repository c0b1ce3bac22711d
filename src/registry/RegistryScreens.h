#pragma once
// The tab screens of the device registry library, registered for the main window.
void RegisterRegistryScreens();
