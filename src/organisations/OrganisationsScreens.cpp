#include "OrganisationsScreens.h"

#include "ScreenRegistry.h"

void RegisterOrganisationsScreens()
{
}
