#pragma once
// The tab screens of the organisations library, registered for the main window.
void RegisterOrganisationsScreens();
