// Not a test: draws the base-data tab inside the main window, the unit tree (closed and open),
// the unit dialogs and the user list into PNG files against a running server, for looking at
// them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-organisations-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "NemoraApplication.h"
#include "SnapshotSupport.h"
#include "OrganisationTree.h"
#include "OrganisationsScreens.h"
#include "OrganisationsTexts.h"
#include "untAllUsers.h"
#include "untBase.h"
#include "untDm.h"
#include "untEditUser.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untMain.h"
#include "untOrganisation.h"
#include "untOrganisationEdit.h"
#include "untOrganisationSelect.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

// Opens the main window against a running server, shows the base-data tab and walks through its
// dialogs, saving a PNG of each one. Snapshot::Start runs first and can end the program with its
// own status before any window is made. Each Snapshot::WhenModal handler is registered before the
// click that opens that dialog, and nested handlers before the inner click. Each handler saves its
// dialog and then rejects it, so the modal call returns and the next step runs. The add button
// leads to the unit tree and the new-unit dialog; the transfer button leads to the user list, the
// user editor and the unit picker.
int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    // A non-zero status from Start ends the program here; the temporary store lives until main
    // returns.
    if (const int status = Snapshot::Start(argc, argv, "nemora-organisations-snapshot", store))
        return status;
    RegisterOrganisationsScreens();
    TfrmMain frmMain;
    frmMain.ApplyCurrentUser();
    frmMain.show();
    // Lets the window process events and lay out before the tab is opened and captured.
    QTest::qWait(300);
    frmMain.OpenScreen(QStringLiteral("TfrmBase"), OrganisationsText::BaseCaption);
    auto* base = frmMain.findChild<TfrmBase*>();
    // Without the tab there is nothing to capture, so the program exits with status 1.
    if (!base)
        return 1;
    Snapshot::Save(frmMain, "base");

    Snapshot::WhenModal<TfrmOrganisation>([](TfrmOrganisation* dialog) {
        QTest::qWait(800);
        Snapshot::Save(*dialog, "tree-closed");
        dialog->findChild<QCheckBox*>("chkShowSub")->click();
        // Selecting unit 01020101 scrolls the expanded tree so the capture shows that unit.
        dialog->tree()->list()->locate(QStringLiteral("OrganCode"), QStringLiteral("01020101"));
        Snapshot::Save(*dialog, "tree-open");
        Snapshot::WhenModal<TfrmOrganisationEdit>([](TfrmOrganisationEdit* edit) {
            Snapshot::Save(*edit, "unit-new");
            edit->reject();
        });
        // The new-unit handler above is already registered, so it answers this click's dialog; the
        // tree dialog is rejected after it returns.
        dialog->btnAddSubClick();
        dialog->reject();
    });
    base->btnAddClick();

    Snapshot::WhenModal<TfrmAllUsers>([](TfrmAllUsers* dialog) {
        QTest::qWait(800);
        Snapshot::Save(*dialog, "users");
        Snapshot::WhenModal<TfrmEditUser>([](TfrmEditUser* edit) {
            Snapshot::Save(*edit, "user-edit");
            Snapshot::WhenModal<TfrmOrganisationSelect>([](TfrmOrganisationSelect* pick) {
                QTest::qWait(800);
                pick->findChild<QCheckBox*>("chkShowSub")->click();
                Snapshot::Save(*pick, "unit-pick");
                pick->reject();
            });
            edit->btnReceptionClick();
            edit->reject();
        });
        dialog->btnEditClick();
        dialog->reject();
    });
    // The transfer button opens the user list, and the handler registered above answers it.
    base->btnTransferClick();
    return 0;
}
