// Every registered screen and every dialog is made once: a declaration that contradicts itself
// (a field named twice, a gap in the columns, a reader or tree naming a field the table lacks)
// fails here rather than in front of an operator. Each is made and destroyed before its first
// load, so no server is needed.
#include "ListGrid.h"
#include "MetersScreens.h"
#include "OrganisationsScreens.h"
#include "RegistryScreens.h"
#include "RetrievalScreens.h"
#include "ScreenRegistry.h"
#include "SettingsScreens.h"
#include "untAddUser.h"
#include "untAllUsers.h"
#include "untAutoValveSetting.h"
#include "untDeviceSelected.h"
#include "untDeviceSettingHistory.h"
#include "untDeviceType.h"
#include "untEditContractNo.h"
#include "untEditUser.h"
#include "untErrorInfo.h"
#include "untNewContorSetting.h"
#include "untNewDevice.h"
#include "untOrganisation.h"
#include "untOrganisationEdit.h"
#include "untOrganisationMove.h"
#include "untOrganisationSelect.h"
#include "untSetTransferDevice.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

TEST(Screens, EveryScreenAndDialogCanBeMade)
{
    ScopedScreenRegistry registry;
    RegisterMetersScreens();
    RegisterRetrievalScreens();
    RegisterOrganisationsScreens();
    RegisterSettingsScreens();
    RegisterRegistryScreens();
    const QStringList screens = RegisteredScreenClasses();
    for (const char* expected :
         {"TfrmBase", "TfrmContorSetting", "TfrmContorStatus", "TfrmGetReport", "TfrmDashboardReport", "TfrmRegister",
          "TfrmMyDeviceList", "TfrmAllRegisterDevice"})
        EXPECT_TRUE(screens.contains(QString::fromLatin1(expected))) << expected;

    std::vector<std::pair<QString, std::function<QWidget*()>>> makers;
    for (const QString& name : screens)
        makers.emplace_back(name, [name] { return CreateScreen(name, nullptr); });
    const std::vector<std::pair<QString, std::function<QWidget*()>>> dialogs = {
        {"TfrmDeviceSelected", [] { return new TfrmDeviceSelected; }},
        {"TfrmErrorInfo", [] { return new TfrmErrorInfo; }},
        {"TfrmOrganisation", [] { return new TfrmOrganisation; }},
        {"TfrmOrganisationSelect", [] { return new TfrmOrganisationSelect; }},
        {"TfrmOrganisationEdit", [] { return new TfrmOrganisationEdit; }},
        {"TfrmOrganisationMove", [] { return new TfrmOrganisationMove; }},
        {"TfrmAllUsers", [] { return new TfrmAllUsers; }},
        {"TfrmAddUser", [] { return new TfrmAddUser; }},
        {"TfrmEditUser", [] { return new TfrmEditUser; }},
        {"TfrmNewContorSetting", [] { return new TfrmNewContorSetting; }},
        {"TfrmAutoValveSetting", [] { return new TfrmAutoValveSetting; }},
        {"TfrmDeviceSettingHistory", [] { return new TfrmDeviceSettingHistory; }},
        {"TfrmEditContractNo", [] { return new TfrmEditContractNo; }},
        {"TfrmNewDevice", [] { return new TfrmNewDevice; }},
        {"TfrmDeviceType", [] { return new TfrmDeviceType; }},
        {"TfrmSetTransferDevice", [] { return new TfrmSetTransferDevice; }},
    };
    makers.insert(makers.end(), dialogs.begin(), dialogs.end());
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> window;
        ASSERT_NO_THROW(window.reset(make()));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
        // A list window's grid shows its declared columns, each with a title.
        for (const ListGrid* grid : window->findChildren<ListGrid*>()) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                EXPECT_FALSE(grid->model()->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty())
                    << "column " << c;
        }
        // Nothing is larger than the smallest screen the program is used on.
        const QSize hint = window->sizeHint().expandedTo(window->size());
        EXPECT_LE(hint.width(), 1366);
        EXPECT_LE(hint.height(), 768);
    }
}
