// Not a test: draws the registered devices tab inside the main window and its three dialogs (the
// new meters dialog in both modes and during a run, the device type and the deployment dialog)
// into PNG files against a running server, for looking at them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-registry-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListScreen.h"
#include "MSGs.h"
#include "NemoraApplication.h"
#include "RegisterDeviceTexts.h"
#include "RegistryScreens.h"
#include "SnapshotSupport.h"
#include "untAllRegisterDevice.h"
#include "untDeviceType.h"
#include "untMain.h"
#include "untNewDevice.h"
#include "untSetTransferDevice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    if (const int status = Snapshot::Start(argc, argv, "nemora-registry-snapshot", store))
        return status;
    RegisterRegistryScreens();
    TfrmMain frmMain;
    auto* screen = Snapshot::OpenTab<TfrmAllRegisterDevice>(frmMain, QStringLiteral("TfrmAllRegisterDevice"), AllRegisterDeviceText::ScreenCaption);
    if (!screen)
        return 1;
    screen->findChild<QRadioButton*>("rbToAll")->click();
    // A deployed meter, so the deployment dialog shows every box filled.
    auto deployed = [screen] {
        screen->list()->First();
        for (int row = 0; row < 500; ++row) {
            if (screen->list()->currentRow().isValid() && screen->list()->currentRow().boolean(QStringLiteral("Transferred")))
                return;
            screen->list()->Next();
        }
    };
    deployed();
    Snapshot::Save(frmMain, "registered-devices");

    Snapshot::WhenModal<TfrmNewDevice>([](TfrmNewDevice* dialog) {
        Snapshot::Save(*dialog, "new-device-single");
        dialog->findChild<QRadioButton*>("rbSerri")->click();
        dialog->findChild<QLineEdit*>("edtFromSerial")->setText(QStringLiteral("000000000000001"));
        dialog->findChild<QLineEdit*>("edtToSerial")->setText(QStringLiteral("000000000000200"));
        Snapshot::Save(*dialog, "new-device-run");
        // A run under way: registered one by one, with its counters and progress.
        dialog->findChild<QLineEdit*>("edtFromSerial")->setText(QStringLiteral("990000000000001"));
        dialog->findChild<QLineEdit*>("edtToSerial")->setText(QStringLiteral("990000000000008"));
        QTimer::singleShot(1800, dialog, [dialog] {
            Snapshot::Save(*dialog, "new-device-running", 0);
            dialog->btnStopClick();
            QTimer::singleShot(1200, dialog, [dialog] { dialog->reject(); });
        });
        dialog->btnOKClick();
    });
    screen->btnAddClick();

    Snapshot::WhenModal<TfrmDeviceType>([](TfrmDeviceType* dialog) {
        Snapshot::Save(*dialog, "device-type");
        dialog->reject();
    });
    deployed();
    screen->btnDevTypeClick();

    Snapshot::WhenModal<TfrmSetTransferDevice>([](TfrmSetTransferDevice* dialog) {
        Snapshot::Save(*dialog, "transfer-device");
        dialog->reject();
    });
    deployed();
    screen->btnTransferClick();
    return 0;
}
