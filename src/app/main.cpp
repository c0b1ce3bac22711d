// Start-up: the main window and the gateway first, then the login; only a confirmed login lets
// the program run.
#include "MetersScreens.h"
#include "NemoraApplication.h"
#include "OrganisationsScreens.h"
#include "RegistryScreens.h"
#include "RetrievalScreens.h"
#include "SettingsScreens.h"
#include "untDm.h"
#include "untLogin.h"
#include "untMain.h"

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);

    // Every screen the main window can open, one subsystem at a time.
    RegisterMetersScreens();
    RegisterRetrievalScreens();
    RegisterOrganisationsScreens();
    RegisterSettingsScreens();
    RegisterRegistryScreens();

    TfrmMain frmMain;
    NemoraApplication::InstallWaitCursor(CreateDm());

    bool confirmed = false;
    {
        TfrmLogin frmLogin;
        QObject::connect(&frmLogin, &TfrmLogin::currentUserChanged, &frmMain, &TfrmMain::ApplyCurrentUser);
        confirmed = frmLogin.exec() == QDialog::Accepted;
    }
    if (!confirmed)
        return 0;

    frmMain.show();
    return app.exec();
}
