// The user's own meters against the scripted server: the request and its unit, the columns, the
// period presets on a fixed clock, the clipboard columns, and the owner-data dialog with the
// reload that keeps the same meter selected.
#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "UiTestSupport.h"
#include "untEditContractNo.h"
#include "untMyDeviceList.h"
#include "untOrganisationSelect.h"
#include "Seams.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace {

// Checks the user's own-meter screen against the scripted server: the request and the unit it
// names, the columns, the period presets on a fixed clock, the copy-on-click columns and the
// owner-data dialog. DeviceRow builds every field of a row from the serial's last three digits, so
// each expected cell can be worked out from the serial. The fixture logs in an operator of one
// unit; open queues the load answer, shows the screen and waits for the load started by its timer.
// Each test queues server envelopes (status "1" for success, "0" with a message for refusal)
// before the action that sends the request. It then reads the bodies back, in order, by index.
QJsonObject DeviceRow(const QString& serial, const QString& fileNumber, bool activated = true, bool transferred = true)
{
    // Worked example: serial 140312000000102 gives tail "102", TransferDate "1403/02/02" from its
    // last two digits, Latitude "35.7102", ContractNo "C-102" and Mobile "0912000102".
    const QString tail = serial.right(3);
    return QJsonObject{
        {"SerialNumber", serial},          {"FileNumber", fileNumber},        {"OrganName", "منطقه دو"},
        {"Activated", activated},          {"Transferred", transferred},      {"TransferDate", "1403/02/" + tail.right(2)},
        {"Latitude", "35.7" + tail},       {"Longitude", "51.4" + tail},      {"ContractNo", "C-" + tail},
        {"Company", "شرکت " + tail},       {"PartNo", "P" + tail},            {"PrivateCode", "K" + tail},
        {"NationalNo", "0012345" + tail},  {"Mobile", "0912000" + tail},      {"Tell", "021880" + tail},
        {"Address", "خیابان " + tail},
    };
}

QJsonArray ThreeRows()
{
    // Row 1 is inactive and row 2 not deployed, so both check-box columns have one unchecked cell.
    return {DeviceRow("140312000000101", "F-101"), DeviceRow("140312000000102", "F-102", false),
            DeviceRow("140312000000103", "F-103", true, false)};
}

class MyDeviceListScreen : public ScriptedGatewayTest {
protected:
    void SetUp() override
    {
        ScriptedGatewayTest::SetUp();
        // A non-administrator of unit organ-own, the unit the plain load must ask for.
        CurrentUser.OrganID = "organ-own";
        CurrentUser.OrganName = "منطقه دو";
        CurrentUser.Code = "0102";
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture tears down.
        m_screen.reset();
        ScriptedGatewayTest::TearDown();
    }
    void logInAsAdministrator()
    {
        // Changes the code and unit as well as the flag, so the administrator's own unit is
        // organ-main.
        CurrentUser.Code = "01";
        CurrentUser.IsAdmin = true;
        CurrentUser.OrganID = "organ-main";
    }
    void open(const QJsonArray& rows = ThreeRows())
    {
        // Queued before the screen exists, since the load starts on its own after show.
        m_server.enqueueEnvelope("1", "", Json(rows));
        m_screen = std::make_unique<TfrmMyDeviceList>();
        m_screen->resize(1300, 640);
        m_screen->show();
        // The first load is driven by this timer after show; the test pins its 100 ms interval.
        auto* timer = m_screen->findChild<QTimer*>("tmrLoad");
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 100);
        ASSERT_TRUE(WaitForFirstLoad(m_screen.get()));
    }
    template <class W>
    W* get(const char* name) { return control<W>(m_screen.get(), name); }
    ListGrid* grid() const { return m_screen->grd(); }
    int requestCount() const { return int(m_server.requests().size()); }
    // Each request body parsed as a JSON object, looked up by key.
    QJsonObject body(int index) const { return QJsonDocument::fromJson(m_server.requests().at(index).body).object(); }
    QJsonObject lastBody() const { return body(requestCount() - 1); }
    // The keys of a request body in the order sent, each with its JSON type.
    QStringList shape(int index) const
    {
        // QJsonObject keeps its keys sorted, so the sent order comes from JsonBody over the raw
        // text, while the types come from the parsed object.
        const QByteArray text = m_server.requests().at(index).body;
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        QStringList result;
        // An unparsable body gives an empty JsonBody and so an empty list.
        for (const QString& key : JsonBody::fromJsonText(text).value_or(JsonBody()).keys())
            result << key + ":" + (object.value(key).isString() ? "string" : "other");
        return result;
    }
    QString currentSerial() const { return m_screen->list()->currentText("SerialNumber"); }

    std::unique_ptr<TfrmMyDeviceList> m_screen;
};

}  // namespace

TEST_F(MyDeviceListScreen, AnOperatorGetsAllMetersOfTheOwnUnitWithTheColumnsInOrder)
{
    open();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(m_server.requests().at(0).verb, "POST");
    EXPECT_EQ(m_server.requests().at(0).path, "/ws/get_all_my_device_list");
    // The first load asks for no period: both dates go as empty strings.
    EXPECT_EQ(shape(0), (QStringList{"organ_id:string", "from_date:string", "to_Date:string"}));
    EXPECT_EQ(body(0).value("organ_id"), QJsonValue("organ-own"));
    EXPECT_EQ(body(0).value("from_date"), QJsonValue(""));
    EXPECT_EQ(body(0).value("to_Date"), QJsonValue(""));
    EXPECT_TRUE(get<QRadioButton>("rbToAll")->isChecked());
    // The unit-choice panel is only for administrators.
    EXPECT_FALSE(get<QWidget>("pnlAdmin")->isVisible());

    const QStringList titles = {"سریال دستگاه", "شماره پرونده مشترک", "شماره قرارداد", "فعال", "مستقر شده",
                                "تاریخ استقرار", "بهره بردار", "طول جغرافیایی", "عرض جغرافیایی", "قطعه / پلاک",
                                "کد اختصاصی", "موبایل", "شرکت / سازمان", "آدرس", "تلفن"};
    // Fifteen visible columns, one fewer than the 16 fields held.
    ASSERT_EQ(grid()->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid()->columns()->title(c), titles.at(c)) << c;
    // The national code is held for the owner-data dialog but not shown.
    EXPECT_EQ(m_screen->list()->vt().fieldCount(), 16);

    // Row 0 from serial ...101; the two check-box columns hold empty text, longitude comes before
    // latitude, and the national number is not among them.
    const QStringList first = {"140312000000101", "F-101", "C-101", "", "", "1403/02/01", "منطقه دو", "51.4101",
                               "35.7101", "P101", "K101", "0912000101", "شرکت 101", "خیابان 101", "021880101"};
    for (int c = 0; c < first.size(); ++c) {
        // Check-box columns are skipped here and tested through their check state below.
        if (!grid()->columns()->isCheckBox(c)) {
            EXPECT_EQ(grid()->cellText(0, c), first.at(c)) << c;
        }
    }
    EXPECT_TRUE(grid()->columns()->isCheckBox(3));
    EXPECT_TRUE(grid()->columns()->isCheckBox(4));
    const auto checked = [this](int row, int column) {
        // Reads the check state, since these cells carry no text.
        return grid()->model()->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    EXPECT_TRUE(checked(0, 3));
    EXPECT_FALSE(checked(1, 3));   // inactive
    EXPECT_TRUE(checked(1, 4));
    EXPECT_FALSE(checked(2, 4));   // never deployed
    EXPECT_EQ(grid()->cellText(2, 0), "140312000000103");   // the server's order
    EXPECT_EQ(get<QLabel>("lblCount")->text(), "3");
    EXPECT_EQ(get<QPushButton>("AdvSmoothButton7")->text(), "فایل اکسل");
    EXPECT_EQ(get<QPushButton>("btnContract")->text(), "قرارداد");
    EXPECT_EQ(get<QAbstractButton>("btnRefresh")->toolTip(), "به روز رسانی");
    const char* radios[][2] = {{"rbToDay", "روز جاری"}, {"rbToWeek", "ماه جاری"}, {"rbToYear", "سال جاری"},
                               {"rbToAll", "همه دستگاه ها"}};
    for (const auto& r : radios)
        EXPECT_EQ(get<QRadioButton>(r[0])->text(), QString(r[1]));
}

TEST_F(MyDeviceListScreen, TheUnitIsTheAdministratorsChoiceOrTheUsersOwn)
{
    logInAsAdministrator();
    open();
    // Without a choice an administrator gets the meters of the own unit.
    EXPECT_EQ(body(0).value("organ_id"), QJsonValue("organ-main"));
    EXPECT_TRUE(get<QWidget>("pnlAdmin")->isVisible());
    EXPECT_EQ(m_screen->organSelectedID(), "");

    {
        // The seam replaces the unit-selector dialog, so the click gets this choice without any
        // dialog opening.
        ScopedSeam<OrganisationChoice(QWidget*)> pick(OrganisationSelectorSeam(), [](QWidget*) {
            return OrganisationChoice{"organ-0103", "0103", "منطقه سه"};
        });
        m_server.enqueueEnvelope("1", "", Json(ThreeRows()));
        // The reload is sent inside this click, so its answer is queued beforehand.
        get<QToolButton>("btnReception")->click();   // a chosen unit reloads at once
    }
    ASSERT_EQ(requestCount(), 2);
    EXPECT_EQ(lastBody().value("organ_id"), QJsonValue("organ-0103"));
    EXPECT_EQ(get<QLineEdit>("edtOrganName")->text(), "منطقه سه");
    // The chosen unit's name is shown but cannot be typed over.
    EXPECT_TRUE(get<QLineEdit>("edtOrganName")->isReadOnly());

    {
        // A cancelled choice empties it without a reload; the next one asks for the own unit.
        ScopedSeam<OrganisationChoice(QWidget*)> pick(OrganisationSelectorSeam(), [](QWidget*) { return OrganisationChoice{}; });
        get<QToolButton>("btnReception")->click();
    }
    // The empty choice sends nothing, so the count stays at two.
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(get<QLineEdit>("edtOrganName")->text(), "");
    m_server.enqueueEnvelope("1", "", Json(ThreeRows()));
    get<QAbstractButton>("btnRefresh")->click();
    // With the choice gone, the refresh falls back to the administrator's own unit.
    EXPECT_EQ(lastBody().value("organ_id"), QJsonValue("organ-main"));
}

TEST_F(MyDeviceListScreen, AnotherUsersUnitChoiceDoesNotOutliveTheChangeOfUser)
{
    logInAsAdministrator();
    open();
    {
        ScopedSeam<OrganisationChoice(QWidget*)> pick(OrganisationSelectorSeam(), [](QWidget*) {
            return OrganisationChoice{"organ-0103", "0103", "منطقه سه"};
        });
        m_server.enqueueEnvelope("1", "", Json(ThreeRows()));
        get<QToolButton>("btnReception")->click();
    }
    // "تغییر کاربر" with the tab still open: an operator now refreshes the same screen.
    CurrentUser = TCurrentUser{};
    CurrentUser.UserID = "op-2";
    CurrentUser.OrganID = "organ-0102";
    CurrentUser.Code = "0102";
    m_server.enqueueEnvelope("1", "", Json(ThreeRows()));
    get<QAbstractButton>("btnRefresh")->click();
    // The new operator's own unit is sent, not the unit the administrator chose.
    EXPECT_EQ(lastBody().value("organ_id"), QJsonValue("organ-0102"));
    // The refresh also hides the administrator panel for the new user.
    EXPECT_FALSE(get<QWidget>("pnlAdmin")->isVisible());
}

TEST_F(MyDeviceListScreen, ThePresetsFillBothDatesAndReload)
{
    // The first load runs on the real clock; only the preset clicks below use the fixed dates.
    open();
    const struct {
        QDate today;             // Gregorian
        const char* solar;       // the same day, Solar Hijri
        const char* radio;
        const char* from;
        const char* to;
    } cases[] = {
        {QDate(2024, 9, 5), "1403/06/15", "rbToWeek", "1403/06/01", "1403/06/31"},
        {QDate(2024, 10, 11), "1403/07/20", "rbToWeek", "1403/07/01", "1403/07/30"},
        {QDate(2025, 3, 1), "1403/12/11", "rbToWeek", "1403/12/01", "1403/12/30"},
        {QDate(2024, 10, 11), "1403/07/20", "rbToDay", "1403/07/20", "1403/07/20"},
        {QDate(2024, 10, 11), "1403/07/20", "rbToYear", "1403/01/01", "1403/12/30"},
        {QDate(2024, 10, 11), "1403/07/20", "rbToAll", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.solar) + " " + c.radio);
        ScopedSeam clock(DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(c.today, QTime(10, 0))));
        // Confirms the Gregorian-to-solar conversion of each case before relying on it.
        ASSERT_EQ(DateProc::TodaySolar(), c.solar);
        const int before = requestCount();
        m_server.enqueueEnvelope("1", "", Json(ThreeRows()));
        get<QRadioButton>(c.radio)->click();
        // Each preset click sends exactly one request.
        ASSERT_EQ(requestCount(), before + 1);
        // The date editors are composite widgets; their text is in the inner line edit.
        EXPECT_EQ(get<QWidget>("edtFromDate")->findChild<QLineEdit*>()->text(), c.from);
        EXPECT_EQ(get<QWidget>("edtToDate")->findChild<QLineEdit*>()->text(), c.to);
        EXPECT_EQ(lastBody().value("from_date"), QJsonValue(c.from));
        EXPECT_EQ(lastBody().value("to_Date"), QJsonValue(c.to));
        EXPECT_EQ(lastBody().value("organ_id"), QJsonValue("organ-own"));
    }
}

TEST_F(MyDeviceListScreen, OnlyTheSerialAndFileNumberColumnsCopy)
{
    open();
    QStringList copied;
    // The seam takes the copied text in place of the system clipboard.
    ScopedSeam clipboard(ClipboardSeam(), [&](const QString& text) { copied << text; });
    auto click = [this](int row, int column) {
        const QModelIndex index = grid()->model()->index(row, column);
        // Scrolls the cell into view so the click lands on it and not on an off-screen position.
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    };
    const struct {
        int column;
        QStringList copied;
    } cases[] = {
        {0, {"140312000000102"}},
        {1, {"F-102"}},
        {2, {}},   // the contract number
        {3, {}},   // the active mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        copied.clear();
        // Row 1 is serial ...102, so a copy gives its serial or file number F-102.
        click(1, c.column);
        EXPECT_EQ(copied, c.copied);
    }

    // An empty list copies nothing.
    BoxRecorder boxes(mrOk);
    // A refusal, so the refresh leaves the grid empty; the error box is answered by the recorder.
    m_server.enqueueEnvelope("0", "دستگاهی یافت نشد");
    get<QAbstractButton>("btnRefresh")->click();
    ASSERT_EQ(grid()->model()->rowCount(), 0);
    copied.clear();
    // Called directly, since an empty grid has no cell to click.
    m_screen->list()->grdCellClick(0, 0);
    EXPECT_TRUE(copied.isEmpty());
}

TEST_F(MyDeviceListScreen, AFailedLoadShowsTheServersMessageAndAnEmptyList)
{
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("0", "بهره بردار یافت نشد");
    // Made without open, since its checks assume a successful load.
    m_screen = std::make_unique<TfrmMyDeviceList>();
    m_screen->show();
    ASSERT_TRUE(WaitForFirstLoad(m_screen.get()));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).caption, "خطا");
    EXPECT_EQ(boxes.boxes.at(0).text, "بهره بردار یافت نشد");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    // The count label stays empty rather than showing zero.
    EXPECT_EQ(get<QLabel>("lblCount")->text(), "");

    // With no meter there is no owner data to edit: nothing opens, nothing is sent.
    const int before = requestCount();
    // No meter is selected, so the button sends nothing.
    get<QPushButton>("btnContract")->click();
    EXPECT_EQ(requestCount(), before);
}

TEST_F(MyDeviceListScreen, TheOwnerDataSaveReloadsOnTheSameMeter)
{
    open();
    grid()->setCurrentRow(1);
    ASSERT_EQ(currentSerial(), "140312000000102");

    QStringList shown;
    // First the save's answer, then the reload's.
    m_server.enqueueEnvelope("1", "عملیات انجام شد");
    // After the save the server lists the meters in another order; the meter is found again.
    m_server.enqueueEnvelope("1", "", Json({DeviceRow("140312000000103", "F-103"), DeviceRow("140312000000101", "F-101"),
                                            DeviceRow("140312000000102", "F-102")}));
    BoxRecorder boxes(mrOk);
    // Records the title, serial and the eight boxes as the dialog shows them, changes two boxes
    // and saves.
    ModalAnswerer<TfrmEditContractNo> edit([&](TfrmEditContractNo* dialog) {
        shown << dialog->windowTitle() << dialog->findChild<QLabel*>("lblSerial")->text();
        for (const char* name : {"edtContractNo", "edtCompany", "edtPartNo", "edtNationalNo", "edtPrivateCode",
                                 "edtMobile", "edtTell", "edtAddress"})
            shown << dialog->findChild<QLineEdit*>(name)->text();
        dialog->findChild<QLineEdit*>("edtContractNo")->setText("قرارداد-9");
        dialog->findChild<QLineEdit*>("edtCompany")->clear();
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    get<QPushButton>("btnContract")->click();
    // Fails if the dialog never opened.
    ASSERT_TRUE(edit.done());
    // The values of row 1 (serial ...102), in the order the boxes are read above.
    EXPECT_EQ(shown, (QStringList{"ویرایش اطلاعات مالک کنتور", "140312000000102", "C-102", "شرکت 102", "P102",
                                  "0012345102", "K102", "0912000102", "021880102", "خیابان 102"}));

    // Three requests: the first load, the save and the reload.
    ASSERT_EQ(requestCount(), 3);
    EXPECT_EQ(m_server.requests().at(1).path, "/ws/edit_contractno");
    // Every key always goes, an emptied box as an empty string.
    EXPECT_EQ(shape(1), (QStringList{"serial:string", "contract_no:string", "company:string", "part_no:string",
                                     "national_no:string", "mobile:string", "private_code:string", "tell:string",
                                     "address:string"}));
    EXPECT_EQ(body(1).value("serial"), QJsonValue("140312000000102"));
    EXPECT_EQ(body(1).value("contract_no"), QJsonValue("قرارداد-9"));
    EXPECT_EQ(body(1).value("company"), QJsonValue(""));
    // A box left untouched still sends its value.
    EXPECT_EQ(body(1).value("tell"), QJsonValue("021880102"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).caption, "اطلاع");
    // The box shows a fixed success text and not the server's own message.
    EXPECT_EQ(boxes.boxes.at(0).text, "عملیات با موفقیت انجام شد");

    EXPECT_EQ(m_server.requests().at(2).path, "/ws/get_all_my_device_list");
    EXPECT_EQ(currentSerial(), "140312000000102");
    // The meter moved from row 1 to row 2 in the reload and is selected there.
    EXPECT_EQ(grid()->currentIndex().row(), 2);
}

TEST_F(MyDeviceListScreen, ARefusedSaveKeepsTheDialogOpenAndACancelSendsNothing)
{
    open();
    grid()->setCurrentRow(0);
    BoxRecorder boxes(mrOk);
    // Only the refusal is queued: the cancel must send nothing more.
    m_server.enqueueEnvelope("0", "دستگاه یافت نشد");
    bool stillOpen = false;
    QString kept;
    ModalAnswerer<TfrmEditContractNo> edit([&](TfrmEditContractNo* dialog) {
        dialog->findChild<QLineEdit*>("edtMobile")->setText("09121234567");
        dialog->findChild<QPushButton*>("btnOK")->click();
        // Read right after OK, while the handler still holds the dialog.
        stillOpen = dialog->isVisible();
        kept = dialog->findChild<QLineEdit*>("edtMobile")->text();
        // Cancel closes the dialog, ending the modal call.
        dialog->findChild<QPushButton*>("btnCancel")->click();
    });
    get<QPushButton>("btnContract")->click();
    ASSERT_TRUE(edit.done());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, "09121234567");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).caption, "خطا");
    EXPECT_EQ(boxes.boxes.at(0).text, "دستگاه یافت نشد");
    // The refused save and no reload after the cancel.
    EXPECT_EQ(requestCount(), 2);
}

TEST(EditContractNoDialog, BoxesTakeTheirLimitsAndDigitsWhereTheyMust)
{
    TfrmEditContractNo dialog;
    dialog.fSerialNumber = "140312000000101";
    dialog.show();
    const struct {
        const char* name;
        int limit;
        bool digitsOnly;
    } cases[] = {
        {"edtContractNo", 20, false}, {"edtCompany", 50, false}, {"edtPartNo", 10, false},
        {"edtNationalNo", 12, true},  {"edtPrivateCode", 10, false}, {"edtMobile", 12, true},
        {"edtTell", 12, true},        {"edtAddress", 50, false},
    };
    // Thirty letters then sixty digits: a digits-only box drops the letters and fills up with 7s,
    // and any other box keeps the first letters up to its limit.
    const QString typed = QString(30, 'a') + QString(60, '7');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* edit = dialog.findChild<QLineEdit*>(c.name);
        ASSERT_NE(edit, nullptr);
        // Key clicks go to the focused box.
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Worked example: edtMobile (12, digits only) ends with twelve 7s, and edtAddress (50)
        // with 30 letters then 20 7s.
        EXPECT_EQ(edit->text(), c.digitsOnly ? QString(c.limit, '7') : typed.left(c.limit));
    }
    // The serial set before show appears in the label.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblSerial")->text(), "140312000000101");
}

using EditContractNoSave = ScriptedGatewayTest;

TEST_F(EditContractNoSave, AStoredValueLongerThanItsBoxGoesBackWhole)
{
    // Deployment takes longer texts than this dialog's boxes: saving a new mobile number must not
    // cut the address the meter already has.
    const QString longAddress = QString(120, QChar(0x0622));
    m_server.enqueueEnvelope("1", "");
    BoxRecorder boxes(mrOk);
    TfrmEditContractNo dialog;
    dialog.fSerialNumber = "140312000000101";
    dialog.fAddress = longAddress;
    dialog.fPartNo = "قطعه 12 پلاک 3456";
    dialog.fTell = "021-8800 12 34";
    dialog.show();
    // Only the mobile box is changed; the stored fields are left alone.
    dialog.findChild<QLineEdit*>("edtMobile")->setText("09120000000");
    dialog.findChild<QPushButton*>("btnOK")->click();
    ASSERT_EQ(m_server.requests().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(m_server.requests().at(0).body).object();
    EXPECT_EQ(sent.value("address"), QJsonValue(longAddress));
    EXPECT_EQ(sent.value("part_no"), QJsonValue("قطعه 12 پلاک 3456"));
    // Stored values that the boxes would refuse go back exactly as they were held.
    EXPECT_EQ(sent.value("tell"), QJsonValue("021-8800 12 34"));
    EXPECT_EQ(sent.value("mobile"), QJsonValue("09120000000"));
    // A successful save accepts the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
