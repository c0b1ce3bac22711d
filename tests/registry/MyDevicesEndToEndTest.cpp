// A meter deployed to a sub-unit shows up in its operator's "دستگاه های من", and the owner's data
// edited there comes back from the reference server (with its demo data) on the reload.
#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "RegistryScreens.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "untDm.h"
#include "untEditContractNo.h"
#include "untGlobals.h"
#include "untMyDeviceList.h"
#include "untOrganisationSelect.h"

#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A demo meter that was registered but never deployed.
const QString kSerial = QStringLiteral("140312000000157");

struct Unit {
    QString id;
    QString name;
};

// The unit with `code`, read through the gateway as the logged-in user sees the tree.
Unit FindUnit(const QString& code)
{
    bool aResult = false;
    QString aMessage;
    const std::optional<QJsonArray> rows = Dm->CallGetMethod(Method::get_all_organisation, aResult, aMessage);
    if (rows)
        for (const QJsonValue& row : *rows)
            if (row["Code"].toString() == code)
                return {row["ID"].toString(), row["OrganName"].toString()};
    return {};
}

// The screen as the main window makes it, after its first load.
std::unique_ptr<TfrmMyDeviceList> OpenMyDevices()
{
    std::unique_ptr<TfrmMyDeviceList> screen(
        qobject_cast<TfrmMyDeviceList*>(CreateScreen(QStringLiteral("TfrmMyDeviceList"), nullptr)));
    if (!screen)
        return screen;
    screen->resize(1300, 640);
    screen->show();
    EXPECT_TRUE(WaitForFirstLoad(screen.get()));
    return screen;
}

QStringList Serials(TfrmMyDeviceList& screen)
{
    QStringList serials;
    for (int r = 0; r < screen.grd()->rowCount(); ++r)
        serials << screen.grd()->cellText(r, 0);
    return serials;
}

}  // namespace

TEST(MyDevicesEndToEnd, AnOperatorSeesADeployedMeterAndCorrectsItsOwner)
{
    LiveGateway live;
    QString why;
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    ScopedScreenRegistry registry;
    RegisterRegistryScreens();

    // --- the administrator deploys the meter to a sub-unit of operator02's unit ----------------
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));
    const Unit unit = FindUnit("010202");
    ASSERT_FALSE(unit.id.isEmpty());
    const QString today = DateProc::TodaySolar();
    {
        bool aResult = false;
        QString aMessage;
        Dm->CallPostMethodWithOutResult(Method::set_transfer_device, aResult, aMessage,
                                        JsonBody()
                                            .add("serial", kSerial)
                                            .add("transfer_date_eng", DateProc::SolarTextToGregorianText(today))
                                            .add("organization_id", unit.id)
                                            .add("file_number", "1403777001")
                                            .add("connection_type", 1)
                                            .add("customer_name", "مریم کاظمی")
                                            .add("customer_phone", "02188001122")
                                            .add("customer_address", "تهران، خیابان آزادی، پلاک 12")
                                            .add("sim_card", "899800000000157")
                                            .add("description", "")
                                            .add("latitude", "35.70011")
                                            .add("longitude", "51.40022")
                                            .add("contract_no", "48000157")
                                            .add("part_no", "12/3")
                                            .add("national_no", "0012345678")
                                            .add("mobile", "09120000157")
                                            .add("private_code", "P157")
                                            .add("company", ""));
        ASSERT_TRUE(aResult) << aMessage.toStdString();
    }
    {
        // Without a choice the administrator's own unit holds every unit's meters; another
        // unit chosen leaves this one out.
        std::unique_ptr<TfrmMyDeviceList> screen = OpenMyDevices();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(control<QWidget>(screen.get(), "pnlAdmin")->isVisible());
        EXPECT_TRUE(Serials(*screen).contains(kSerial));
        const Unit other = FindUnit("0103");
        ScopedSeam<OrganisationChoice(QWidget*)> pick(OrganisationSelectorSeam(), [&](QWidget*) {
            return OrganisationChoice{other.id, "0103", other.name};
        });
        control<QToolButton>(screen.get(), "btnReception")->click();
        EXPECT_FALSE(Serials(*screen).isEmpty());
        EXPECT_FALSE(Serials(*screen).contains(kSerial));
    }

    // --- operator02 finds it, among the meters deployed today too -----------------------------
    ASSERT_TRUE(LogInAs("operator02", "nemora02"));
    ASSERT_FALSE(CurrentUser.IsAdmin);
    std::unique_ptr<TfrmMyDeviceList> screen = OpenMyDevices();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(control<QWidget>(screen.get(), "pnlAdmin")->isVisible());
    ListScreen* list = screen->list();
    ASSERT_TRUE(list->locate("SerialNumber", kSerial));
    EXPECT_EQ(list->currentText("OrganName"), unit.name);
    EXPECT_EQ(list->currentText("TransferDate"), today);
    EXPECT_EQ(list->currentText("FileNumber"), "1403777001");
    EXPECT_EQ(list->currentText("ContractNo"), "48000157");
    EXPECT_TRUE(list->currentRow().boolean("Transferred"));

    control<QRadioButton>(screen.get(), "rbToDay")->click();
    ASSERT_TRUE(Serials(*screen).contains(kSerial));
    for (int r = 0; r < list->ds().count(); ++r)
        EXPECT_EQ(list->ds().row(r).text("TransferDate"), today) << r;
    control<QRadioButton>(screen.get(), "rbToAll")->click();
    const int all = list->ds().count();
    EXPECT_GT(all, 1);

    // --- the owner's data through the dialog --------------------------------------------------
    ASSERT_TRUE(list->locate("SerialNumber", kSerial));
    list->First();   // start elsewhere: the reload must find the meter again by itself
    ASSERT_TRUE(list->locate("SerialNumber", kSerial));
    QString opened;
    BoxRecorder boxes(mrOk);
    ModalAnswerer<TfrmEditContractNo> edit([&](TfrmEditContractNo* dialog) {
        auto box = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name); };
        opened = box("edtContractNo")->text();
        box("edtContractNo")->setText("قرارداد-157");
        box("edtCompany")->setText("شرکت آب منطقه");
        box("edtPartNo")->setText("قطعه 9");
        box("edtMobile")->setText("09351112233");
        box("edtTell")->setText("02144556677");
        box("edtAddress")->setText("کرج، بلوار جمهوری");
        box("edtPrivateCode")->clear();
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    control<QPushButton>(screen.get(), "btnContract")->click();
    ASSERT_TRUE(edit.done());
    EXPECT_EQ(opened, "48000157");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).text, "عملیات با موفقیت انجام شد");

    // The reload shows what the server now holds, on the same meter.
    EXPECT_EQ(list->currentText("SerialNumber"), kSerial);
    EXPECT_EQ(list->ds().count(), all);
    EXPECT_EQ(list->currentText("ContractNo"), "قرارداد-157");
    EXPECT_EQ(list->currentText("Company"), "شرکت آب منطقه");
    EXPECT_EQ(list->currentText("PartNo"), "قطعه 9");
    EXPECT_EQ(list->currentText("Mobile"), "09351112233");
    EXPECT_EQ(list->currentText("Tell"), "02144556677");
    EXPECT_EQ(list->currentText("Address"), "کرج، بلوار جمهوری");
    EXPECT_EQ(list->currentText("PrivateCode"), "");
    EXPECT_EQ(list->currentText("NationalNo"), "0012345678");   // untouched boxes go back as they were

    // A screen opened afresh reads the same.
    screen.reset();
    screen = OpenMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->list()->locate("SerialNumber", kSerial));
    EXPECT_EQ(screen->list()->currentText("ContractNo"), "قرارداد-157");

    screen.reset();
    EXPECT_TRUE(live.server().stop(why)) << why.toStdString();
    CurrentUser = TCurrentUser{};
}
