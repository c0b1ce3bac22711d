// Not a test: draws the meter status screen inside the main window, the meter picker and the
// error-code dialog into PNG files against a running server, for looking at them:
//   xvfb-run -a -s "-screen 0 1600x900x24" nemora-meters-snapshot FOLDER BASE_URL USER PASSWORD
#include "MSGs.h"
#include "MetersScreens.h"
#include "untDm.h"
#include "untGlobals.h"
#include "ListGrid.h"
#include "NemoraApplication.h"
#include "SnapshotSupport.h"
#include "SolarDateEdit.h"
#include "untLogin.h"
#include "untMain.h"
#include "MetersTexts.h"
#include "untContorStatus.h"
#include "untDeviceSelected.h"
#include "untErrorInfo.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    if (const int status = Snapshot::Start(argc, argv, "nemora-meters-snapshot", store))
        return status;
    RegisterMetersScreens();
    TfrmMain frmMain;
    frmMain.ApplyCurrentUser();
    frmMain.show();
    QTest::qWait(300);
    auto* tabs = frmMain.findChild<QTabWidget*>();
    frmMain.OpenScreen(QStringLiteral("TfrmContorStatus"), ContorStatusText::ScreenCaption);
    auto* screen = frmMain.findChild<TfrmContorStatus*>();
    if (!screen)
        return 1;
    Snapshot::Save(frmMain, "status-empty", 300);

    Snapshot::WhenModal<TfrmDeviceSelected>([](TfrmDeviceSelected* dialog) {
        auto* timer = dialog->findChild<QTimer*>("tmrLoad");
        QTest::qWaitFor([&] { return !timer->isActive() && !Dm->isBusy(); }, 5000);
        dialog->findChild<ListGrid*>("grd")->setCurrentRow(2);
        Snapshot::Save(*dialog, "picker", 300);
        dialog->findChild<QPushButton*>("AdvSmoothButton1")->click();
    });
    screen->findChild<QToolButton*>("btnSerialSelected")->click();
    Snapshot::Save(frmMain, "status-daily", 300);

    screen->AdvSmoothButton2Click();
    Snapshot::Save(frmMain, "status-weekly", 300);
    screen->findChild<TSolarDateEdit*>("edtFromDate")->setText(QStringLiteral("1405/09/01"));
    screen->AdvSmoothButton12Click();
    screen->AdvSmoothButton3Click();
    Snapshot::Save(frmMain, "status-monthly", 300);

    // Saving waits for painting, and a window closed before is deleted meanwhile: take the
    // chart windows first and hold them weakly.
    const auto saveCharts = [](const char* className, const char* name) {
        QList<QPointer<QWidget>> charts;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits(className) && window->isVisible())
                charts.append(window);
        for (const QPointer<QWidget>& window : charts)
            if (window) {
                Snapshot::Save(*window, name, 300);
                window->close();
            }
    };
    screen->AdvSmoothButton4Click();
    saveCharts("TfrmChartLine", "chart-line");
    screen->AdvSmoothButton1Click();
    saveCharts("TfrmChartCircle", "chart-pie");

    Snapshot::WhenModal<TfrmErrorInfo>([](TfrmErrorInfo* dialog) {
        Snapshot::Save(*dialog, "errorinfo", 300);
        dialog->reject();
    });
    screen->btnShowErrorClick();

    frmMain.resize(1000, 640);
    frmMain.showNormal();
    frmMain.resize(1000, 640);
    Snapshot::Save(frmMain, "status-small", 300);
    Q_UNUSED(tabs);
    return 0;
}
