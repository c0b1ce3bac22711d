// The data retrieval screen against the scripted server: its controls, the period presets, what
// it asks of the server, what the grid shows, and the row count.
#include "GetReportFixture.h"
#include "Seams.h"
#include "untDeviceSelected.h"
#include "untErrorInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

namespace {

// The date control's text sits in a line edit inside it.
QString BoxText(const QObject* screen, const char* date)
{
    return screen->findChild<QWidget*>(QLatin1String(date))->findChild<QLineEdit*>()->text();
}

}  // namespace

class GetReportScreenTest : public GetReportFixture {};

TEST_F(GetReportScreenTest, OpensWithItsControlsInTheirStartState)
{
    // One row is enough here; only the controls' state is checked.
    open({ReportRow("140312000000100")});
    const QWidget* s = m_screen.get();
    struct Caption {
        const char* name;
        const char* text;
    };
    const Caption buttons[] = {
        {"btnRefresh", "به روز رسانی"},  {"btnClear", "پاک کردن"}, {"btnFilterClean", "حذف فیلتر"},
        {"AdvSmoothButton7", "فایل اکسل"}, {"AdvSmoothButton8", "پیش نمایش"},
        {"rbToDay", "روز جاری"},          {"rbToWeek", "هفته جاری"}, {"rbToMonth", "ماه جاری"},
        {"cxRadioButton1", "دوره :"},     {"rbGetAllData", "دریافت همه داده ها"},
        {"rbGetLastData", "دریافت آخرین داده هر کنتور"}, {"chkIsError", "کنتور های دارای خطا"},
        {"chkUnError", "کنتور های بدون خطا"}, {"chkOpen", "کنتور های شیر باز"}, {"chkClose", "کنتور های شیر بسته"},
    };
    for (const Caption& c : buttons)
        EXPECT_EQ(control<QAbstractButton>(s, c.name)->text(), QString::fromUtf8(c.text)) << c.name;
    // The four record navigation buttons carry their captions as tooltips.
    const Caption hints[] = {{"AdvSmoothButton1", "رکورد اول"}, {"AdvSmoothButton4", "رکورد قبلی"},
                             {"AdvSmoothButton2", "رکورد بعدی"}, {"AdvSmoothButton9", "رکورد آخر"}};
    for (const Caption& c : hints)
        EXPECT_EQ(control<QToolButton>(s, c.name)->toolTip(), QString::fromUtf8(c.text)) << c.name;
    // For the unit and meter picker buttons, only their presence is checked.
    EXPECT_NE(control<QToolButton>(s, "AdvSmoothButton3"), nullptr);
    EXPECT_NE(control<QToolButton>(s, "btnReception"), nullptr);

    // Label captions are matched by text across every label, not by object name.
    QStringList captions;
    for (const QLabel* label : s->findChildren<QLabel*>())
        captions << label->text();
    for (const char* text : {"از تاریخ :", "تا تاریخ :", "واحد بهره بردار :", "سریال کنتور :", "ولتاژ باطری :", "ولت",
                             "ساعت کارکرد :", "ساعت", "دمای سیال :", "سانتی گراد", "آخرین ارسال :", "روز سپری شده",
                             "تعداد کل:", "صفحه :"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(control<QLabel>(s, "lblPage")->text().isEmpty());

    // In the start state, with all four error and valve boxes checked, no error or valve filter
    // applies, as the filter test's first case shows.
    for (const char* name : {"rbToWeek", "rbGetAllData", "chkIsError", "chkUnError", "chkOpen", "chkClose"})
        EXPECT_TRUE(control<QAbstractButton>(s, name)->isChecked()) << name;
    // The period radio and the period list are both disabled, yet the list still holds twelve
    // items with the fifth one current.
    EXPECT_FALSE(control<QAbstractButton>(s, "cxRadioButton1")->isEnabled());
    auto* periods = control<QComboBox>(s, "ComboBox1");
    EXPECT_FALSE(periods->isEnabled());
    ASSERT_EQ(periods->count(), 12);
    EXPECT_EQ(periods->itemText(0), QStringLiteral("دوره اول 98"));
    EXPECT_EQ(periods->currentText(), QStringLiteral("دوره پنجم 98"));
    EXPECT_EQ(periods->itemText(10), QStringLiteral("دوره یازدهم 98"));
    EXPECT_EQ(periods->itemText(11), QStringLiteral("دوره دوازدهم 98"));

    // The operators in list order. The first is each list's start value, and Clear restores it.
    const QStringList operators{"بزرگتر مساوی", "مساوی", "کوچکتر مساوی", "نا مساوی"};
    for (const char* name : {"cmbBatteryVoltageCondition", "cmbWorkHoursCondition", "cmbFluidTemperatureCondition",
                             "cmbPastFewDaysCondition"}) {
        auto* list = control<QComboBox>(s, name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, operators) << name;
        EXPECT_TRUE(list->isEditable()) << name;
        EXPECT_EQ(list->currentText(), QStringLiteral("بزرگتر مساوی")) << name;
        EXPECT_EQ(list->toolTip(), QStringLiteral("Enter = انجام جستجو")) << name;
    }
    // The unit name and code come from the fixture's CurrentUser ("Main" and "01").
    EXPECT_EQ(control<QLineEdit>(s, "edtOrganName")->text(), QStringLiteral("Main"));
    EXPECT_EQ(m_screen->organSelectedCode(), QStringLiteral("01"));
    EXPECT_TRUE(control<QLineEdit>(s, "edtSerialNumber")->text().isEmpty());
}

// The week preset at start (and when chosen) and the month preset, on a fixed clock.
TEST_F(GetReportScreenTest, PresetsFillThePeriodFromTheClock)
{
    struct Case {
        QDate today;
        const char* preset;
        const char* from;
        const char* to;
    };
    // A week runs from Saturday to Friday. Wednesday 2024-03-20 and Friday 2024-03-22 fall in
    // 1402/12/26 to 1403/01/03, while Saturday 2024-03-23 starts 1403/01/04. The month cases end
    // on day 31 or 30, and the day preset gives the single date 1403/05/15.
    const Case cases[] = {
        {QDate(2024, 3, 20), "rbToWeek", "1402/12/26", "1403/01/03"},   // Wednesday
        {QDate(2024, 3, 23), "rbToWeek", "1403/01/04", "1403/01/10"},   // Saturday
        {QDate(2024, 3, 22), "rbToWeek", "1402/12/26", "1403/01/03"},   // Friday
        {QDate(2024, 8, 5), "rbToMonth", "1403/05/01", "1403/05/31"},
        {QDate(2024, 10, 31), "rbToMonth", "1403/08/01", "1403/08/30"},
        {QDate(2025, 2, 23), "rbToMonth", "1403/12/01", "1403/12/30"},
        {QDate(2024, 8, 5), "rbToDay", "1403/05/15", "1403/05/15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + c.preset);
        // The clock is fixed before open, so the first load asks for this case's week.
        ScopedSeam clock(DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(c.today, QTime(9, 30))));
        // Earlier cases' requests are dropped, so the count checked below belongs to this case
        // alone.
        m_server.clear();
        open({ReportRow("140312000000100")});
        control<QRadioButton>(m_screen.get(), "rbToDay")->click();   // away, so that the click below is a change
        control<QRadioButton>(m_screen.get(), c.preset)->click();
        EXPECT_EQ(BoxText(m_screen.get(), "edtFromDate"), QString::fromLatin1(c.from));
        EXPECT_EQ(BoxText(m_screen.get(), "edtToDate"), QString::fromLatin1(c.to));
        // Only the week preset is the start preset, so only it can be compared with the first
        // load's body.
        if (QLatin1String(c.preset) == QLatin1String("rbToWeek")) {
            // The first load asked for this week.
            ASSERT_EQ(m_server.requests().size(), 1);
            EXPECT_EQ(body(0).value("from_shamsi_date").toString(), QString::fromLatin1(c.from));
            EXPECT_EQ(body(0).value("to_shamsi_date").toString(), QString::fromLatin1(c.to));
        }
        // A preset only fills the dates.
        EXPECT_EQ(m_server.requests().size(), 1);
    }
}

TEST_F(GetReportScreenTest, EachReportKindAsksItsMethodWithItsBody)
{
    // On 2024-03-20 the week is 1402/12/26 to 1403/01/03, the dates the first body carries.
    ScopedSeam clock(DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(QDate(2024, 3, 20), QTime(9, 30))));
    open({ReportRow("140312000000100")});
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].path, "/ws/get_all_log_devices_of_user");
    const QByteArray all = m_server.requests()[0].body;
    // Compact JSON with keys in this order, compared byte for byte.
    EXPECT_EQ(all, QByteArray(R"({"user_id":"me-0001","from_shamsi_date":"1402/12/26","to_shamsi_date":"1403/01/03"})"));

    // The last-data report sends only the user id, with no dates.
    control<QRadioButton>(m_screen.get(), "rbGetLastData")->click();
    refresh({ReportRow("140312000000100")});
    ASSERT_EQ(m_server.requests().size(), 2);
    EXPECT_EQ(m_server.requests()[1].path, "/ws/get_last_all_devices_log_of_user");
    EXPECT_EQ(m_server.requests()[1].body, QByteArray(R"({"user_id":"me-0001"})"));

    // Dates typed by hand go as typed, unchecked.
    control<QRadioButton>(m_screen.get(), "rbGetAllData")->click();
    // An incomplete date reaches the body unchanged.
    m_screen->findChild<QWidget*>("edtFromDate")->findChild<QLineEdit*>()->setText("1403/1");
    refresh({ReportRow("140312000000100")});
    EXPECT_EQ(m_server.requests()[2].path, "/ws/get_all_log_devices_of_user");
    EXPECT_EQ(body(2).value("from_shamsi_date").toString(), QStringLiteral("1403/1"));
}

TEST_F(GetReportScreenTest, GridShowsItsColumnsUnderTheirTitlesWithOneBandOverTheValve)
{
    open({ReportRow("140312000000100")});
    // 27 titles, one per grid column; the two valve titles put a line break between the band text
    // and the column text.
    const QStringList titles{
        "تاریخ دریافت", "ساعت دریافت", "مدت سپری شده (روز)", "شناسه سیم کارت", "حجم رفت (لیتر)",
        "حجم رفت (مترمکعب)", "حجم رفت (سی سی)", "حجم برگشتی (لیتر)", "حجم برگشتی (مترمکعب)", "حجم برگشتی (سی سی)",
        "فلو بیشینه روزانه (M3/h)", "مدت کارکرد (ساعت)", "دما (C°) یا فشار (Bar)", "ولتاژ باتری (درصد)",
        "شیر برقی\nوضعیت", "شیر برقی\nدرصد ", "خطا", "SNR  یا اعتبار ریالی", "RSSI", "نام بهره بردار",
        "شماره پرونده مشترک", "شماره قرارداد", "قطعه / پلاک", "کد اختصاصی", "موبایل", "روزهای باقی مانده",
        "حجم باقی مانده به لیتر"};
    const QAbstractItemModel* model = grd()->model();
    ASSERT_EQ(model->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles.at(c)) << c;

    // Title bands get their geometry only once the window is shown.
    m_screen->resize(1300, 600);
    m_screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_screen.get()));
    const ListGrid::TitleBand valve = grd()->titleBand(14);
    EXPECT_EQ(valve.upper, QStringLiteral("شیر برقی"));
    // One band, over exactly the two valve columns.
    const ListGrid::TitleBand percent = grd()->titleBand(15);
    // Both valve columns report the same band rectangle.
    EXPECT_EQ(percent.rect, valve.rect);
    QHeaderView* header = grd()->horizontalHeader();
    // The left edge is the smaller of the two section positions, so the check holds whichever way
    // the header lays out the columns.
    const int left = qMin(header->sectionViewportPosition(14), header->sectionViewportPosition(15));
    EXPECT_EQ(valve.rect.left(), left);
    EXPECT_EQ(valve.rect.width(), header->sectionSize(14) + header->sectionSize(15));
    // The neighbouring battery and error columns have no band.
    for (int c : {13, 16})
        EXPECT_TRUE(grd()->titleBand(c).upper.isEmpty()) << c;
}

TEST_F(GetReportScreenTest, GridShowsBatteryErrorAndValveTextsAndTheDerivedVolumes)
{
    struct Case {
        double volts;
        const char* battery;
        const char* error;
        const char* errorShown;
        const char* valve;
        const char* valveShown;
    };
    // 2.79 and 2.8 V show 0, 3.0 shows 25, 3.2 shows 50, and 3.6 and 3.7 show 100. "0" with a
    // space on either side shows nothing, while "12", "" and "00" show the error text. Only a
    // valve text starting "55" shows open; "AA55", "", "AA" and "5" show closed.
    const Case cases[] = {
        {2.79, "0", "0", "", "55AA", "باز"},       {2.8, "0", "0 ", "", "AA55", "بسته"},
        {3.0, "25", " 0", "", "", "بسته"},         {3.2, "50", "12", "دارای خطا", "55", "باز"},
        {3.6, "100", "", "دارای خطا", "AA", "بسته"}, {3.7, "100", "00", "دارای خطا", "5", "بسته"},
    };
    QJsonArray rows;
    for (const Case& c : cases)
        rows.append(ReportRow("140312000000100",
                              {{"BatteryVoltage", c.volts}, {"ErrorCode", c.error}, {"SolenoidValveStatus", c.valve}}));
    // A second serial carries the volumes to derive. Its ReturnVolume is the largest 32-bit int,
    // so the cc value shows that the product is not cut to 32 bits.
    rows.append(ReportRow("140312000000101", {{"WentVolume", 1234}, {"ReturnVolume", 2147483647}, {"RSSI", -85}}));
    open(rows);
    ASSERT_EQ(grd()->rowCount(), int(std::size(cases)) + 1);
    for (int r = 0; r < int(std::size(cases)); ++r) {
        SCOPED_TRACE(cases[r].volts);
        EXPECT_EQ(grd()->cellText(r, 13), QString::fromUtf8(cases[r].battery));
        EXPECT_EQ(grd()->cellText(r, 16), QString::fromUtf8(cases[r].errorShown));
        EXPECT_EQ(grd()->cellText(r, 14), QString::fromUtf8(cases[r].valveShown));
    }
    const int last = int(std::size(cases));
    // 1234 liters appears as 1.234 cubic meters and 1234000 cc, under the titles of columns 5 and
    // 6.
    EXPECT_EQ(grd()->cellText(last, 4), QStringLiteral("1234"));
    EXPECT_EQ(grd()->cellText(last, 5), QStringLiteral("1.234"));
    EXPECT_EQ(grd()->cellText(last, 6), QStringLiteral("1234000"));
    EXPECT_EQ(grd()->cellText(last, 9), QStringLiteral("2147483647000"));
    EXPECT_EQ(grd()->cellText(last, 18), QStringLiteral("-85"));
    // The stored values stay as received: the display is the grid's only.
    ASSERT_TRUE(m_screen->list()->locate("Serial", "140312000000101"));
    // WentVolume2, derived from WentVolume, is read back from the list itself as 1.234.
    EXPECT_EQ(m_screen->list()->currentValue("WentVolume2").toDouble(), 1.234);
}

TEST_F(GetReportScreenTest, CountShowsTheRowsReceivedAndARowWithoutAKeyAbortsTheRefresh)
{
    QJsonArray rows;
    // 1234 serials, each "1403120000" followed by the index padded to five digits; the count shows
    // them grouped as "1,234".
    for (int i = 0; i < 1234; ++i)
        rows.append(ReportRow(QStringLiteral("1403120000%1").arg(i, 5, 10, QLatin1Char('0'))));
    open(rows);
    EXPECT_EQ(count(), QStringLiteral("1,234"));

    QJsonObject broken = ReportRow("140312000000102");
    broken.remove("OpennesPercent");   // the last key read
    // Pressed as a person presses it, so that the reader's error reaches the application's handler.
    m_screen->show();
    // The broken row sits between two good ones, so the read stops partway through the reply.
    m_server.enqueueEnvelope("1", QString(), Json({ReportRow("140312000000101"), broken, ReportRow("140312000000103")}));
    QTest::mouseClick(control<QAbstractButton>(m_screen.get(), "btnRefresh"), Qt::LeftButton);
    // The reply was taken, yet the grid is left empty and the count keeps the previous 1,234. The
    // screen is neither left loading nor left with refresh disabled.
    EXPECT_EQ(m_server.pendingReplies(), 0);
    EXPECT_EQ(grd()->rowCount(), 0);
    EXPECT_EQ(count(), QStringLiteral("1,234"));
    EXPECT_FALSE(grd()->isLoading());
    EXPECT_TRUE(control<QAbstractButton>(m_screen.get(), "btnRefresh")->isEnabled());

    // A failed call: the gateway's message, an empty grid and an empty count.
    BoxRecorder boxes(mrOk);
    // Status "0" marks a failed call. Its message is shown unchanged and the count is cleared,
    // unlike the aborted read above.
    m_server.enqueueEnvelope("0", QStringLiteral("nothing"), "[]");
    control<QAbstractButton>(m_screen.get(), "btnRefresh")->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("nothing"));
    EXPECT_EQ(grd()->rowCount(), 0);
    EXPECT_EQ(count(), QString());
}

TEST_F(GetReportScreenTest, ClicksCopyTheSerialAndFileNumberAndADoubleClickExplainsAnError)
{
    // The codes "0", "12" and "" decide below whether the error column opens a dialog.
    open({ReportRow("140312000000100", {{"ErrorCode", "0"}}), ReportRow("140312000000101", {{"ErrorCode", "12"}}),
          ReportRow("140312000000102", {{"ErrorCode", ""}})});
    m_screen->resize(1300, 600);
    m_screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_screen.get()));
    QStringList copied;
    // The seam collects copied texts for the test, in place of the clipboard.
    ScopedSeam clipboard(ClipboardSeam(), [&](const QString& text) { copied << text; });
    // Scrolls the cell into view before clicking its center. For a double click it sends a single
    // click first, as a real mouse does.
    auto click = [this](int row, int column, bool twice) {
        const QModelIndex index = grd()->model()->index(row, column);
        grd()->scrollTo(index);
        const QPoint at = grd()->visualRect(index).center();
        if (twice) {
            QTest::mouseClick(grd()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grd()->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(grd()->viewport(), Qt::LeftButton, {}, at);
        }
    };
    // A single click copies from column 3 (serial) and column 20 (file number); column 4, a
    // volume, copies nothing.
    click(1, 3, false);
    click(1, 20, false);
    click(1, 4, false);
    EXPECT_EQ(copied, (QStringList{"140312000000101", "F-101"}));

    struct Case {
        int row;
        bool opens;
        const char* code;
    };
    // Code "0" opens nothing. "12" and the empty code both open the dialog, and the empty code
    // shows an empty error label.
    for (const Case c : {Case{0, false, ""}, Case{1, true, "12"}, Case{2, true, ""}}) {
        SCOPED_TRACE(c.row);
        QString serial, shown;
        bool opened = false;
        ModalAnswerer<TfrmErrorInfo> answer([&](TfrmErrorInfo* dialog) {
            opened = true;
            serial = dialog->findChild<QLabel*>("lblSerial")->text();
            shown = dialog->findChild<QLabel*>("lblError")->text();
            // Rejecting closes the modal so that the test can go on.
            dialog->reject();
        });
        click(c.row, 16, true);
        // Gives a dialog that should not open the time to show up before the check.
        QTest::qWait(50);
        EXPECT_EQ(opened, c.opens);
        if (c.opens) {
            EXPECT_EQ(serial, grd()->cellText(c.row, 3));
            EXPECT_EQ(shown, QString::fromLatin1(c.code));
        }
    }
}

TEST_F(GetReportScreenTest, APickedMeterFiltersAndReloadsAndCancellingClearsTheSerial)
{
    const QJsonArray rows{ReportRow("140312000000100"), ReportRow("140312000000101")};
    open(rows);
    {
        // The seam returns a picked meter in place of the dialog; the reply to the reload that
        // picking triggers is queued first.
        ScopedSeam picker(MeterPickerSeam(), [](QWidget*) { return PickedMeter("140312000000101"); });
        m_server.enqueueEnvelope("1", QString(), Json(rows));
        control<QToolButton>(m_screen.get(), "btnReception")->click();
    }
    EXPECT_EQ(control<QLineEdit>(m_screen.get(), "edtSerialNumber")->text(), QStringLiteral("140312000000101"));
    // Picking reloads once.
    EXPECT_EQ(m_server.requests().size(), 2);
    // Only 101 is shown, while the count stays at the two rows received.
    EXPECT_EQ(shownSerials(), QStringList{"140312000000101"});
    EXPECT_EQ(count(), QStringLiteral("2"));
    {
        // An empty PickedMeter stands for a cancelled picker.
        ScopedSeam picker(MeterPickerSeam(), [](QWidget*) { return PickedMeter(); });
        control<QToolButton>(m_screen.get(), "btnReception")->click();
    }
    EXPECT_TRUE(control<QLineEdit>(m_screen.get(), "edtSerialNumber")->text().isEmpty());
    EXPECT_EQ(m_server.requests().size(), 2);   // no reload without a meter
}
