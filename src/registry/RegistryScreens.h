#pragma once
// The device registry's tab screens, registered under their class names for the main window.

void RegisterRegistryScreens();
