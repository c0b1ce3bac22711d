/*
 * Registers TfrmContorStatus with the screen registry under its class name.
 */
#include "MetersScreens.h"

#include "ScreenRegistry.h"
#include "untContorStatus.h"

void RegisterMetersScreens()
{
    RegisterScreen<TfrmContorStatus>("TfrmContorStatus");
}
