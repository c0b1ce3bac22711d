// Not a test: draws the settings tab inside the main window and its three dialogs into PNG files
// against a running server, for looking at them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-settings-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "ListScreen.h"
#include "NemoraApplication.h"
#include "SnapshotSupport.h"
#include "SettingsScreens.h"
#include "SettingsTexts.h"
#include "untAutoValveSetting.h"
#include "untContorSetting.h"
#include "untDeviceSettingHistory.h"
#include "untDm.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untMain.h"
#include "untNewContorSetting.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {
// Makes current the first row whose automatic flag matches; false when there is none, and main
// then skips the dialogs that depend on such a row.
bool selectRow(TfrmContorSetting* screen, bool automatic)
{
    ListScreen* list = screen->list();
    for (int r = 0; r < list->ds().count(); ++r) {
        const RowView row = list->ds().row(r);
        if (row.boolean(QStringLiteral("IsAutoValveSetting")) == automatic) {
            list->grd()->setCurrentRow(r);
            return true;
        }
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    // A non-zero status from Snapshot::Start ends the program with that status.
    if (const int status = Snapshot::Start(argc, argv, "nemora-settings-snapshot", store))
        return status;
    RegisterSettingsScreens();
    TfrmMain frmMain;
    auto* screen = Snapshot::OpenTab<TfrmContorSetting>(frmMain, QStringLiteral("TfrmContorSetting"), ContorSettingText::ScreenCaption);
    if (!screen)
        return 1;
    Snapshot::Save(frmMain, "settings-list", 500);

    if (selectRow(screen, false)) {
        // The handler for the modal dialog is registered before the click that opens it. The
        // dialog is saved in its opening state first, then again after switching to closed, and is
        // rejected so nothing is sent.
        Snapshot::WhenModal<TfrmNewContorSetting>([](TfrmNewContorSetting* dialog) {
            Snapshot::Save(*dialog, "new-setting-open", 500);
            dialog->rbCloseClick();
            Snapshot::Save(*dialog, "new-setting-closed", 500);
            dialog->reject();
        });
        screen->btnAddClick();
        Snapshot::WhenModal<TfrmDeviceSettingHistory>([](TfrmDeviceSettingHistory* dialog) {
            QTest::qWait(500);
            Snapshot::Save(*dialog, "history", 500);
            dialog->reject();
        });
        screen->btnHistoryClick();
    }
    if (selectRow(screen, true)) {
        // The list is saved a second time with an automatic row current, before its schedule
        // dialog is opened.
        Snapshot::Save(frmMain, "settings-list-auto-row", 500);
        Snapshot::WhenModal<TfrmAutoValveSetting>([](TfrmAutoValveSetting* dialog) {
            Snapshot::Save(*dialog, "auto-valve", 500);
            dialog->reject();
        });
        screen->btnAutoValveClick();
    }
    // Zero even when no matching row was found and some snapshots were skipped.
    return 0;
}
