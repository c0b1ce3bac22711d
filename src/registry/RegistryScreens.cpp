/*
 * Registers the two registry tab screens, each keyed by its own class name.
 */
#include "RegistryScreens.h"

#include "ScreenRegistry.h"
#include "untAllRegisterDevice.h"
#include "untMyDeviceList.h"

void RegisterRegistryScreens()
{
    RegisterScreen<TfrmAllRegisterDevice>("TfrmAllRegisterDevice");
    RegisterScreen<TfrmMyDeviceList>("TfrmMyDeviceList");
}
