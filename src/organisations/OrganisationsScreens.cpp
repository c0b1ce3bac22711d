/*
 * Registers the base-data screen type under the name TfrmBase.
 */
#include "OrganisationsScreens.h"

#include "ScreenRegistry.h"
#include "untBase.h"

void RegisterOrganisationsScreens()
{
    RegisterScreen<TfrmBase>("TfrmBase");
}
