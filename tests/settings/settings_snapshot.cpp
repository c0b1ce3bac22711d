// Not a test: draws the settings tab inside the main window and its three dialogs into PNG files
// against a running server, for looking at them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-settings-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "ListScreen.h"
#include "NemoraApplication.h"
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
QString g_folder;

void save(QWidget& window, const QString& name)
{
    QTest::qWait(500);
    const QString path = QDir(g_folder).filePath(name + ".png");
    window.grab().save(path);
    QTextStream(stdout) << path << "  " << window.width() << "x" << window.height() << '\n';
}

template <class W>
void whenModal(std::function<void(W*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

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
    if (argc < 5) {
        QTextStream(stderr) << "usage: nemora-settings-snapshot FOLDER BASE_URL USER PASSWORD\n";
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    QTemporaryDir store;
    SetParamStoreFile(store.filePath("params.ini"));
    CreateDm().setBaseAddress(QString::fromLocal8Bit(argv[2]));
    {
        TfrmLogin login;
        login.findChild<QLineEdit*>("edtUserName")->setText(QString::fromLocal8Bit(argv[3]));
        login.findChild<QLineEdit*>("edtPass")->setText(QString::fromLocal8Bit(argv[4]));
        if (!login.LoginRequest())
            return 1;
    }
    RegisterSettingsScreens();
    TfrmMain frmMain;
    frmMain.ApplyCurrentUser();
    frmMain.showMaximized();
    QTest::qWait(300);
    frmMain.OpenScreen(QStringLiteral("TfrmContorSetting"), ContorSettingText::ScreenCaption);
    auto* screen = frmMain.findChild<TfrmContorSetting*>();
    if (!screen)
        return 1;
    QTest::qWait(1200);
    save(frmMain, "settings-list");

    if (selectRow(screen, false)) {
        whenModal<TfrmNewContorSetting>([](TfrmNewContorSetting* dialog) {
            save(*dialog, "new-setting-open");
            dialog->rbCloseClick();
            save(*dialog, "new-setting-closed");
            dialog->reject();
        });
        screen->btnAddClick();
        whenModal<TfrmDeviceSettingHistory>([](TfrmDeviceSettingHistory* dialog) {
            QTest::qWait(500);
            save(*dialog, "history");
            dialog->reject();
        });
        screen->btnHistoryClick();
    }
    if (selectRow(screen, true)) {
        save(frmMain, "settings-list-auto-row");
        whenModal<TfrmAutoValveSetting>([](TfrmAutoValveSetting* dialog) {
            save(*dialog, "auto-valve");
            dialog->reject();
        });
        screen->btnAutoValveClick();
    }
    return 0;
}
