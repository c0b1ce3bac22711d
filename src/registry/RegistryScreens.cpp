#include "RegistryScreens.h"

#include "ScreenRegistry.h"
#include "untAllRegisterDevice.h"

void RegisterRegistryScreens()
{
    RegisterScreen<TfrmAllRegisterDevice>("TfrmAllRegisterDevice");
}
