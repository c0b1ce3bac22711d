/*
 * Registers the three retrieval screens with the screen registry, each under its class name as
 * text.
 */
#include "RetrievalScreens.h"

#include "ScreenRegistry.h"
#include "untDashboardReport.h"
#include "untGetReport.h"
#include "untRegister.h"

void RegisterRetrievalScreens()
{
    RegisterScreen<TfrmGetReport>("TfrmGetReport");
    RegisterScreen<TfrmDashboardReport>("TfrmDashboardReport");
    RegisterScreen<TfrmRegister>("TfrmRegister");
}
