// The meter picker against the scripted server: its one request, its grid, the choice and the
// clipboard columns.
#include "untDm.h"
#include "untGlobals.h"
#include "ListGrid.h"
#include "Seams.h"
#include "ShownTexts.h"
#include "untDeviceSelected.h"
#include "ListScreen.h"
#include "QtPrinters.h"
#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"

#include <QSignalSpy>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace T = PickerShown;

namespace {

// Builds the JSON array that answers the picker's one request. It holds three meters: the middle
// one inactive with an empty contract number, the first and third in the same organisation.
QByteArray Meters()
{
    QJsonArray rows;
    const struct { const char* serial; const char* file; const char* organ; bool active; const char* contract; } meters[] = {
        {"100000000000001", "F-1", "Unit A", true, "C-1"},
        {"100000000000002", "F-2", "Unit B", false, ""},
        {"100000000000003", "F-3", "Unit A", true, "C-3"},
    };
    for (const auto& m : meters)
        rows.append(QJsonObject{{"SerialNumber", m.serial}, {"SimCard", "0912"}, {"FileNumber", m.file},
                                {"OrganName", m.organ}, {"Activated", m.active}, {"ContractNo", m.contract}});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

}  // namespace

class DeviceSelectedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDm();
        Dm->setBaseAddress(m_server.baseUrl());
        // This ID is sent as organ_id in the request body that the first test compares byte for
        // byte.
        CurrentUser.OrganID = QStringLiteral("{5B1E9C4A-0000-4000-8000-00000000A001}");
    }
    // Points Dm back at ServerBaseAddress, so later tests do not reach this test's scripted
    // server.
    void TearDown() override { Dm->setBaseAddress(ServerBaseAddress); }

    // Waits for the dialog's first load.
    static void waitForLoad(TfrmDeviceSelected& dialog)
    {
        auto* timer = dialog.findChild<QTimer*>("tmrLoad");
        // Done when the load timer has stopped and Dm has no call in flight; waiting ends after 5
        // s either way.
        QTest::qWaitFor([&] { return !timer->isActive() && !Dm->isBusy(); }, 5000);
    }

    ScriptedHttpServer m_server;
};

// The dialog must ask nothing when built. After its 300 ms timer it makes one request to
// get_all_my_device_list with the user's organ_id. It fills the grid in column order serial, file
// number, contract, organisation, activated. It never asks again.
TEST_F(DeviceSelectedTest, LoadsTheOrganisationsMetersOnceAfterTheTimer)
{
    m_server.enqueueEnvelope("1", QString(), Meters());
    QElapsedTimer clock;
    clock.start();
    TfrmDeviceSelected dialog;
    EXPECT_EQ(dialog.windowTitle(), T::PickerCaption);
    auto* timer = dialog.findChild<QTimer*>("tmrLoad");
    ASSERT_NE(timer, nullptr);
    QSignalSpy fired(timer, &QTimer::timeout);
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_TRUE(m_server.requests().isEmpty());
    waitForLoad(dialog);
    // 280 rather than 300 leaves room for the timer's coarse accuracy.
    EXPECT_GE(clock.elapsed(), 280);
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].path, "/ws/get_all_my_device_list");
    EXPECT_EQ(m_server.requests()[0].body,
              QByteArray(R"({"organ_id":"{5B1E9C4A-0000-4000-8000-00000000A001}"})"));

    auto* grid = dialog.findChild<ListGrid*>("grd");
    ASSERT_EQ(grid->rowCount(), 3);
    const QStringList titles = {T::SerialNumberTitle, T::FileNumberTitle, T::ContractNoTitle, T::OrganNameTitle,
                                T::ActivatedTitle};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_TRUE(grid->model()->headerData(c, Qt::Horizontal).toString().startsWith(titles[c])) << c;
    EXPECT_EQ(grid->cellText(0, 0), "100000000000001");
    EXPECT_EQ(grid->cellText(2, 1), "F-3");
    EXPECT_EQ(grid->cellText(2, 2), "C-3");
    EXPECT_EQ(grid->cellText(1, 3), "Unit B");
    EXPECT_FALSE(grid->isLoading());
    // The timer loads once: it fired once and is stopped, so no second request can follow.
    EXPECT_EQ(fired.count(), 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(m_server.requests().size(), 1);
}

// A failure envelope ("0" with a message) and a success with an empty list both leave the grid
// empty and show no box. Trying to choose from that grid then shows one information box, and the
// dialog stays open with no serial chosen.
TEST_F(DeviceSelectedTest, AFailedOrEmptyLoadLeavesTheGridEmptyWithoutABox)
{
    const QByteArray replies[] = {ScriptedHttpServer::envelope("0", QStringLiteral("x")),
                                  ScriptedHttpServer::envelope("1", QString(), "[]")};
    for (const QByteArray& reply : replies) {
        // A new recorder per reply, so the count of one box holds for each iteration.
        BoxRecorder boxes;
        ScriptedReply r;
        r.body = reply;
        m_server.enqueue(r);
        TfrmDeviceSelected dialog;
        waitForLoad(dialog);
        EXPECT_EQ(dialog.findChild<ListGrid*>("grd")->rowCount(), 0);
        EXPECT_TRUE(boxes.boxes.isEmpty());

        // Choosing from an empty grid explains itself and keeps the dialog open.
        dialog.show();
        dialog.findChild<QPushButton*>("AdvSmoothButton1")->click();
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, T::NothingChosen);
        EXPECT_EQ(boxes.boxes[0].icon, int(miInformation));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.fSerialNumber.isEmpty());
    }
}

// The modal picker is driven from inside: choosing row 2 returns its serial and contract number,
// while the cancel button returns empty fields.
TEST_F(DeviceSelectedTest, PickMeterReturnsTheChosenSerialOrNothing)
{
    struct Case { bool choose; int row; const char* serial; const char* contract; };
    const Case cases[] = {{true, 2, "100000000000003", "C-3"}, {false, 1, "", ""}};
    for (const Case& c : cases) {
        m_server.enqueueEnvelope("1", QString(), Meters());
        ModalAnswerer<TfrmDeviceSelected> answer([&](TfrmDeviceSelected* dialog) {
            waitForLoad(*dialog);
            dialog->findChild<ListGrid*>("grd")->setCurrentRow(c.row);
            dialog->findChild<QPushButton*>(c.choose ? "AdvSmoothButton1" : "AdvSmoothButton2")->click();
        });
        const PickedMeter picked = PickMeterRow(nullptr);
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(picked.SerialNumber, c.serial);
        EXPECT_EQ(picked.ContractNo, c.contract);
    }
    // The window's close box is no choice either.
    m_server.enqueueEnvelope("1", QString(), Meters());
    // Closing the window is checked through PickMeter. It must return an empty result and leave no
    // picker window alive.
    ModalAnswerer<TfrmDeviceSelected> closer([](TfrmDeviceSelected* dialog) {
        waitForLoad(*dialog);
        dialog->close();
    });
    EXPECT_TRUE(PickMeter(nullptr).isEmpty());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmDeviceSelected*>(window), nullptr);   // destroyed before returning
}

// Each copied text is recorded through the clipboard seam. Clicking every column of row 1 copies
// only the serial and file number, in that order. Clicking a cell of an empty grid copies nothing.
TEST_F(DeviceSelectedTest, SerialAndFileNumberColumnsCopyToTheClipboard)
{
    QStringList copied;
    ScopedSeam clipboard(ClipboardSeam(), [&](const QString& text) { copied << text; });
    {
        // An empty grid copies nothing.
        m_server.enqueueEnvelope("1", QString(), "[]");
        TfrmDeviceSelected empty;
        waitForLoad(empty);
        empty.list()->grdCellClick(0, 0);
        EXPECT_TRUE(copied.isEmpty());
    }
    m_server.enqueueEnvelope("1", QString(), Meters());
    TfrmDeviceSelected dialog;
    waitForLoad(dialog);
    auto* grid = dialog.findChild<ListGrid*>("grd");
    grid->setCurrentRow(1);
    for (int column : {0, 1, 2, 3, 4})
        dialog.list()->grdCellClick(1, column);
    EXPECT_EQ(copied, (QStringList{"100000000000002", "F-2"}));
}
