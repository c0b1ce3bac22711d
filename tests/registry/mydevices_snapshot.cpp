// Not a test: draws "دستگاه های من" inside the main window and the owner-data dialog into PNG
// files against a running server, for looking at them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-mydevices-snapshot FOLDER BASE_URL USER PASSWORD
// An administrator's run also draws the screen with another unit chosen.
#include "ListScreen.h"
#include "MyDevicesTexts.h"
#include "NemoraApplication.h"
#include "RegistryScreens.h"
#include "SnapshotSupport.h"
#include "untEditContractNo.h"
#include "untMain.h"
#include "untMyDeviceList.h"

#include <QTest>

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    if (const int status = Snapshot::Start(argc, argv, "nemora-mydevices-snapshot", store))
        return status;
    RegisterRegistryScreens();
    TfrmMain frmMain;
    auto* screen = Snapshot::OpenTab<TfrmMyDeviceList>(frmMain, QStringLiteral("TfrmMyDeviceList"), MyDeviceListText::ScreenCaption);
    if (!screen)
        return 1;
    const QString who = CurrentUser.IsAdmin ? QStringLiteral("admin") : QStringLiteral("operator");
    Snapshot::Save(frmMain, "mydevices-" + who, 500);

    // The owner data of a deployed meter with a full record.
    ListScreen* list = screen->list();
    for (int r = 0; r < list->ds().count(); ++r) {
        if (!list->ds().row(r).text(QStringLiteral("Address")).isEmpty()) {
            screen->grd()->setCurrentRow(r);
            break;
        }
    }
    Snapshot::WhenModal<TfrmEditContractNo>([who](TfrmEditContractNo* dialog) {
        Snapshot::Save(*dialog, "edit-contract-" + who, 500);
        dialog->reject();
    });
    screen->btnContractClick();
    return 0;
}
