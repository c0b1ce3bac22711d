// The dashboard tab as an operator uses it: its limits remembered between two openings, and
// against the reference server with its demo data, counts that agree with what the data
// retrieval screen lists under the same filters.
#include "DashboardLogic.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "LiveServer.h"
#include "RetrievalScreens.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "untDashboardReport.h"
#include "untGetReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

TEST(DashboardScreen, ChangedLimitsAreRememberedForTheNextOpening)
{
    TempParamStore store;
    CreateDm();
    {
        TfrmDashboardReport first;
        auto* days = first.findChild<QSpinBox*>("spnSilentDays");
        auto* battery = first.findChild<QSpinBox*>("spnLowBattery");
        ASSERT_TRUE(days && battery);
        EXPECT_EQ(days->value(), 3);
        EXPECT_EQ(battery->value(), 20);
        EXPECT_EQ(first.findChild<QLabel*>("tileSilentCaption")->text(), "بدون ارسال بیش از 3 روز");
        days->setValue(9);
        battery->setValue(25);
        EXPECT_EQ(first.findChild<QLabel*>("tileSilentCaption")->text(), "بدون ارسال بیش از 9 روز");
        EXPECT_EQ(first.findChild<QLabel*>("tileLowBatteryCaption")->text(), "باطری کمتر از 25 درصد");
    }
    TfrmDashboardReport second;
    EXPECT_EQ(second.findChild<QSpinBox*>("spnSilentDays")->value(), 9);
    EXPECT_EQ(second.findChild<QSpinBox*>("spnLowBattery")->value(), 25);
    EXPECT_EQ(second.limits().silentDays, 9);
}

namespace {

// The rows the data retrieval screen lists for its latest-report kind after `filter` set its
// controls (everything else as it starts).
int Listed(TfrmGetReport* screen, const std::function<void()>& filter)
{
    for (const char* name : {"chkIsError", "chkUnError", "chkOpen", "chkClose"})
        screen->findChild<QCheckBox*>(name)->setChecked(true);
    for (const char* name : {"edtBatteryVoltage", "edtPastFewDays"})
        screen->findChild<QLineEdit*>(name)->clear();
    filter();
    screen->btnRefreshClick();
    return screen->list()->ds().count();
}

int TileCount(QWidget* dashboard, const char* tile)
{
    return dashboard->findChild<QLabel*>(QLatin1String(tile) + QLatin1String("Count"))->text().toInt();
}

}  // namespace

TEST(DashboardEndToEnd, TheTilesCountWhatTheRetrievalScreenListsUnderTheSameFilters)
{
    TempParamStore store;
    LiveServer server;
    QString why;
    ASSERT_TRUE(server.start(why)) << why.toStdString();
    CreateDm();
    Dm->setBaseAddress(server.baseUrl());
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));

    ScopedScreenRegistry registry;
    RegisterRetrievalScreens();
    std::unique_ptr<QWidget> made(CreateScreen(QStringLiteral("TfrmDashboardReport"), nullptr));
    auto* dashboard = qobject_cast<TfrmDashboardReport*>(made.get());
    ASSERT_NE(dashboard, nullptr);
    dashboard->resize(1340, 640);
    dashboard->show();
    ASSERT_TRUE(WaitForFirstLoad(dashboard, 20000));
    ASSERT_FALSE(dashboard->meters().isEmpty());
    // The demo's batteries are nearly all full or nearly empty: a high limit makes the
    // low-battery comparison about more than the few empty ones.
    dashboard->findChild<QSpinBox*>("spnLowBattery")->setValue(95);

    std::unique_ptr<QWidget> other(CreateScreen(QStringLiteral("TfrmGetReport"), nullptr));
    auto* retrieval = qobject_cast<TfrmGetReport*>(other.get());
    ASSERT_NE(retrieval, nullptr);
    retrieval->show();
    ASSERT_TRUE(WaitForFirstLoad(retrieval, 20000));
    retrieval->findChild<QRadioButton*>("rbGetLastData")->setChecked(true);

    const int total = Listed(retrieval, [] {});
    EXPECT_EQ(TileCount(dashboard, "tileTotal"), total);
    EXPECT_EQ(dashboard->meters().size(), total);

    // Silent: more than N days, the retrieval screen's "at least N + 1 days".
    const int n = dashboard->limits().silentDays;
    EXPECT_EQ(TileCount(dashboard, "tileSilent"), Listed(retrieval, [&] {
                  retrieval->findChild<QLineEdit*>("edtPastFewDays")->setText(QString::number(n + 1));
              }));
    // Below 95 %: at most 3.55 V, the voltage of 94 % (the demo's voltages have two decimals).
    const int low = Listed(retrieval, [&] {
        retrieval->findChild<QComboBox*>("cmbBatteryVoltageCondition")->setEditText("کوچکتر مساوی");
        retrieval->findChild<QLineEdit*>("edtBatteryVoltage")->setText("3.55");
    });
    retrieval->findChild<QComboBox*>("cmbBatteryVoltageCondition")->setEditText("بزرگتر مساوی");
    EXPECT_GT(low, 0);
    EXPECT_EQ(TileCount(dashboard, "tileLowBattery"), low);
    const int errors = Listed(retrieval, [&] { retrieval->findChild<QCheckBox*>("chkUnError")->setChecked(false); });
    EXPECT_GT(errors, 0);
    EXPECT_EQ(TileCount(dashboard, "tileError"), errors);
    const int closed = Listed(retrieval, [&] { retrieval->findChild<QCheckBox*>("chkOpen")->setChecked(false); });
    EXPECT_GT(closed, 0);
    EXPECT_EQ(TileCount(dashboard, "tileValveClosed"), closed);

    // A click on the error tile lists those meters, and the grid says what it lists.
    QTest::mouseClick(dashboard->findChild<QWidget*>("tileError"), Qt::LeftButton);
    EXPECT_EQ(dashboard->list()->ds().count(), errors);
    EXPECT_EQ(dashboard->findChild<QLabel*>("lblChoice")->text(),
              QStringLiteral("فهرست کنتورها : دارای خطا  (%1 کنتور)").arg(errors));
    for (int r = 0; r < dashboard->list()->ds().count(); ++r)
        EXPECT_TRUE(Dashboard::HasError(dashboard->list()->ds().row(r).text(QStringLiteral("ErrorCode"))));
}
