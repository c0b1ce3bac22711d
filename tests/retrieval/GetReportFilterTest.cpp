// The local filters of the data retrieval screen: every value is bound, numbers are read as an
// operator types them, and the count keeps the rows received.
#include "GetReportFixture.h"
#include "untOrganisationSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Rows that differ in the filtered values; the serial's last digit names the row.
QJsonArray FilterRows()
{
    // Each row differs in every filtered value: WorkHours 10, 1200, 30 and 40; volts 2.9, 3.0, 3.6
    // and 3.3; error codes "0", "", "12" and "01"; valve texts starting "55" for 101 and 104 and
    // "AA" for 102 and 103; unit codes "01", "0101", "0_01" and "010101". Serial 104 carries a
    // quote and unit "0_01" an underscore, so the serial and unit cases can show that these
    // characters are matched as plain text.
    return {
        ReportRow("140312000000101", {{"WorkHours", 10}, {"BatteryVoltage", 2.9}, {"FluidTemperature", 15.5},
                                      {"PastFewDays", 1}, {"ErrorCode", "0"}, {"SolenoidValveStatus", "55AA"},
                                      {"OrganCode", "01"}}),
        ReportRow("140312000000102", {{"WorkHours", 1200}, {"BatteryVoltage", 3.0}, {"FluidTemperature", 20.0},
                                      {"PastFewDays", 5}, {"ErrorCode", ""}, {"SolenoidValveStatus", "AA55"},
                                      {"OrganCode", "0101"}}),
        ReportRow("140312000000103", {{"WorkHours", 30}, {"BatteryVoltage", 3.6}, {"FluidTemperature", 31.0},
                                      {"PastFewDays", 9}, {"ErrorCode", "12"}, {"SolenoidValveStatus", "AA"},
                                      {"OrganCode", "0_01"}}),
        ReportRow("14031200000'104", {{"WorkHours", 40}, {"BatteryVoltage", 3.3}, {"FluidTemperature", 25.0},
                                      {"PastFewDays", 3}, {"ErrorCode", "01"}, {"SolenoidValveStatus", "55"},
                                      {"OrganCode", "010101"}}),
    };
}

// Expected serials in grid order, top to bottom, for comparison with shownSerials().
QStringList Rows(std::initializer_list<const char*> serials)
{
    QStringList list;
    for (const char* s : serials)
        list << QString::fromLatin1(s);
    return list;
}

}  // namespace

class GetReportFilterTest : public GetReportFixture {
protected:
    void SetUp() override
    {
        GetReportFixture::SetUp();
        // If the fixture's "01" stayed, row 103 (unit "0_01") would fail the prefix match and drop
        // out of every expected list.
        CurrentUser.Code.clear();   // no unit filter unless a case sets one
        open(FilterRows());
    }
    template <class W>
    W* ctl(const char* name) const { return control<W>(m_screen.get(), name); }
    // The condition lists are editable, so setEditText also lets a case put in a text that is none
    // of the four items.
    void setBox(const char* list, const char* op, const char* box, const QString& text)
    {
        ctl<QComboBox>(list)->setEditText(QString::fromUtf8(op));
        ctl<QLineEdit>(box)->setText(text);
    }
};

TEST_F(GetReportFilterTest, NumericFiltersCompareTheStoredValuesWithEachOperator)
{
    struct Case {
        const char* list;
        const char* op;
        const char* box;
        QString text;
        QStringList shown;
    };
    // With WorkHours 10, 1200, 30 and 40, "بزرگتر مساوی" with 30 keeps 1200, 30 and 40, that is
    // rows 102, 103 and 104. An unknown operator text falls back to equality, so 40 keeps only
    // 104. A battery value of 3 with "کوچکتر مساوی" keeps 2.9 and 3.0. "20,0" reads as 20.0 and
    // keeps 15.5 and 20.0.
    const Case cases[] = {
        {"cmbWorkHoursCondition", "بزرگتر مساوی", "edtWorkHours", "30", Rows({"140312000000102", "140312000000103", "14031200000'104"})},
        {"cmbWorkHoursCondition", "مساوی", "edtWorkHours", "30", Rows({"140312000000103"})},
        {"cmbWorkHoursCondition", "کوچکتر مساوی", "edtWorkHours", "30", Rows({"140312000000101", "140312000000103"})},
        {"cmbWorkHoursCondition", "نا مساوی", "edtWorkHours", "30", Rows({"140312000000101", "140312000000102", "14031200000'104"})},
        {"cmbWorkHoursCondition", "چیز دیگر", "edtWorkHours", "40", Rows({"14031200000'104"})},   // any other text: "="
        // Typed as an operator types: grouped thousands, Persian and Arabic-Indic digits.
        {"cmbWorkHoursCondition", "مساوی", "edtWorkHours", "1,200", Rows({"140312000000102"})},
        {"cmbWorkHoursCondition", "مساوی", "edtWorkHours", QStringLiteral("۱۲۰۰"), Rows({"140312000000102"})},
        {"cmbPastFewDaysCondition", "کوچکتر مساوی", "edtPastFewDays", QStringLiteral("٣"), Rows({"140312000000101", "14031200000'104"})},
        // The battery filter is in volts, not the percentage shown.
        {"cmbBatteryVoltageCondition", "کوچکتر مساوی", "edtBatteryVoltage", "3", Rows({"140312000000101", "140312000000102"})},
        {"cmbBatteryVoltageCondition", "بزرگتر مساوی", "edtBatteryVoltage", QStringLiteral("۳٫۳"), Rows({"140312000000103", "14031200000'104"})},
        {"cmbFluidTemperatureCondition", "کوچکتر مساوی", "edtFluidTemperature", "20,0", Rows({"140312000000101", "140312000000102"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.op + " " + c.text.toStdString());
        // Records each message box and answers it with OK; an empty record at the end shows that
        // every typed text was read as a number.
        BoxRecorder boxes(mrOk);
        setBox(c.list, c.op, c.box, c.text);
        // Each refresh asks the server again, so each case queues its own reply before the click.
        refresh(FilterRows());
        EXPECT_EQ(shownSerials(), c.shown);
        // Four, although the cases show one to three rows.
        EXPECT_EQ(count(), QStringLiteral("4"));
        EXPECT_TRUE(boxes.boxes.isEmpty());
        // An empty box builds no filter line, so clearing it keeps this case's filter out of the
        // next case. The condition list is left as it was set, and each case sets its own.
        ctl<QLineEdit>(c.box)->clear();
    }
}

// A text that is no number is named in an error box and left out; the other filters still hold.
TEST_F(GetReportFilterTest, ATextThatIsNoNumberIsNamedAndNotApplied)
{
    // OK answers each error box so the refresh goes on past it.
    BoxRecorder boxes(mrOk);
    setBox("cmbBatteryVoltageCondition", "مساوی", "edtBatteryVoltage", "3.0'; --");
    setBox("cmbFluidTemperatureCondition", "مساوی", "edtFluidTemperature", "abc");
    setBox("cmbPastFewDaysCondition", "بزرگتر مساوی", "edtPastFewDays", "5");
    refresh(FilterRows());
    // Only the days filter (>= 5) applies, which keeps 102 (5 days) and 103 (9 days).
    EXPECT_EQ(shownSerials(), Rows({"140312000000102", "140312000000103"}));
    // One box per rejected filter, battery first and then fluid; the days filter raises none.
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("خطا"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("مقدار وارد شده عدد نیست و این فیلتر اعمال نشد: ولتاژ باطری"));
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("مقدار وارد شده عدد نیست و این فیلتر اعمال نشد: دمای سیال"));
}

TEST_F(GetReportFilterTest, TheWholeNumberBoxesTakeWhatAPersianKeyboardTypes)
{
    auto* box = ctl<QLineEdit>("edtWorkHours");
    box->setFocus();
    // Each character goes in as key text with Key_unknown, so the box's input rule alone decides.
    // The Persian digits and the comma are kept and the Latin "a" is dropped, which gives "۱۲۰,۰".
    for (const QChar c : QStringLiteral("۱۲a۰,۰")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(box->text(), QStringLiteral("۱۲۰,۰"));
}

TEST_F(GetReportFilterTest, TheSerialFilterMatchesExactlyWhateverItHolds)
{
    struct Case {
        QString serial;
        QStringList shown;
    };
    // Serial 104's quote must match itself. "%" must not act as a wildcard, so the text matches
    // nothing. An empty box sets no filter.
    const Case cases[] = {
        {"140312000000102", Rows({"140312000000102"})},
        {"14031200000'104", Rows({"14031200000'104"})},   // a quote is a plain character
        {"1403120000001%", {}},                           // so is a wildcard
        {"", Rows({"140312000000101", "140312000000102", "140312000000103", "14031200000'104"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial.toStdString());
        ctl<QLineEdit>("edtSerialNumber")->setText(c.serial);
        refresh(FilterRows());
        EXPECT_EQ(shownSerials(), c.shown);
        // Four rows received each time, though the serial filter shows one row or none.
        EXPECT_EQ(count(), QStringLiteral("4"));
    }
}

TEST_F(GetReportFilterTest, ErrorAndValveBoxesKeepTheRowsTheyName)
{
    struct Case {
        bool isError, unError, open, close;
        QStringList shown;
    };
    const QStringList all = Rows({"140312000000101", "140312000000102", "140312000000103", "14031200000'104"});
    // Code "0" or an empty code counts as without error, so unError alone keeps 101 and 102, and
    // isError alone keeps 103 ("12") and 104 ("01"). A valve text starting "55" counts as open
    // (101, 104) and the rest as closed (102, 103). The last case keeps only 102: no error and
    // closed.
    const Case cases[] = {
        {true, true, true, true, all},
        {false, false, false, false, all},
        // Without errors: the code "0" or empty (the field is text, so 0 compares as "0").
        {false, true, true, true, Rows({"140312000000101", "140312000000102"})},
        {true, false, true, true, Rows({"140312000000102", "140312000000103", "14031200000'104"})},
        // The valve by its first two characters, as the grid shows it: "55AA" is open.
        {true, true, true, false, Rows({"140312000000101", "14031200000'104"})},
        {true, true, false, true, Rows({"140312000000102", "140312000000103"})},
        {false, true, false, true, Rows({"140312000000102"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isError << c.unError << c.open << c.close);
        ctl<QCheckBox>("chkIsError")->setChecked(c.isError);
        ctl<QCheckBox>("chkUnError")->setChecked(c.unError);
        ctl<QCheckBox>("chkOpen")->setChecked(c.open);
        ctl<QCheckBox>("chkClose")->setChecked(c.close);
        refresh(FilterRows());
        EXPECT_EQ(shownSerials(), c.shown);
        EXPECT_EQ(count(), QStringLiteral("4"));
    }
}

TEST_F(GetReportFilterTest, TheUnitFilterIsAPrefixOfTheCodeChosen)
{
    struct Case {
        OrganisationChoice choice;
        QString name;
        QStringList shown;
    };
    // "0101" keeps 102 ("0101") and 104 ("010101") but not 101, whose "01" is shorter. "0_" keeps
    // only 103, so "_" matches only itself. The empty choice stands for a cancelled picker and
    // leaves every row.
    const Case cases[] = {
        {{"u2", "0101", "North"}, "North", Rows({"140312000000102", "14031200000'104"})},
        {{"u9", "0_", "Odd"}, "Odd", Rows({"140312000000103"})},   // "_" is a plain character
        {{}, "", Rows({"140312000000101", "140312000000102", "140312000000103", "14031200000'104"})},   // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.Code.toStdString());
        // Requests are counted before the click, to show that choosing a unit sends nothing.
        const int calls = m_server.requests().size();
        {
            // For this scope the seam answers in place of the picker dialog.
            ScopedSeam picker(OrganisationSelectorSeam(), [&c](QWidget*) { return c.choice; });
            ctl<QToolButton>("AdvSmoothButton3")->click();
        }
        EXPECT_EQ(m_server.requests().size(), calls);   // no reload
        EXPECT_EQ(ctl<QLineEdit>("edtOrganName")->text(), c.name);
        // The chosen unit only takes effect on the next refresh.
        refresh(FilterRows());
        EXPECT_EQ(shownSerials(), c.shown);
    }
}

TEST_F(GetReportFilterTest, ClearPutsEveryFilterBackAndReloads)
{
    // On 2024-10-31 the month preset gives 1403/08/01 to 1403/08/30, the dates Clear is expected
    // to send.
    ScopedSeam clock(DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(QDate(2024, 10, 31), QTime(9, 0))));
    // The user's own unit, which Clear should put back into the unit box and the unit filter.
    CurrentUser.Code = QStringLiteral("0101");
    CurrentUser.OrganName = QStringLiteral("North");
    setBox("cmbWorkHoursCondition", "مساوی", "edtWorkHours", "30");
    setBox("cmbBatteryVoltageCondition", "نا مساوی", "edtBatteryVoltage", "3");
    ctl<QLineEdit>("edtSerialNumber")->setText("140312000000103");
    ctl<QCheckBox>("chkOpen")->setChecked(false);
    // The day preset is picked to show that Clear keeps the selected preset while it sets the
    // dates.
    ctl<QRadioButton>("rbToDay")->click();
    // Queued before the click, since Clear reloads at once.
    m_server.enqueueEnvelope("1", QString(), Json(FilterRows()));
    ctl<QPushButton>("btnClear")->click();
    EXPECT_EQ(m_server.requests().last().path, "/ws/get_all_log_devices_of_user");
    EXPECT_EQ(body(m_server.requests().size() - 1).value("from_shamsi_date").toString(), QStringLiteral("1403/08/01"));
    EXPECT_EQ(body(m_server.requests().size() - 1).value("to_shamsi_date").toString(), QStringLiteral("1403/08/30"));
    EXPECT_TRUE(ctl<QRadioButton>("rbToDay")->isChecked());   // only the dates change
    EXPECT_TRUE(ctl<QLineEdit>("edtWorkHours")->text().isEmpty());
    // Each condition list goes back to its first item, the same start value that the screen test
    // checks.
    EXPECT_EQ(ctl<QComboBox>("cmbWorkHoursCondition")->currentText(), QStringLiteral("بزرگتر مساوی"));
    EXPECT_EQ(ctl<QComboBox>("cmbBatteryVoltageCondition")->currentText(), QStringLiteral("بزرگتر مساوی"));
    EXPECT_TRUE(ctl<QCheckBox>("chkOpen")->isChecked());
    EXPECT_EQ(ctl<QLineEdit>("edtOrganName")->text(), QStringLiteral("North"));
    // The serial filter is gone and the unit is back to "0101", so rows 102 and 104 remain by
    // prefix. Row 102's 1200 hours shows that the hours filter of 30 is gone too.
    EXPECT_EQ(shownSerials(), Rows({"140312000000102", "14031200000'104"}));
}
