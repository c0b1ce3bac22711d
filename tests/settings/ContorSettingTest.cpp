// The settings list against the scripted server: its request and columns, the filter modes and
// the query they give, the buttons a row offers, the pending mark and what the dialogs receive.
#include "ListGrid.h"
#include "ListQuery.h"
#include "ListScreen.h"
#include "SettingsFixture.h"
#include "untContorSetting.h"
#include "untDeviceSettingHistory.h"
#include "untAutoValveSetting.h"
#include "untNewContorSetting.h"
#include "untOrganisationSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Five setting rows. The unit codes 0102, 010201 and 01020101 lie under 0102, while 0101 and 0103
// do not. The valve codes " 55" and "5 5" carry blanks. The seventh argument 0, 3, -1, 12, 1
// becomes the "days ago" column, with -1 left blank.
QJsonArray Rows()
{
    return {
        SettingsFixture::SettingRow("140312000000101", "F-101", "0101", "55", "55", false, 59, 0, true, 100),
        SettingsFixture::SettingRow("140312000000102", "F-1'02", "0102", " 55", "AA", false, 60, 3, false, 50),
        SettingsFixture::SettingRow("140312000000106", "F-106", "010201", "5 5", "55", true, 3599, -1, false, 0),
        SettingsFixture::SettingRow("140312000000112", "F-112", "0103", "AA", "55", false, 86400, 12, false, 100),
        SettingsFixture::SettingRow("140312000000118", "F-118", "01020101", "aa", "AA", true, 0, 1, true, 100),
    };
}

class ContorSettingScreen : public SettingsFixture {
protected:
    void open(const QJsonArray& rows = Rows())
    {
        // The reply is queued before the screen exists, because showing it sends the first
        // request.
        m_server.enqueueEnvelope("1", "", Json(rows));
        m_screen = std::make_unique<TfrmContorSetting>();
        m_screen->show();
        waitForFirstLoad(*m_screen, 300);
    }
    ListGrid* grid() const { return m_screen->list()->grd(); }
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < grid()->rowCount(); ++r)
            cells << grid()->cellText(r, c);
        return cells;
    }
    template <class W>
    W* get(const char* name) { return control<W>(m_screen.get(), name); }
    // Each refresh consumes one queued reply, so a fresh copy of the rows is queued before every
    // click.
    void refresh()
    {
        m_server.enqueueEnvelope("1", "", Json(Rows()));
        get<QToolButton>("btnRefresh")->click();
    }
    std::unique_ptr<TfrmContorSetting> m_screen;
};

}  // namespace

TEST_F(ContorSettingScreen, LoadsTheUsersSettingsAndShowsTheirTexts)
{
    // Set before open, because the first request carries this id.
    CurrentUser.UserID = "user-42";
    open();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).verb, "POST");
    EXPECT_EQ(request(0).path, "/ws/get_all_device_setting_of_user");
    // The body has exactly one key, user_id, and it is a string.
    EXPECT_EQ(shape(0), QStringList{"user_id:string"});
    EXPECT_EQ(body(0).value("user_id"), QJsonValue("user-42"));

    const QStringList titles = {"سریال کنتور", "پرونده مشترک", "شماره قراداد", "بهره بردار", "آخرین دریافت داده کنتور",
                                "آخرین وضعیت شیر برقی دریافتی", "تنظیمات شیر برقی", "زمان ارسال داده ها", "تاریخ تنظیم",
                                "وضعیت ارسال", "قطعه / پلاک", "کد اختصاصی", "موبایل"};
    ASSERT_EQ(grid()->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid()->columns()->title(c), titles.at(c)) << c;

    EXPECT_EQ(column(0), (QStringList{"140312000000101", "140312000000102", "140312000000106", "140312000000112", "140312000000118"}));
    EXPECT_EQ(column(4), (QStringList{"امروز", "3  روز پیش", "", "12  روز پیش", "1  روز پیش"}));
    EXPECT_EQ(column(5), (QStringList{"باز", "بسته", "باز", "باز", "بسته"}));
    // " 55" and "5 5" are stored without their blanks.
    EXPECT_EQ(column(6), (QStringList{"باز", "باز", "باز", "بسته", "بسته"}));
    EXPECT_EQ(m_screen->list()->vt().rowCount(), 5);
    // Send times are written in the largest whole unit, rounded down. 59 stays 59 seconds, 60
    // becomes 1 minute, 3599 becomes 59 minutes, 86400 becomes 1 day, and 0 is left blank.
    EXPECT_EQ(column(7), (QStringList{"هر 59 ثانیه", "هر 1 دقیقه", "هر 59 دقیقه", "هر 1 روز", ""}));
    EXPECT_EQ(grid()->cellText(0, 8), " تاریخ: 1403/02/01  ساعت: 09:15:00");
    EXPECT_EQ(column(9), (QStringList{"آماده برای ارسال", "عدم ارسال", "عدم ارسال", "عدم ارسال", "آماده برای ارسال"}));
    // The send status is shown as text, not as a check box.
    EXPECT_FALSE(grid()->columns()->isCheckBox(9));
    EXPECT_EQ(get<QLabel>("lblCount")->text(), "5");
    EXPECT_EQ(get<QPushButton>("AdvSmoothButton7")->text(), "فایل اکسل");
}

// Both "AA" and "aa" read as a valve code (row 118 shows one), but the mixed "Aa" leaves the cell
// empty.
TEST_F(ContorSettingScreen, AValveLikeAAIsNotAValveCode)
{
    QJsonArray rows = Rows();
    QJsonObject odd = rows.at(0).toObject();
    odd["SolenoidValve"] = "Aa";
    rows.replace(0, odd);
    open(rows);
    EXPECT_EQ(grid()->cellText(0, 6), "");
}

TEST_F(ContorSettingScreen, RowsTheMeterHasNotConfirmedAreMarked)
{
    open();
    const QString tip = "کنتور هنوز تنظیمات جدید را تأیید نکرده است";
    // Rows 102 and 112 are the only ones whose sixth and eighth arguments are both false. Row 106
    // is also not marked as sent but is automatic, and it stays unmarked.
    const bool pending[] = {false, true, false, true, false};
    for (int r = 0; r < 5; ++r) {
        const QModelIndex cell = grid()->model()->index(r, 2);
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), pending[r] ? tip : QString()) << r;
        EXPECT_EQ(cell.data(Qt::BackgroundRole).isValid(), pending[r]) << r;
    }
    // The columns and their texts stay as they are.
    EXPECT_EQ(grid()->cellText(1, 6), "باز");
}

// At start every filter input is disabled. Each mode enables only its own inputs and moves the
// focus to one of them. "All" leaves every filter input without focus. No click sends a request.
TEST_F(ContorSettingScreen, FilterModesEnableTheirInputsAndTakeTheFocus)
{
    open();
    const char* inputs[] = {"pnlOrgan", "edtSerial", "edtFileNumber", "btnSerial", "btnFileNumber"};
    const struct {
        const char* mode;
        QStringList enabled;
        const char* focus;
    } cases[] = {
        {"rbFileNumber", {"btnFileNumber", "edtFileNumber"}, "edtFileNumber"},
        {"rbOrgan", {"pnlOrgan"}, "edtOrganName"},
        {"rbSerialDevice", {"edtSerial", "btnSerial"}, "edtSerial"},
        {"rbAll", {}, nullptr},   // no input takes the focus
    };
    for (const char* input : inputs)
        EXPECT_FALSE(get<QWidget>(input)->isEnabled()) << "at start: " << input;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const int before = requestCount();
        get<QRadioButton>(c.mode)->click();
        for (const char* input : inputs)
            EXPECT_EQ(get<QWidget>(input)->isEnabled(), c.enabled.contains(input)) << input;
        if (c.focus) {
            EXPECT_EQ(m_screen->focusWidget(), get<QWidget>(c.focus));
        } else {
            for (const char* input : {"edtSerial", "edtFileNumber", "edtOrganName"})
                EXPECT_NE(m_screen->focusWidget(), get<QWidget>(input));
        }
        EXPECT_EQ(requestCount(), before);   // a click does not reload
    }
}

// Choosing a mode and typing changes nothing until the next refresh, which filters the received
// rows. A serial or file number must match whole. A unit takes its own rows and those of units
// whose codes start with its code: 0102 shows 102, 106 and 118. "0%" and "F-1%" show nothing,
// because % is taken literally. "All" ignores the typed values.
TEST_F(ContorSettingScreen, TheFilterIsAppliedAtTheNextRefreshWithItsValueBound)
{
    open();
    const struct {
        const char* mode;
        const char* serial;
        const char* fileNumber;
        OrganisationChoice unit;
        QStringList shown;
    } cases[] = {
        {"rbSerialDevice", "140312000000106", "", {}, {"106"}},
        {"rbSerialDevice", "", "", {}, {"101", "102", "106", "112", "118"}},
        {"rbFileNumber", "", "F-1'02", {}, {"102"}},   // a quote is a plain character
        {"rbFileNumber", "", "F-1%", {}, {}},          // and so is a wildcard of an equality
        {"rbOrgan", "", "", {}, {"101", "102", "106", "112", "118"}},   // no unit chosen
        {"rbOrgan", "", "", {"id-0102", "0102", "منطقه دو"}, {"102", "106", "118"}},
        {"rbOrgan", "", "", {"id-0", "0%", "?"}, {}},
        {"rbAll", "140312000000106", "F-106", {}, {"101", "102", "106", "112", "118"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.serial + c.fileNumber + c.unit.Code.toStdString());
        get<QRadioButton>(c.mode)->click();
        get<QLineEdit>("edtSerial")->setText(c.serial);
        get<QLineEdit>("edtFileNumber")->setText(c.fileNumber);
        if (QString(c.mode) == "rbOrgan") {
            // While pick is in scope, the selector returns this case's unit instead of opening a
            // dialog.
            ScopedSeam<OrganisationChoice(QWidget*)> pick(OrganisationSelectorSeam(), [&](QWidget*) { return c.unit; });
            get<QToolButton>("btnReception")->click();
            EXPECT_EQ(get<QLineEdit>("edtOrganName")->text(), c.unit.Name);
            EXPECT_EQ(m_screen->organSelectedCode(), c.unit.Code);
        }
        refresh();
        QStringList shown;
        // The last three digits are enough to tell the five serials apart.
        for (const QString& serial : column(0))
            shown << serial.right(3);
        EXPECT_EQ(shown, c.shown);
        // The count is of the rows received, not of those the filter lets through.
        EXPECT_EQ(get<QLabel>("lblCount")->text(), "5");
    }
    // The query is the screen's lines with the values bound, never spliced into the text.
    get<QRadioButton>("rbFileNumber")->click();
    get<QLineEdit>("edtFileNumber")->setText("F-1'02");
    refresh();
    ASSERT_NE(m_screen->list()->vq(), nullptr);
    // The typed value appears nowhere in the query text.
    EXPECT_FALSE(m_screen->list()->vq()->text().contains("F-1"));
}

// An automatic row offers only the schedule button. A manual row offers manual setting and its
// history.
TEST_F(ContorSettingScreen, AnAutomaticMeterIsSetOnlyThroughItsSchedule)
{
    open();
    auto shown = [this] {
        return QStringList{get<QPushButton>("btnAdd")->isVisible() ? "btnAdd" : "",
                           get<QPushButton>("btnAutoValve")->isVisible() ? "btnAutoValve" : "",
                           get<QPushButton>("btnHistory")->isVisible() ? "btnHistory" : ""};
    };
    grid()->setCurrentRow(2);   // …106, automatic
    EXPECT_EQ(shown(), (QStringList{"", "btnAutoValve", ""}));
    EXPECT_EQ(get<QPushButton>("btnAutoValve")->text(), "تنظیمات شیربرقی خودکار ");
    grid()->setCurrentRow(1);   // …102, manual
    EXPECT_EQ(shown(), (QStringList{"btnAdd", "", "btnHistory"}));
    EXPECT_EQ(get<QPushButton>("btnAdd")->text(), "تنظیمات دستی ");
    EXPECT_EQ(get<QPushButton>("btnHistory")->text(), "تاریخچه تنظیمات دستی");
    grid()->setCurrentRow(4);
    EXPECT_EQ(shown(), (QStringList{"", "btnAutoValve", ""}));
    // An empty list: no current row, so the manual buttons.
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("0", "تنظیماتی یافت نشد");
    get<QToolButton>("btnRefresh")->click();
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(shown(), (QStringList{"btnAdd", "", "btnHistory"}));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).text, "تنظیماتی یافت نشد");
}

TEST_F(ContorSettingScreen, TheDialogsGetTheCurrentRowAndOnlyAnOkReloads)
{
    open();
    grid()->setCurrentRow(1);
    struct Given {
        QString serial;
        bool opened;
        int percent, dataTime;
        bool sended;
    } given{};
    {
        // Runs when the dialog opens modally, copies what the screen handed it, and cancels.
        ModalAnswerer<TfrmNewContorSetting> answer([&](TfrmNewContorSetting* d) {
            given = {d->fSerialNumber, d->fOpened, d->fOpenPercent, d->fDataTime, d->fSended};
            d->reject();
        });
        get<QPushButton>("btnAdd")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(given.serial, "140312000000102");
    // Row 102's valve code " 55" is read as open once its blank is dropped.
    EXPECT_TRUE(given.opened);
    EXPECT_EQ(given.percent, 50);
    EXPECT_EQ(given.dataTime, 60);
    EXPECT_FALSE(given.sended);
    EXPECT_EQ(requestCount(), 1);   // cancelled: no reload

    {
        // A reply is queued before the accepted dialog, because accepting reloads the list.
        m_server.enqueueEnvelope("1", "", Json(Rows()));
        ModalAnswerer<TfrmNewContorSetting> answer([](TfrmNewContorSetting* d) { d->accept(); });
        get<QPushButton>("btnAdd")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(request(1).path, "/ws/get_all_device_setting_of_user");

    grid()->setCurrentRow(2);
    QString scheduleSerial;
    {
        // The schedule dialog's own loads get no queued reply, so their boxes are answered with
        // OK.
        BoxRecorder boxes(mrOk);   // its own loads find nothing
        ModalAnswerer<TfrmAutoValveSetting> answer([&](TfrmAutoValveSetting* d) {
            scheduleSerial = d->fSerialNumber;
            d->reject();
        });
        get<QPushButton>("btnAutoValve")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(scheduleSerial, "140312000000106");
    // The last request is the schedule dialog's own load, not a reload of the list.
    EXPECT_EQ(request(requestCount() - 1).path, "/ws/get_period_setting_by_serial");

    grid()->setCurrentRow(3);
    QString historySerial;
    const int before = requestCount();
    {
        BoxRecorder boxes(mrOk);
        ModalAnswerer<TfrmDeviceSettingHistory> answer([&](TfrmDeviceSettingHistory* d) {
            historySerial = d->fSerialNumber;
            d->accept();
        });
        get<QPushButton>("btnHistory")->click();
        ASSERT_TRUE(answer.done());
    }
    EXPECT_EQ(historySerial, "140312000000112");
    EXPECT_EQ(requestCount(), before);   // closed before its load, and the list is not reloaded
}
