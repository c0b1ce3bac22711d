// The new meters dialog against the scripted server: its checks in their order, the single
// registration and the serial run (order, padding, counters, the pace without holding up the
// program, the stop button, the question before a large run), and that the default setting
// follows only a registration the server accepted.
#include "DateProc.h"
#include "RegistryFixture.h"
#include "SolarDateEdit.h"
#include "untNewDevice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

// Each test gets a fresh, shown dialog on top of the scripted-server fixture. m_clock is a member,
// so it is in place before SetUp builds the dialog, and the dialog opens on the fixed date.
class NewDevice : public RegistryFixture {
protected:
    void SetUp() override
    {
        // The base goes first so the scripted server and gateway exist before the dialog is built.
        RegistryFixture::SetUp();
        m_dialog = std::make_unique<TfrmNewDevice>();
        m_dialog->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base TearDown runs, so nothing of it outlives the
        // fixture's own teardown.
        m_dialog.reset();
        RegistryFixture::TearDown();
    }
    // Finds a child control of the dialog by its object name.
    template <class W>
    W* get(const char* name) const { return control<W>(m_dialog.get(), name); }
    QString label(const char* name) const { return get<QLabel>(name)->text(); }
    // Always in the order total, saved, remaining, which is how the expected lists below are
    // written.
    QStringList counters() const { return {label("lblAll"), label("lblSaved"), label("lblRemaned")}; }
    void single(const QString& serial)
    {
        // The mode is clicked before the text is set because switching modes empties the other
        // mode's boxes; text typed first would be lost.
        get<QRadioButton>("rbOne")->click();
        get<QLineEdit>("edtSerial")->setText(serial);
    }
    void run(const QString& from, const QString& to)
    {
        // Same order as single(): mode first, then the two ends of the run.
        get<QRadioButton>("rbSerri")->click();
        get<QLineEdit>("edtFromSerial")->setText(from);
        get<QLineEdit>("edtToSerial")->setText(to);
    }
    void ok() { get<QPushButton>("btnOK")->click(); }
    // Polls running() for up to 10 seconds and returns false on timeout, so callers can ASSERT on
    // it.
    bool waitUntilIdle() { return QTest::qWaitFor([this] { return !m_dialog->running(); }, 10000); }
    QStringList registeredSerials() const
    {
        // Only registration requests are collected, in the order they were sent; default-setting
        // requests are skipped. A refused registration still counts because it did reach the
        // server.
        QStringList serials;
        for (int i = 0; i < requestCount(); ++i)
            if (method(i) == "set_new_device")
                serials << body(i)["serial"].toString();
        return serials;
    }

    // Tuesday 1403/05/16.
    ScopedSeam<QDateTime()> m_clock{DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(QDate(2024, 8, 6), QTime(9, 0)))};
    // Declared after m_clock, so it is destroyed before the clock seam goes away.
    std::unique_ptr<TfrmNewDevice> m_dialog;
};

TEST_F(NewDevice, OpensOnTodayInTheSingleMode)
{
    EXPECT_EQ(m_dialog->windowTitle(), "معرفی دستگاه جدید");
    // Matches the fixed clock: 2024-08-06 is 1403/05/16.
    EXPECT_EQ(get<TSolarDateEdit>("edtFromDate")->text(), "1403/05/16");
    EXPECT_TRUE(get<QRadioButton>("rbOne")->isChecked());
    EXPECT_TRUE(get<QWidget>("pnlOne")->isEnabled());
    EXPECT_FALSE(get<QWidget>("pnlSerri")->isEnabled());
    EXPECT_EQ(m_dialog->focusWidget(), get<QLineEdit>("edtSerial"));
    EXPECT_TRUE(get<QCheckBox>("chkIsAutoValveSetting")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkSetDefultSetting")->isChecked());
    // No run has happened yet, so all three counters start at zero.
    EXPECT_EQ(counters(), QStringList({"0", "0", "0"}));

    // Each mode empties the other's boxes and takes the focus.
    get<QLineEdit>("edtSerial")->setText("123456789012345");
    get<QRadioButton>("rbSerri")->click();
    EXPECT_TRUE(get<QLineEdit>("edtSerial")->text().isEmpty());
    EXPECT_FALSE(get<QWidget>("pnlOne")->isEnabled());
    EXPECT_TRUE(get<QWidget>("pnlSerri")->isEnabled());
    EXPECT_EQ(m_dialog->focusWidget(), get<QLineEdit>("edtFromSerial"));
    get<QLineEdit>("edtFromSerial")->setText("1");
    get<QRadioButton>("rbOne")->click();
    EXPECT_TRUE(get<QLineEdit>("edtFromSerial")->text().isEmpty());
}

TEST_F(NewDevice, ChecksInTheirOrder)
{
    // Each row passes every check before the one it targets, so exactly one message is expected.
    // Example: row three has a valid date and a 14-character serial, so only the serial length
    // check fails. Row two's date is one day after the fixed today.
    const struct {
        const char* date;
        bool run;
        const char* first;   // the single serial, or the run's first
        const char* last;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", false, "123456789012345", "", "تاریخ وارد شده معتبر نیست", "edtFromDate"},
        {"1403/05/17", false, "123456789012345", "", "تاریخ تولید دستگاه قبل از موعد امکان پذیر نیست", "edtFromDate"},
        {"1403/05/16", false, "12345678901234", "", "شماره سریال وارد شده معتبر نیست", "edtSerial"},
        {"1403/05/16", true, "000000000000000", "000000000000009", "امکان شمارش داده های سری وجود ندارد", "edtFromSerial"},
        {"1403/05/16", true, "", "000000000000009", "امکان شمارش داده های سری وجود ندارد", "edtFromSerial"},
        {"1403/05/16", true, "000000000000001", "", "امکان شمارش داده های سری وجود ندارد", "edtToSerial"},
        {"1403/05/16", true, "00000000000001", "000000000000009", "شماره سریال وارد شده معتبر نیست", "edtFromSerial"},
        {"1403/05/16", true, "000000000000001", "9", "شماره سریال وارد شده معتبر نیست", "edtToSerial"},
        {"1403/05/16", true, "000000000000009", "000000000000009", "شماره سریال اولیه میبایست کوچکتر از سریال ثانویه باشد", "edtToSerial"},
        {"1403/05/16", true, "000000000000009", "000000000000002", "شماره سریال اولیه میبایست کوچکتر از سریال ثانویه باشد", "edtToSerial"},
    };
    for (const auto& c : cases) {
        // Several rows share a message, so the first serial is added to tell them apart.
        SCOPED_TRACE(std::string(c.message) + " / " + c.first);
        // A new recorder for each case means Texts() only sees this case's box.
        BoxRecorder boxes(mrOk);
        if (c.run)
            run(QString::fromUtf8(c.first), QString::fromUtf8(c.last));
        else
            single(QString::fromUtf8(c.first));
        get<TSolarDateEdit>("edtFromDate")->setText(QString::fromUtf8(c.date));
        ok();
        // Exactly one box, formatted as caption plus text by Texts().
        EXPECT_EQ(Texts(boxes), QStringList({QStringLiteral("خطا: ") + QString::fromUtf8(c.message)}));
        QWidget* focus = m_dialog->focusWidget();
        QWidget* expected = get<QWidget>(c.focus);
        // Focus may sit on a child inside the expected control, as with the date edit, so a
        // descendant also passes. On failure the focused widget's name is printed.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus)) << (focus ? focus->objectName().toStdString() : "none");
        // Every check runs before anything is sent.
        EXPECT_EQ(requestCount(), 0);
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

TEST_F(NewDevice, SingleMeterWithTodaysDate)
{
    BoxRecorder boxes(mrOk);
    // Any fifteen characters are accepted, so letters pass too.
    single("ABCDEFGHIJ12345");   // any fifteen characters
    get<QCheckBox>("chkIsAutoValveSetting")->setChecked(false);
    // Two answers are needed: one for the registration, and one for the default setting, since
    // chkSetDefultSetting is left ticked.
    enqueueOk();
    enqueueOk();
    ok();
    EXPECT_EQ(methods(), QStringList({"set_new_device", "set_defult_device_setting"}));
    // keysInOrder parses the raw body, so this checks the order on the wire as well as the key
    // set.
    EXPECT_EQ(keysInOrder(0), QStringList({"serial", "create_date_eng", "is_auto_valve_setting"}));
    EXPECT_EQ(body(0)["serial"].toString(), "ABCDEFGHIJ12345");
    // The fixed clock's date in Gregorian form with slashes.
    EXPECT_EQ(body(0)["create_date_eng"].toString(), "2024/08/06");
    EXPECT_EQ(body(0)["is_auto_valve_setting"], QJsonValue(false));
    // The default-setting request carries nothing but the serial.
    EXPECT_EQ(body(1), QJsonObject({{"serial", "ABCDEFGHIJ12345"}}));
    EXPECT_EQ(Texts(boxes), QStringList({"اطلاع: دستگاه جدید با موفقیت ثبت شد"}));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(NewDevice, DefaultSettingOnlyWhenAskedAndAfterAnAcceptedRegistration)
{
    // Only the cases that send no default setting are listed. Example: "run, unticked" sends two
    // registrations for 500…001 and 500…002 and nothing else. "run, refused" stops after the
    // refused first serial.
    const struct {
        const char* name;
        bool run;
        bool ticked;
        bool refused;
        QStringList methods;
    } cases[] = {
        {"single, unticked", false, false, false, {"set_new_device"}},
        {"single, refused", false, true, true, {"set_new_device"}},
        {"run, unticked", true, false, false, {"set_new_device", "set_new_device"}},
        {"run, refused", true, true, true, {"set_new_device"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is cleared and a new dialog is made for each case, so methods() lists this
        // case's requests alone.
        m_server.clear();
        m_dialog = std::make_unique<TfrmNewDevice>();
        m_dialog->show();
        BoxRecorder boxes(mrOk);
        if (c.run)
            run("500000000000001", "500000000000002");
        else
            single("500000000000001");
        get<QCheckBox>("chkSetDefultSetting")->setChecked(c.ticked);
        if (c.refused)
            enqueueRefusal("دستگاه قبلا ثبت شده است");
        for (int i = 0; i < 4; ++i)
            enqueueOk();
        ok();
        // A run proceeds asynchronously, so the test waits for it to finish before reading
        // requests.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(methods(), c.methods);
        if (c.refused) {
            EXPECT_EQ(Texts(boxes), QStringList({"خطا: دستگاه قبلا ثبت شده است"}));
            // The single mode closes after its error box; a run stays open to show how far it got.
            EXPECT_EQ(m_dialog->result(), c.run ? 0 : int(QDialog::Accepted));
        }
    }
}

TEST_F(NewDevice, RunRegistersEverySerialInOrderPaddedAndCounted)
{
    BoxRecorder boxes(mrOk);
    // 98 to 100 is three serials across a change in digit count, so the padding to 15 characters
    // is checked.
    run("000000000000098", "000000000000100");
    // One registration answer and one default-setting answer per serial.
    for (int i = 0; i < 6; ++i)
        enqueueOk();
    ok();
    // The total is shown as soon as OK is pressed, before any pause.
    EXPECT_EQ(label("lblAll"), "3");
    // The program goes on while the run waits between serials.
    ASSERT_TRUE(QTest::qWaitFor([this] { return label("lblSaved") == "1"; }, 5000));
    EXPECT_TRUE(m_dialog->running());
    EXPECT_EQ(label("lblRemaned"), "2");
    // After one of three serials, the progress bar stands at a third of its maximum.
    EXPECT_EQ(get<QProgressBar>("prgRun")->value(), get<QProgressBar>("prgRun")->maximum() / 3);
    // OK is disabled while the run is in progress, so a second run cannot start.
    EXPECT_FALSE(get<QPushButton>("btnOK")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialog->result() == QDialog::Accepted; }, 10000));
    EXPECT_EQ(methods(), QStringList({"set_new_device", "set_defult_device_setting", "set_new_device",
                                      "set_defult_device_setting", "set_new_device", "set_defult_device_setting"}));
    EXPECT_EQ(registeredSerials(), QStringList({"000000000000098", "000000000000099", "000000000000100"}));
    for (int i = 0; i < requestCount(); ++i) {
        // This covers default-setting bodies as well as registrations.
        EXPECT_EQ(body(i)["serial"].toString().size(), 15);
        if (method(i) == "set_new_device") {
            EXPECT_EQ(body(i)["create_date_eng"].toString(), "2024/08/06");
            EXPECT_EQ(body(i)["is_auto_valve_setting"], QJsonValue(true));
        }
    }
    EXPECT_EQ(counters(), QStringList({"3", "3", "0"}));
    EXPECT_EQ(get<QProgressBar>("prgRun")->value(), get<QProgressBar>("prgRun")->maximum());
    EXPECT_TRUE(boxes.boxes.isEmpty());   // a run that went through says nothing of its own
}

TEST_F(NewDevice, RefusalInTheMiddleStopsTheRun)
{
    BoxRecorder boxes(mrOk);
    run("700000000000001", "700000000000003");
    // The last queued answer is never used: no request follows the refusal.
    enqueueOk();                                   // first serial
    enqueueOk();                                   // its default setting
    enqueueRefusal("دستگاه قبلا ثبت شده است");     // second serial
    enqueueOk();
    ok();
    ASSERT_TRUE(waitUntilIdle());
    // No default setting is sent for the refused serial, and the third serial is never tried.
    EXPECT_EQ(methods(), QStringList({"set_new_device", "set_defult_device_setting", "set_new_device"}));
    EXPECT_EQ(registeredSerials(), QStringList({"700000000000001", "700000000000002"}));
    // The counters read 3, 2, 1 after the refusal on the second serial.
    EXPECT_EQ(counters(), QStringList({"3", "2", "1"}));
    EXPECT_EQ(Texts(boxes), QStringList({"خطا: دستگاه قبلا ثبت شده است"}));
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);
    // The operator may correct the run and go again.
    EXPECT_TRUE(get<QPushButton>("btnOK")->isEnabled());
    EXPECT_TRUE(get<QLineEdit>("edtFromSerial")->isEnabled());
}

TEST_F(NewDevice, StopEndsTheRunAfterTheSerialInHand)
{
    const struct {
        const char* name;
        bool byClosing;   // the cancel button instead of the stop button
    } cases[] = {{"stop button", false}, {"cancel button", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clear();
        m_dialog = std::make_unique<TfrmNewDevice>();
        m_dialog->show();
        BoxRecorder boxes(mrOk);
        run("800000000000001", "800000000000005");
        // Ten answers, enough for all five serials with their default settings, so only the stop
        // can end the run early.
        for (int i = 0; i < 10; ++i)
            enqueueOk();
        ok();
        ASSERT_TRUE(QTest::qWaitFor([this] { return label("lblSaved") == "1"; }, 5000));
        // The second serial is registered and waits its pace: it is finished, then the run ends.
        get<QPushButton>(c.byClosing ? "btnCancel" : "btnStop")->click();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(registeredSerials(), QStringList({"800000000000001", "800000000000002"}));
        // Each of the two registered serials still got its default setting before the run ended.
        EXPECT_EQ(methods().count("set_defult_device_setting"), 2);
        // Five in total, two saved, three never sent.
        EXPECT_EQ(counters(), QStringList({"5", "2", "3"}));
        EXPECT_NE(m_dialog->result(), QDialog::Accepted);
        // Cancel closes the dialog, while the stop button leaves it open.
        EXPECT_EQ(m_dialog->isVisible(), !c.byClosing);
        EXPECT_TRUE(boxes.boxes.isEmpty());
    }
}

TEST_F(NewDevice, LargeRunIsConfirmedFirst)
{
    const struct {
        const char* last;
        // The answer the recorder gives to every box, including the confirmation question.
        int answer;
        bool asked;
        bool sent;
    } cases[] = {
        {"900000000000100", mrNo, false, true},    // 100 serials: no question
        {"900000000000101", mrNo, true, false},    // 101: declined, nothing sent
        {"900000000000101", mrYes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        m_server.clear();
        m_dialog = std::make_unique<TfrmNewDevice>();
        m_dialog->show();
        // The confirmation is answered with this case's mrNo or mrYes.
        BoxRecorder boxes(c.answer);
        run("900000000000001", QString::fromUtf8(c.last));
        // Unticked, so the single refusal below is the only answer a started run needs.
        get<QCheckBox>("chkSetDefultSetting")->setChecked(false);
        // A started run sends exactly one request and stops on this refusal. So a request count of
        // 1 means the run started, and 0 means it was declined.
        enqueueRefusal("بس است");   // ends a run that started at its first serial
        ok();
        ASSERT_TRUE(waitUntilIdle());
        const QStringList texts = Texts(boxes);
        if (c.asked)
            EXPECT_EQ(texts.value(0), "تصديق: تعداد 101 دستگاه بصورت سری ثبت خواهد شد\r\nآیا برای ثبت این تعداد دستگاه اطمینان دارید؟");
        else
            EXPECT_FALSE(texts.value(0).startsWith("تصديق"));
        EXPECT_EQ(requestCount(), c.sent ? 1 : 0);
    }
}
