// An administrator's path through the registered devices screen against the reference server
// with its demo data: a run of three new meters with their default settings, seen in the current
// year's list; one deactivated and activated again; one deployed to a sub-unit with its
// subscriber's data, which that unit's list of meters then holds; another one deleted.
#include "DateProc.h"
#include "ListScreen.h"
#include "OrganisationTree.h"
#include "RegistryScreens.h"
#include "ScopeGuard.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "untAllRegisterDevice.h"
#include "untDm.h"
#include "untNewDevice.h"
#include "untOrganisationSelect.h"
#include "untSetTransferDevice.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QStringList RunSerials{"990000000000101", "990000000000102", "990000000000103"};

// A server method's outcome through the gateway.
bool Call(const QString& method, const JsonBody& body, QString* message = nullptr, QJsonArray* rows = nullptr)
{
    bool aResult = false;
    QString aMessage;
    const std::optional<QJsonArray> data = Dm->CallPostMethod(method, aResult, aMessage, body);
    if (message)
        *message = aMessage;
    if (rows && data)
        *rows = *data;
    return aResult;
}

}  // namespace

TEST(RegistryEndToEnd, AnAdministratorRegistersDeploysAndDeletesMeters)
{
    LiveGateway live;
    QString why;
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));
    ASSERT_TRUE(CurrentUser.IsAdmin);

    ScopedScreenRegistry registry;
    RegisterRegistryScreens();
    BoxRecorder boxes(mrYes);
    std::unique_ptr<QWidget> made(CreateScreen(QStringLiteral("TfrmAllRegisterDevice"), nullptr));
    auto* screen = qobject_cast<TfrmAllRegisterDevice*>(made.get());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(WaitForFirstLoad(screen));
    ListScreen* list = screen->list();
    auto listed = [list](const QString& serial) { return list->locate(QStringLiteral("SerialNumber"), serial); };

    // --- a run of three with the default setting -------------------------------------------
    bool ran = false;
    ModalAnswerer<TfrmNewDevice> add([&](TfrmNewDevice* dialog) {
        dialog->findChild<QRadioButton*>("rbSerri")->click();
        dialog->findChild<QLineEdit*>("edtFromSerial")->setText(RunSerials.first());
        dialog->findChild<QLineEdit*>("edtToSerial")->setText(RunSerials.last());
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("chkSetDefultSetting")->isChecked());
        dialog->findChild<QPushButton*>("btnOK")->click();
        ran = true;
    });
    screen->findChild<QPushButton*>("btnAdd")->click();
    ASSERT_TRUE(ran);
    for (const QString& serial : RunSerials) {
        SCOPED_TRACE(serial.toStdString());
        // In this year's list, produced today, active, not deployed.
        ASSERT_TRUE(listed(serial));
        EXPECT_EQ(list->currentText("CreateDate"), DateProc::TodaySolar());
        EXPECT_TRUE(list->currentRow().boolean(QStringLiteral("Activated")));
        EXPECT_FALSE(list->currentRow().boolean(QStringLiteral("Transferred")));
        // The default setting is there already: a second one is refused.
        QString message;
        EXPECT_FALSE(Call(Method::set_defult_device_setting, JsonBody().add("serial", serial), &message));
        EXPECT_FALSE(message.isEmpty());
    }

    // --- deactivated, then activated again -------------------------------------------------
    ASSERT_TRUE(listed(RunSerials[0]));
    screen->findChild<QPushButton*>("btnDeActive")->click();
    EXPECT_EQ(list->currentText("SerialNumber"), RunSerials[0]);
    EXPECT_FALSE(list->currentRow().boolean(QStringLiteral("Activated")));
    EXPECT_FALSE(screen->findChild<QPushButton*>("btnActive")->isHidden());
    screen->findChild<QPushButton*>("btnActive")->click();
    EXPECT_EQ(list->currentText("SerialNumber"), RunSerials[0]);
    EXPECT_TRUE(list->currentRow().boolean(QStringLiteral("Activated")));

    // --- deployed to "ناحیه مرکزی" (010201) with the subscriber's data ---------------------
    QString unitID;
    bool deployed = false;
    ModalAnswerer<TfrmSetTransferDevice> transfer([&](TfrmSetTransferDevice* dialog) {
        ModalAnswerer<TfrmOrganisationSelect> pick([](TfrmOrganisationSelect* picker) {
            ScopeGuard close([picker] {
                if (picker->isVisible())
                    picker->reject();   // only when no unit was chosen
            });
            ASSERT_TRUE(WaitForFirstLoad(picker));
            picker->findChild<QCheckBox*>("chkShowSub")->click();   // every level open
            ASSERT_TRUE(picker->tree()->list()->locate(QStringLiteral("OrganCode"), QStringLiteral("010201")));
            picker->btnChooseClick();
        });
        dialog->findChild<QToolButton*>("btnOrgan")->click();
        unitID = dialog->fOrganSelectedID;
        dialog->findChild<QLineEdit*>("edtCustommerName")->setText(QStringLiteral("مشترک آزمایشی"));
        dialog->findChild<QLineEdit*>("edtFileNumber")->setText(QStringLiteral("F-990101"));
        dialog->findChild<QLineEdit*>("edtContractNo")->setText(QStringLiteral("C-990101"));
        dialog->findChild<QLineEdit*>("edtMobile")->setText(QStringLiteral("09121112233"));
        dialog->findChild<QPushButton*>("btnOK")->click();
        deployed = dialog->result() == QDialog::Accepted;
        if (!deployed)
            dialog->reject();
    });
    screen->findChild<QPushButton*>("btnTransfer")->click();
    ASSERT_TRUE(deployed) << (boxes.boxes.isEmpty() ? std::string() : boxes.boxes.last().text.toStdString());
    ASSERT_FALSE(unitID.isEmpty());
    EXPECT_EQ(list->currentText("SerialNumber"), RunSerials[0]);
    EXPECT_TRUE(list->currentRow().boolean(QStringLiteral("Transferred")));
    EXPECT_EQ(list->currentText("TransferDate"), DateProc::TodaySolar());
    EXPECT_EQ(list->currentText("OrganName"), QStringLiteral("ناحیه مرکزی"));
    EXPECT_EQ(list->currentText("CustomerName"), QStringLiteral("مشترک آزمایشی"));
    EXPECT_EQ(list->currentText("Mobile"), QStringLiteral("09121112233"));
    // The unit's own list of meters holds it now.
    QJsonArray mine;
    ASSERT_TRUE(Call(Method::get_all_my_device_list,
                     JsonBody().add("organ_id", unitID).add("from_date", "").add("to_Date", ""), nullptr, &mine));
    bool inUnit = false;
    for (const QJsonValue& row : mine)
        inUnit = inUnit || row.toObject().value("SerialNumber").toString() == RunSerials[0];
    EXPECT_TRUE(inUnit);

    // --- another one deleted ---------------------------------------------------------------
    ASSERT_TRUE(listed(RunSerials[1]));
    screen->findChild<QPushButton*>("btnDelete")->click();
    EXPECT_FALSE(listed(RunSerials[1]));
    EXPECT_TRUE(listed(RunSerials[0]));
    EXPECT_TRUE(listed(RunSerials[2]));

    QStringList texts;
    for (const MessageBoxRequest& box : boxes.boxes)
        texts << box.text;
    EXPECT_EQ(texts.count(QStringLiteral("عملیات با موفقیت انجام شد")), 3);   // two activation changes, one deployment
    EXPECT_FALSE(texts.contains(QStringLiteral("خطا")));
}
