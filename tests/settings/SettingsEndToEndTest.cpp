// An operator's path through the settings against the reference server with its demo data:
// closing a manual meter's valve, seeing the setting pending and in the meter's history, opening
// it again; then scheduling an automatic meter's valve for tomorrow and finding the schedule in
// its dialog when it is opened again.
#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "ScopeGuard.h"
#include "ScreenRegistry.h"
#include "SettingsScreens.h"
#include "SolarDateEdit.h"
#include "UiTestSupport.h"
#include "untAutoValveSetting.h"
#include "untContorSetting.h"
#include "untDeviceSettingHistory.h"
#include "untDm.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untNewContorSetting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString PendingTip = QStringLiteral("کنتور هنوز تنظیمات جدید را تأیید نکرده است");

// The first row that `wanted` accepts; -1 when none does.
int FindRow(ListScreen* list, const std::function<bool(const RowView&)>& wanted)
{
    for (int r = 0; r < list->ds().count(); ++r)
        if (wanted(list->ds().row(r)))
            return r;
    return -1;
}

// The row of a serial made current; its grid row, or -1.
int Select(TfrmContorSetting* screen, const QString& serial)
{
    if (!screen->list()->locate(QStringLiteral("DeviceSerial"), serial))
        return -1;
    return screen->list()->grd()->currentRow();
}

// Sends the manual setting dialog of the current row with the valve open or closed.
bool SendValve(TfrmContorSetting* screen, bool open, QString* serialShown)
{
    // The answerer acts on the modal dialog that btnAdd opens. If OK leaves the dialog visible,
    // the dialog is rejected so the modal call still returns.
    ModalAnswerer<TfrmNewContorSetting> answer([&](TfrmNewContorSetting* d) {
        *serialShown = d->findChild<QLineEdit*>("edtSerial")->text();
        d->findChild<QRadioButton*>(open ? "rbOpen" : "rbClose")->click();
        d->findChild<QPushButton*>("btnOK")->click();
        if (d->isVisible())
            d->reject();
    });
    screen->findChild<QPushButton*>("btnAdd")->click();
    // True only when the answerer ran and the data module is no longer busy, meaning the send has
    // finished.
    return answer.done() && !Dm->isBusy();
}

}  // namespace

TEST(SettingsEndToEnd, AnOperatorClosesAndReopensAValveAndSchedulesAnother)
{
    LiveGateway live;
    QString why;
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    // An empty seam over DateProc's clock for the whole test, so the creation date, the history
    // date and "tomorrow" below are all derived from the same DateProc::TodaySolar().
    ScopedSeam realClock(DateProc::ClockSeam(), {});
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));

    ScopedScreenRegistry registry;
    RegisterSettingsScreens();
    std::unique_ptr<QWidget> made(CreateScreen(QStringLiteral("TfrmContorSetting"), nullptr));
    auto* screen = qobject_cast<TfrmContorSetting*>(made.get());
    ASSERT_NE(screen, nullptr);
    screen->show();
    ASSERT_TRUE(WaitForFirstLoad(screen));
    ListScreen* list = screen->list();
    ListGrid* grid = list->grd();
    // More than ten rows shows that the demo data reached the list before any row is searched.
    ASSERT_GT(grid->rowCount(), 10);
    // Records every message box raised during the test, answering each with mrOk, for the checks
    // on captions and texts at the end.
    BoxRecorder boxes(mrOk);

    // --- a meter without schedules, open and confirmed open, not one of the live meters -------
    const int manualRow = FindRow(list, [](const RowView& row) {
        // A manual meter whose setting and reported status are both the open code "55", so closing
        // it must produce a pending mark; the serial bound keeps the search away from the live
        // meters.
        const QString serial = row.text(QStringLiteral("DeviceSerial"));
        return !row.boolean(QStringLiteral("IsAutoValveSetting")) && row.text(QStringLiteral("SolenoidValve")) == "55"
               && row.text(QStringLiteral("SolenoidValveStatus")).startsWith("55") && serial > "140312000000104";
    });
    ASSERT_GE(manualRow, 0);
    const QString serial = list->ds().row(manualRow).text(QStringLiteral("DeviceSerial"));
    grid->setCurrentRow(manualRow);
    EXPECT_TRUE(screen->findChild<QPushButton*>("btnAdd")->isVisible());
    // No tooltip before the change, since the setting and the reported valve agree.
    EXPECT_EQ(grid->model()->index(manualRow, 0).data(Qt::ToolTipRole).toString(), QString());

    QString serialShown;
    // Closing the valve; SendValve also records which serial the dialog showed, so the dialog is
    // checked to be about the current row.
    ASSERT_TRUE(SendValve(screen, false, &serialShown));
    EXPECT_EQ(serialShown, serial);
    // The row is found again by serial because the grid row index can differ after the send.
    int row = Select(screen, serial);
    ASSERT_GE(row, 0);
    // Column 6 follows the new setting (closed) while column 5 still shows what the meter reported
    // (open), and that difference is what makes the row pending.
    EXPECT_EQ(grid->cellText(row, 6), "بسته");
    EXPECT_EQ(grid->cellText(row, 5), "باز");
    EXPECT_EQ(grid->model()->index(row, 0).data(Qt::ToolTipRole).toString(), PendingTip);
    // Column 8 has the CreateDateText layout, a leading blank and the label before the date, and
    // the date must be today's.
    EXPECT_TRUE(grid->cellText(row, 8).startsWith(" تاریخ: " + DateProc::TodaySolar()));

    QString historyValve, historyDate;
    {
        ModalAnswerer<TfrmDeviceSettingHistory> answer([&](TfrmDeviceSettingHistory* d) {
            // An ASSERT failure below returns only from this lambda, so the reject call is held in
            // a guard made before them and not written at the end, and the dialog is closed either
            // way.
            ScopeGuard close([d] { d->reject(); });
            ASSERT_TRUE(WaitForFirstLoad(d));
            ASSERT_GT(d->list()->grd()->rowCount(), 0);
            // Row 0 of the history is expected to be the newest entry: today's date in column 0
            // and the closed text in column 3.
            historyDate = d->list()->grd()->cellText(0, 0);
            historyValve = d->list()->grd()->cellText(0, 3);
        });
        screen->findChild<QPushButton*>("btnHistory")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(historyValve, "بسته");
    EXPECT_EQ(historyDate, DateProc::TodaySolar());

    // Opened again: the setting matches what the meter last reported, so no mark.
    ASSERT_TRUE(SendValve(screen, true, &serialShown));
    // Reopened: column 6 goes back to the open text and the pending tooltip disappears, because
    // the setting again matches the reported status.
    row = Select(screen, serial);
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->cellText(row, 6), "باز");
    EXPECT_EQ(grid->model()->index(row, 0).data(Qt::ToolTipRole).toString(), QString());

    // --- a meter with schedules: a closing from tomorrow, seen when the dialog opens again -----
    const int autoRow = FindRow(list, [](const RowView& r) { return r.boolean(QStringLiteral("IsAutoValveSetting")); });
    ASSERT_GE(autoRow, 0);
    const QString autoSerial = list->ds().row(autoRow).text(QStringLiteral("DeviceSerial"));
    grid->setCurrentRow(autoRow);
    ASSERT_TRUE(screen->findChild<QPushButton*>("btnAutoValve")->isVisible());
    // Tomorrow, so the start date passes the rule that rejects past dates.
    const QString tomorrow = DateProc::AddDaysToSolarDate(DateProc::TodaySolar(), 1);
    QString caption;
    {
        ModalAnswerer<TfrmAutoValveSetting> answer([&](TfrmAutoValveSetting* d) {
            caption = d->windowTitle();
            d->findChild<TSolarDateEdit*>("edtFromDate")->setText(tomorrow);
            // Three days with zero litres satisfies the rule that either days or litres must be
            // above zero.
            d->findChild<QLineEdit*>("edtDayNo")->setText("3");
            d->findChild<QLineEdit*>("edtLitreNo")->setText("0");
            d->findChild<QRadioButton*>("rbClose")->click();
            d->findChild<QPushButton*>("btnSetAuto")->click();
            // When btnSetAuto leaves the dialog open, the dialog is rejected here so the modal
            // call returns and the test goes on.
            if (d->isVisible())
                d->reject();
        });
        screen->findChild<QPushButton*>("btnAutoValve")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(caption, "تنظیمات شیربرقی خودکار دستگاه به شماره سریال : " + autoSerial);
    // The automatic meter is made current again by its serial, since btnAutoValve opens the dialog
    // for the current row.
    ASSERT_GE(Select(screen, autoSerial), 0);
    QStringList starts;
    {
        ModalAnswerer<TfrmAutoValveSetting> answer([&](TfrmAutoValveSetting* d) {
            ListGrid* history = d->list()->grd();
            for (int r = 0; r < history->rowCount(); ++r)
                starts << history->cellText(r, 3) + " " + history->cellText(r, 4) + " " + history->cellText(r, 1);
            d->reject();
        });
        screen->findChild<QPushButton*>("btnAutoValve")->click();
        ASSERT_TRUE(answer.done());
    }
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_TRUE(starts.first().startsWith(tomorrow)) << starts.first().toStdString();
    EXPECT_TRUE(starts.first().endsWith("بسته 3")) << starts.first().toStdString();

    QStringList infos;
    for (const MessageBoxRequest& box : boxes.boxes)
        if (box.caption == "اطلاع")
            infos << box.text;
    // Three info boxes are expected: one for each of the two manual sends and one for the
    // schedule.
    EXPECT_EQ(infos, (QStringList{"تنظیمات با موفقیت ثبت شد", "تنظیمات با موفقیت ثبت شد", "تنظیمات با موفقیت ثبت شد"}));
    // Every recorded box must carry the info caption, so any error or warning box fails the test
    // and its text is printed.
    for (const MessageBoxRequest& box : boxes.boxes)
        EXPECT_EQ(box.caption, "اطلاع") << box.text.toStdString();
}
