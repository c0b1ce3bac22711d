#pragma once
// The tab screens of the meters library, registered for the main window.
void RegisterMetersScreens();
