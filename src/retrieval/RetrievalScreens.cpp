#include "RetrievalScreens.h"

#include "ScreenRegistry.h"
#include "untDashboardReport.h"
#include "untRegister.h"

void RegisterRetrievalScreens()
{
    RegisterScreen<TfrmDashboardReport>("TfrmDashboardReport");
    RegisterScreen<TfrmRegister>("TfrmRegister");
}
