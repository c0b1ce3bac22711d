/*
 * Registers the meter settings list under its class name for the main window.
 */
#include "SettingsScreens.h"

#include "ScreenRegistry.h"
#include "untContorSetting.h"

void RegisterSettingsScreens()
{
    RegisterScreen<TfrmContorSetting>("TfrmContorSetting");
}
