#pragma once
// The tab screens of the settings library, registered for the main window.
void RegisterSettingsScreens();
