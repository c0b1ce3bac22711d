#include "RegistryScreens.h"

#include "ScreenRegistry.h"
#include "untMyDeviceList.h"

void RegisterRegistryScreens()
{
    RegisterScreen<TfrmMyDeviceList>("TfrmMyDeviceList");
}
