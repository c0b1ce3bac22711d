// The registered devices screen against the scripted server: the period it asks for, what the
// grid and the activation buttons show, that a declined question changes nothing, and that every
// change reloads the list with the same meter selected again.
#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "RegistryFixture.h"
#include "untAllRegisterDevice.h"
#include "untDeviceType.h"
#include "untSetTransferDevice.h"

#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

// Checks the registered-devices screen against the scripted server: the period each preset sends,
// the grid columns, the activation buttons, the confirmation questions and the reload after each
// change. Each test queues the server's answers first and then acts on the screen. It then reads
// back the requests that were sent and the boxes that were shown. The fixture's open makes a new
// screen and waits for its first load, so any earlier screen is destroyed. Tests that loop over
// cases clear the server first, so request indexes start at zero for each case.
QDateTime At(int year, int month, int day)
{
    // A fixed time of day, so each case differs only by its date.
    return QDateTime(QDate(year, month, day), QTime(10, 30));
}

}  // namespace

class AllRegisterDevice : public RegistryFixture {
protected:
    // The screen made and its first load answered with `rows`.
    void open(const QJsonArray& rows)
    {
        // Queued before the screen exists, so the screen's first request finds an answer waiting.
        enqueueRows(rows);
        m_screen = std::make_unique<TfrmAllRegisterDevice>();
        // A fatal assertion in a helper returns only from the helper; the calling test keeps
        // running with whatever m_screen holds.
        ASSERT_TRUE(WaitForFirstLoad(m_screen.get()));
    }
    QString cell(int row, int column) const
    {
        const QAbstractItemModel* model = m_screen->list()->grd()->model();
        // The display-role text, so check-box and mapped columns read as they are shown.
        return model->data(model->index(row, column)).toString();
    }
    // isHidden rather than isVisible, since the screen is never shown and isVisible would always
    // be false.
    bool shown(const char* name) const { return !control<QPushButton>(m_screen.get(), name)->isHidden(); }

    std::unique_ptr<TfrmAllRegisterDevice> m_screen;
};

TEST_F(AllRegisterDevice, PresetsSendTheirPeriod)
{
    // Any box is answered OK; the check at the end expects that no box was raised.
    BoxRecorder boxes(mrOk);
    const struct {
        QDateTime now;
        const char* button;   // nullptr: the load at show
        const char* from;
        const char* to;
    } cases[] = {
        {At(2024, 8, 7), nullptr, "1403/01/01", "1403/12/30"},        // 1403/05/17: the year at show
        {At(2024, 8, 7), "rbToWeek", "1403/05/01", "1403/05/31"},     // the "month" preset, month 05
        {At(2024, 11, 5), "rbToWeek", "1403/08/01", "1403/08/30"},    // 1403/08/15
        {At(2025, 2, 28), "rbToWeek", "1403/12/01", "1403/12/30"},    // 1403/12/10
        {At(2025, 2, 28), "rbToYear", "1403/01/01", "1403/12/30"},    // a year whose last month has 29 days
        {At(2024, 8, 7), "rbToDay", "1403/05/17", "1403/05/17"},
        {At(2024, 8, 7), "rbToAll", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "show");
        // The fixed clock lasts only for this iteration, so each case reads its own date.
        ScopedSeam clock(DateProc::ClockSeam(), DateProc::FixedClock(c.now));
        // Clears the requests so the counts and indexes below start at zero for this case.
        m_server.clear();
        open({DeviceRow("100000000000001")});
        if (c.button) {
            enqueueRows({DeviceRow("100000000000001")});
            control<QRadioButton>(m_screen.get(), c.button)->click();
        }
        // Two requests when a preset was clicked (the first load and the preset's reload),
        // otherwise only the first load.
        ASSERT_EQ(requestCount(), c.button ? 2 : 1);
        const int last = requestCount() - 1;
        EXPECT_EQ(method(last), "get_all_register_device");
        // The body must have exactly these two keys, spelled and ordered as listed.
        EXPECT_EQ(keysInOrder(last), QStringList({"from_date", "to_Date"}));
        EXPECT_EQ(body(last)["from_date"].toString(), QString::fromUtf8(c.from));
        EXPECT_EQ(body(last)["to_Date"].toString(), QString::fromUtf8(c.to));
    }
    EXPECT_TRUE(boxes.boxes.isEmpty()) << Texts(boxes).join('\n').toStdString();
}

TEST_F(AllRegisterDevice, GridShowsItsColumnsAndConnectionTypes)
{
    // The three ConnectionType values 0, 4 and 2 give the named, unnamed and second named case in
    // rows 0 to 2.
    open({DeviceRow("100000000000001", {{"ConnectionType", 0}}), DeviceRow("100000000000002", {{"ConnectionType", 4}}),
          DeviceRow("100000000000003", {{"ConnectionType", 2}})});
    const QAbstractItemModel* model = m_screen->list()->grd()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"شناسه سیمکارت", "شماره پرونده مشترک", "سریال دستگاه", "شماره قراداد", "فعال",
                                   "مستقر شده", "تاریخ استقرار", "بهره بردار", "نام مشترک", "نوع ارتباط",
                                   "طول جغرافیایی", "عرض جغرافیایی", "پلاک / قطعه", "موبایل", "شیربرقی خودکار"}));
    // In the server's order.
    EXPECT_EQ(cell(0, 0), "100000000000001");
    EXPECT_EQ(cell(0, 9), "GSM");
    // A value with no name (4 here) shows an empty cell rather than a number.
    EXPECT_EQ(cell(1, 9), "");
    EXPECT_EQ(cell(2, 9), "LoRa");
    EXPECT_EQ(m_screen->findChild<QLabel*>("lblCount")->text(), "3");
}

TEST_F(AllRegisterDevice, ActivationButtonsFollowTheCurrentRow)
{
    {
        // No load is queued for this screen, so no row exists yet and both buttons stay hidden.
        TfrmAllRegisterDevice fresh;   // both hidden until a row says which
        EXPECT_TRUE(control<QPushButton>(&fresh, "btnActive")->isHidden());
        EXPECT_TRUE(control<QPushButton>(&fresh, "btnDeActive")->isHidden());
    }
    open({DeviceRow("100000000000001", {{"Activated", true}}), DeviceRow("100000000000002", {{"Activated", false}})});
    // Moving the current row to an inactive meter shows only the activate button.
    ASSERT_TRUE(m_screen->list()->locate("SerialNumber", "100000000000002"));
    EXPECT_TRUE(shown("btnActive"));
    EXPECT_FALSE(shown("btnDeActive"));
    ASSERT_TRUE(m_screen->list()->locate("SerialNumber", "100000000000001"));
    EXPECT_FALSE(shown("btnActive"));
    EXPECT_TRUE(shown("btnDeActive"));

    // An empty list leaves them as they were.
    BoxRecorder boxes(mrOk);
    enqueueRefusal("no meters");
    control<QRadioButton>(m_screen.get(), "rbToDay")->click();
    // The refused load leaves no rows, and the buttons keep the state of the last selected row
    // (the active meter, so deactivate stays shown).
    EXPECT_EQ(m_screen->list()->grd()->rowCount(), 0);
    EXPECT_FALSE(shown("btnActive"));
    EXPECT_TRUE(shown("btnDeActive"));
    EXPECT_EQ(Texts(boxes), QStringList({"خطا: no meters"}));
}

TEST_F(AllRegisterDevice, DeclinedQuestionSendsNothing)
{
    const struct {
        const char* button;
        bool activated;
        const char* question;
    } cases[] = {
        {"btnActive", false, "آیا برای فعالسازی دستگاه اطمینان دارید؟"},
        {"btnDeActive", true,
         "هشدار\r\nدستگاه غیر فعال در هیچ گزارشی قابل نمایش نیست\r\nآیا برای غیرفعالسازی این دستگاه اطمینان دارید؟"},
        {"btnDelete", true, "هشدار\r\nبا حذف دستگاه همه داده های مرتبط با دستگاه حذف خواهد شد\r\nآیا برای حذف دستگاه اطمینان کامل دارید؟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        m_server.clear();
        open({DeviceRow("100000000000001", {{"Activated", c.activated}})});
        // Every question is answered No, so nothing may follow the first load.
        BoxRecorder boxes(mrNo);
        control<QPushButton>(m_screen.get(), c.button)->click();
        EXPECT_EQ(requestCount(), 1);   // the first load alone
        // Exactly one box per case: the question, with no error or result message after it.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].caption, "تصديق");
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(c.question));
    }
}

TEST_F(AllRegisterDevice, ChangesReloadAndSelectTheSameMeter)
{
    const QString serial = QStringLiteral("100000000000002");
    // The meter under test is row 1 and carries connection type 2 and a mobile number, which the
    // transfer case checks.
    const QJsonArray before{DeviceRow("100000000000001"), DeviceRow(serial, {{"ConnectionType", 2}, {"Mobile", "09351234567"}}),
                            DeviceRow("100000000000003")};
    // The reload brings the meter back elsewhere in the list.
    const QJsonArray after{DeviceRow("100000000000003"), DeviceRow("100000000000001"), DeviceRow(serial)};
    const struct {
        const char* button;
        const char* method;
    } cases[] = {
        {"btnActive", "set_activated_device"},
        {"btnDeActive", "set_activated_device"},
        {"btnDevType", "set_device_type"},
        {"btnTransfer", "set_transfer_device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        m_server.clear();
        open(before);
        ASSERT_TRUE(m_screen->list()->locate("SerialNumber", serial));
        // Yes confirms the question of each button that asks one.
        BoxRecorder boxes(mrYes);
        // Two answers in order: the change succeeds, then the reload returns the reordered list.
        enqueueOk();
        enqueueRows(after);
        // Both answerers are in place in every case; only the dialog that the clicked button opens
        // is answered, by pressing its OK.
        ModalAnswerer<TfrmDeviceType> type([](TfrmDeviceType* d) { d->findChild<QPushButton*>("btnOK")->click(); });
        ModalAnswerer<TfrmSetTransferDevice> transfer([](TfrmSetTransferDevice* d) { d->findChild<QPushButton*>("btnOK")->click(); });
        // Both activation buttons are tried whatever the row shows: the handler is what is tested.
        m_screen->findChild<QPushButton*>(c.button)->click();
        // Three requests: the first load at index 0, the change at 1 and the reload at 2.
        ASSERT_EQ(requestCount(), 3) << methods().join(' ').toStdString();
        EXPECT_EQ(method(1), c.method);
        EXPECT_EQ(body(1)["serial"].toString(), serial);
        EXPECT_EQ(method(2), "get_all_register_device");
        // The reload reselects the meter by serial even though it moved from row 1 to row 2.
        EXPECT_EQ(m_screen->list()->currentText("SerialNumber"), serial);
        EXPECT_EQ(Texts(boxes).last(), "اطلاع: عملیات با موفقیت انجام شد");
        if (QString::fromUtf8(c.button) == "btnActive" || QString::fromUtf8(c.button) == "btnDeActive") {
            // The flag is true only for the activate button and false for deactivate.
            EXPECT_EQ(body(1)["activated"], QJsonValue(QString::fromUtf8(c.button) == "btnActive"));
        }
        if (QString::fromUtf8(c.button) == "btnTransfer") {
            // The row's own data goes to the dialog and comes back unchanged.
            EXPECT_EQ(body(1)["connection_type"], QJsonValue(2));
            EXPECT_EQ(body(1)["mobile"].toString(), "09351234567");
            EXPECT_EQ(body(1)["organization_id"].toString(), "{UNIT-1}");
            EXPECT_EQ(body(1)["customer_address"].toString(), "خیابان یک");
        }
    }
}

TEST_F(AllRegisterDevice, RefusedActivationSaysWhyAndStillReloads)
{
    // A single inactive meter, so the activate button applies to it.
    open({DeviceRow("100000000000001", {{"Activated", false}})});
    BoxRecorder boxes(mrYes);
    enqueueRefusal("دستگاه یافت نشد");
    enqueueRows({DeviceRow("100000000000001", {{"Activated", false}})});
    control<QPushButton>(m_screen.get(), "btnActive")->click();
    // The refusal does not stop the reload that follows the change.
    EXPECT_EQ(methods(), QStringList({"get_all_register_device", "set_activated_device", "get_all_register_device"}));
    EXPECT_EQ(Texts(boxes).last(), "خطا: دستگاه یافت نشد");
}

TEST_F(AllRegisterDevice, DeleteSendsTheSerialAndReloads)
{
    open({DeviceRow("100000000000001"), DeviceRow("100000000000002")});
    ASSERT_TRUE(m_screen->list()->locate("SerialNumber", "100000000000002"));
    BoxRecorder boxes(mrYes);
    enqueueOk();
    enqueueRows({DeviceRow("100000000000001")});
    control<QPushButton>(m_screen.get(), "btnDelete")->click();
    EXPECT_EQ(methods(), QStringList({"get_all_register_device", "delete_device", "get_all_register_device"}));
    // The delete body carries the serial and nothing else.
    EXPECT_EQ(body(1), QJsonObject({{"serial", "100000000000002"}}));
    EXPECT_EQ(boxes.boxes.size(), 1);   // the question only: the list shows the outcome
    // The reload answer has one row, so the deleted meter is gone from the grid.
    EXPECT_EQ(m_screen->list()->grd()->rowCount(), 1);
}
