// The device type and deployment dialogs against the scripted server: what they open with, what
// they send (keys, order, JSON types), the unit choice, and that a refusal keeps them open.
#include "DateProc.h"
#include "RegisterDeviceLogic.h"
#include "RegistryFixture.h"
#include "SolarDateEdit.h"
#include "untDeviceType.h"
#include "untOrganisationSelect.h"
#include "untSetTransferDevice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace {

// The serial put on the dialog and expected back in its label and body.
const QString Serial = QStringLiteral("140300000000777");

// A fully filled record with a distinct value in every field, so each box and each sent key can be
// traced back to its source. DeteEng holds a solar date, which is expected to be sent converted:
// 1402/11/20 becomes 2024/02/09.
TransferDeviceInfo Deployed()
{
    TransferDeviceInfo info;
    info.Serial = Serial;
    info.DeteEng = QStringLiteral("1402/11/20");
    info.OrganID = QStringLiteral("{UNIT-7}");
    info.OrganName = QStringLiteral("ناحیه هفت");
    info.FileNumber = QStringLiteral("F-777");
    info.ConnectionType = 2;
    info.CustomerName = QStringLiteral("مشترک هفت");
    info.CustomerPhone = QStringLiteral("021-777");
    info.CustomerAddress = QStringLiteral("کوچه هفتم");
    info.SimCard = QStringLiteral("SIM-777");
    info.Description = QStringLiteral("شرح");
    info.Latitude = QStringLiteral("35.777");
    info.Longitude = QStringLiteral("51.777");
    info.ContractNo = QStringLiteral("C-777");
    info.PartNo = QStringLiteral("7/7");
    info.Company = QStringLiteral("شرکت هفت");
    info.Mobile = QStringLiteral("09127777777");
    info.PrivateCode = QStringLiteral("P7");
    info.NationalNo = QStringLiteral("0077777777");
    return info;
}

}  // namespace

// Tests build their own dialogs through openTransfer. The m_clock member fixes today for each of
// them.
class TransferDialogs : public RegistryFixture {
protected:
    void openTransfer(const TransferDeviceInfo& info)
    {
        // Replacing m_transfer destroys any dialog opened earlier in the same test.
        m_transfer = std::make_unique<TfrmSetTransferDevice>();
        // The fields are set before show(), and the tests expect the boxes to be filled from
        // fInputData once the dialog is shown.
        m_transfer->fSerialNumber = Serial;
        m_transfer->fInputData = info;
        m_transfer->show();
    }
    template <class W>
    W* get(const char* name) const { return control<W>(m_transfer.get(), name); }

    // 1403/05/17.
    ScopedSeam<QDateTime()> m_clock{DateProc::ClockSeam(), DateProc::FixedClock(QDateTime(QDate(2024, 8, 7), QTime(9, 0)))};
    std::unique_ptr<TfrmSetTransferDevice> m_transfer;
};

TEST_F(TransferDialogs, DeploymentOpensOnTheDeploymentDateOrToday)
{
    const struct {
        const char* listed;
        const char* shown;
    } cases[] = {{"", "1403/05/17"}, {"1402/11/20", "1402/11/20"}};
    for (const auto& c : cases) {
        TransferDeviceInfo info = Deployed();
        info.DeteEng = QString::fromUtf8(c.listed);
        openTransfer(info);
        EXPECT_EQ(get<TSolarDateEdit>("edtFromDate")->text(), QString::fromUtf8(c.shown));
    }
    // Only the last dialog opened is checked. Focus may sit on a child inside the date edit.
    QWidget* focus = m_transfer->focusWidget();
    EXPECT_TRUE(get<QWidget>("edtFromDate")->isAncestorOf(focus));
}

TEST_F(TransferDialogs, DeploymentShowsTheRowAndSendsItBackInOrder)
{
    openTransfer(Deployed());
    EXPECT_EQ(m_transfer->windowTitle(), "استقرار و نصب دستگاه");
    EXPECT_EQ(get<QLabel>("lblSerial")->text(), Serial);
    // Connection type 2 from the record is expected to show as this entry.
    EXPECT_EQ(get<QComboBox>("cmbType")->currentText(), "LoRa");
    EXPECT_EQ(get<QLineEdit>("edtOrganName")->text(), "ناحیه هفت");
    EXPECT_EQ(get<QLineEdit>("edtMobile")->text(), "09127777777");
    EXPECT_EQ(m_transfer->fOrganSelectedID, "{UNIT-7}");

    BoxRecorder boxes(mrOk);
    enqueueOk();
    get<QPushButton>("btnOK")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(method(0), "set_transfer_device");
    // All 18 keys, in the order they go over the wire.
    EXPECT_EQ(keysInOrder(0), QStringList({"serial", "transfer_date_eng", "organization_id", "file_number",
                                           "connection_type", "customer_name", "customer_phone", "customer_address",
                                           "sim_card", "description", "latitude", "longitude", "contract_no",
                                           "part_no", "national_no", "mobile", "private_code", "company"}));
    const QJsonObject sent = body(0);
    EXPECT_EQ(sent["serial"].toString(), Serial);
    EXPECT_EQ(sent["transfer_date_eng"].toString(), "2024/02/09");   // 1402/11/20
    EXPECT_EQ(sent["organization_id"].toString(), "{UNIT-7}");
    // The connection type is sent as a JSON number, not as text.
    EXPECT_EQ(sent["connection_type"], QJsonValue(2));
    EXPECT_EQ(sent["mobile"].toString(), "09127777777");
    EXPECT_EQ(sent["national_no"].toString(), "0077777777");
    EXPECT_EQ(sent["customer_address"].toString(), "کوچه هفتم");
    EXPECT_EQ(sent["company"].toString(), "شرکت هفت");
    EXPECT_EQ(Texts(boxes), QStringList({"اطلاع: عملیات با موفقیت انجام شد"}));
    EXPECT_EQ(m_transfer->result(), QDialog::Accepted);
}

TEST_F(TransferDialogs, BoxesKeepTheirLimits)
{
    openTransfer(TransferDeviceInfo{});
    const struct {
        const char* name;
        int limit;
        bool digitsOnly;
    } boxes[] = {
        {"edtFileNumber", 15, false}, {"edtLongitude", 12, false},     {"edtLatitude", 12, false},
        {"edtSim", 15, false},        {"edtCustommerName", 200, false}, {"edtCustommerPhon", 50, false},
        {"edtDescription", 300, false}, {"edtContractNo", 50, false},  {"edtPartNo", 10, false},
        {"edtCompany", 200, false},   {"edtNationalNo", 10, true},      {"edtMobile", 12, true},
        {"edtPrivateCode", 10, false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        QLineEdit* box = get<QLineEdit>(b.name);
        EXPECT_EQ(box->maxLength(), b.limit);
        box->clear();
        // Every limit is above five characters, so only digits-only boxes change the text, keeping
        // "123".
        QTest::keyClicks(box, "12a-3");
        EXPECT_EQ(box->text(), b.digitsOnly ? "123" : "12a-3");
    }
}

// The row may hold more than a box takes when typed (the owner-data dialog and the server allow
// longer texts), and a connection type the dialog has no name for: saving without touching them
// sends them back as they were, not cut or turned into GSM.
TEST_F(TransferDialogs, StoredValuesBeyondTheBoxesGoBackWhole)
{
    TransferDeviceInfo info = Deployed();
    // 16 characters, beyond the mobile box's limit of 12. The part number is 14 characters, beyond
    // the limit of 10.
    info.Mobile = QStringLiteral("0912777777712345");
    info.PartNo = QStringLiteral("12/34/56/78/90");
    info.ConnectionType = 4;
    openTransfer(info);
    // Type 4 has no entry in the combo box, so nothing is selected.
    EXPECT_EQ(get<QComboBox>("cmbType")->currentIndex(), -1);
    EXPECT_EQ(get<QLineEdit>("edtMobile")->text(), "0912777777712345");

    BoxRecorder boxes(mrOk);
    enqueueOk();
    get<QPushButton>("btnOK")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(body(0)["mobile"].toString(), "0912777777712345");
    EXPECT_EQ(body(0)["part_no"].toString(), "12/34/56/78/90");
    EXPECT_EQ(body(0)["connection_type"], QJsonValue(4));

    // Choosing a type sends the choice.
    openTransfer(info);
    // Index 1 is expected to be sent as the value 1.
    get<QComboBox>("cmbType")->setCurrentIndex(1);
    enqueueOk();
    get<QPushButton>("btnOK")->click();
    // The server is not cleared between the two dialogs, so this body is request 1.
    ASSERT_EQ(requestCount(), 2);
    EXPECT_EQ(body(1)["connection_type"], QJsonValue(1));
}

TEST_F(TransferDialogs, CancelledUnitIsSentEmpty)
{
    openTransfer(Deployed());
    {
        // The seam replaces the unit picker only within this block and returns a chosen unit.
        ScopedSeam picker(OrganisationSelectorSeam(), [](QWidget*) {
            return OrganisationChoice{QStringLiteral("{UNIT-9}"), QStringLiteral("0109"), QStringLiteral("ناحیه نه")};
        });
        get<QToolButton>("btnOrgan")->click();
    }
    EXPECT_EQ(m_transfer->fOrganSelectedID, "{UNIT-9}");
    EXPECT_EQ(get<QLineEdit>("edtOrganName")->text(), "ناحیه نه");
    {
        // An empty choice clears the unit name, and the earlier {UNIT-9} is not kept for sending.
        ScopedSeam picker(OrganisationSelectorSeam(), [](QWidget*) { return OrganisationChoice{}; });
        get<QToolButton>("btnOrgan")->click();
    }
    EXPECT_TRUE(get<QLineEdit>("edtOrganName")->text().isEmpty());
    BoxRecorder boxes(mrOk);
    enqueueRefusal("واحد بهره بردار انتخاب نشده است");
    get<QPushButton>("btnOK")->click();
    ASSERT_EQ(requestCount(), 1);
    // Sent as an empty string, not left out and not the earlier unit.
    EXPECT_EQ(body(0)["organization_id"], QJsonValue(QString()));
    // Refused: the box says why and the dialog keeps what was typed.
    EXPECT_EQ(Texts(boxes), QStringList({"خطا: واحد بهره بردار انتخاب نشده است"}));
    EXPECT_NE(m_transfer->result(), QDialog::Accepted);
    EXPECT_EQ(get<QLineEdit>("edtMobile")->text(), "09127777777");
}

TEST_F(TransferDialogs, DateIsTheOnlyCheck)
{
    const struct {
        const char* date;
        const char* message;
    } cases[] = {{"", "خطا: تاریخ وارد نشده است"}, {"1403/13/40", "خطا: تاریخ وارد شده معتبر نیست"}};
    for (const auto& c : cases) {
        openTransfer(TransferDeviceInfo{});
        get<TSolarDateEdit>("edtFromDate")->setText(QString::fromUtf8(c.date));
        BoxRecorder boxes(mrOk);
        get<QPushButton>("btnOK")->click();
        EXPECT_EQ(Texts(boxes), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(requestCount(), 0);
    }
    // Everything else may be empty: a bare record with today's date is sent as it is.
    openTransfer(TransferDeviceInfo{});
    BoxRecorder boxes(mrOk);
    enqueueOk();
    get<QPushButton>("btnOK")->click();
    ASSERT_EQ(requestCount(), 1);
    // With the date left untouched, the fixed today is sent in Gregorian form.
    EXPECT_EQ(body(0)["transfer_date_eng"].toString(), "2024/08/07");
    // An empty record sends connection type 0 as a number and empty texts as empty strings.
    EXPECT_EQ(body(0)["connection_type"], QJsonValue(0));
    EXPECT_EQ(body(0)["customer_name"], QJsonValue(QString()));
}

TEST_F(TransferDialogs, DeviceTypeOpensOnTheMetersTypeAndSendsTheChoice)
{
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        m_server.clear();
        // A fresh dialog on the stack for each pass, destroyed when the pass ends.
        TfrmDeviceType dialog;
        dialog.fSerialNumber = Serial;
        dialog.fIsAutoValveSetting = automatic;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "ویرایش اطلاعات مالک کنتور");
        EXPECT_EQ(control<QLabel>(&dialog, "lblSerial")->text(), Serial);
        EXPECT_EQ(control<QRadioButton>(&dialog, "rdoAutoValve")->isChecked(), automatic);
        EXPECT_EQ(control<QRadioButton>(&dialog, "rdoNoAutoValve")->isChecked(), !automatic);

        // Turned over, refused once (stays open), then accepted.
        control<QRadioButton>(&dialog, automatic ? "rdoNoAutoValve" : "rdoAutoValve")->click();
        BoxRecorder boxes(mrOk);
        // The first OK is refused and the dialog stays open; the second OK is accepted. Both
        // requests are sent, and the second one is checked.
        enqueueRefusal("دستگاه یافت نشد");
        enqueueOk();
        control<QPushButton>(&dialog, "btnOK")->click();
        EXPECT_TRUE(dialog.isVisible());
        control<QPushButton>(&dialog, "btnOK")->click();
        ASSERT_EQ(requestCount(), 2);
        EXPECT_EQ(method(1), "set_device_type");
        EXPECT_EQ(keysInOrder(1), QStringList({"serial", "is_auto_valve_setting"}));
        EXPECT_EQ(body(1)["is_auto_valve_setting"], QJsonValue(!automatic));
        EXPECT_EQ(Texts(boxes), QStringList({"خطا: دستگاه یافت نشد", "اطلاع: عملیات با موفقیت انجام شد"}));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}
