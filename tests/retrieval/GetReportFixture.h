#pragma once
// Shared by the retrieval window tests: the gateway pointed at a scripted server, a fixed clock,
// report rows built from a few values, and the screen opened after its first load.

#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"
#include "untDm.h"
#include "untGetReport.h"
#include "untGlobals.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// One report row with every key the screen reads; `change` sets the values a case is about.
inline QJsonObject ReportRow(const QString& serial, const QJsonObject& change = {})
{
    QJsonObject row{
        {"Serial", serial},          {"WentVolume", 1000},         {"ReturnVolume", 0},
        {"DailyFlowMax", 1.5},       {"WorkHours", 100},           {"FluidTemperature", 20.0},
        {"BatteryVoltage", 3.4},     {"SolenoidValveStatus", "55"}, {"ErrorCode", "0"},
        {"SNR", 12},                 {"RSSI", -71},                {"ReceveDateTime", "2024-03-20T10:15:00"},
        {"ReceveShamsiDate", "1403/01/01"}, {"ReceveTime", "10:15:00"}, {"OrganName", "North"},
        {"OrganCode", "0101"},       {"FileNumber", "F-" + serial.right(3)}, {"PastFewDays", 2},
        {"ContractNo", "C-" + serial.right(3)}, {"Company", "Co"}, {"Mobile", "0912"},
        {"PrivateCode", "P1"},       {"PartNo", "12/4"},           {"NationalNo", "N1"},
        {"RemainingDays", 30},       {"RemainingLiters", 5000},    {"OpennesPercent", 100},
    };
    for (auto it = change.begin(); it != change.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

inline QByteArray Json(const QJsonArray& rows)
{
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

class GetReportFixture : public ScriptedGatewayTest {
protected:
    void SetUp() override
    {
        ScriptedGatewayTest::SetUp();
        CurrentUser.Code = QStringLiteral("01");
        CurrentUser.OrganName = QStringLiteral("Main");
    }
    void TearDown() override
    {
        m_screen.reset();
        ScriptedGatewayTest::TearDown();
    }

    // Opens the screen and waits for its first load, which gets `rows`.
    void open(const QJsonArray& rows)
    {
        m_server.enqueueEnvelope("1", QString(), Json(rows));
        m_screen = std::make_unique<TfrmGetReport>();
        auto* timer = m_screen->findChild<QTimer*>(QStringLiteral("tmrLoad"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 500);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, 5000));
    }
    // Presses "به روز رسانی" with `rows` as the reply.
    void refresh(const QJsonArray& rows)
    {
        m_server.enqueueEnvelope("1", QString(), Json(rows));
        control<QAbstractButton>(m_screen.get(), "btnRefresh")->click();
    }

    ListGrid* grd() const { return m_screen->grd(); }
    QString count() const { return control<QLabel>(m_screen.get(), "lblCount")->text(); }
    // The serials of the grid's rows, top to bottom.
    QStringList shownSerials() const
    {
        QStringList serials;
        for (int r = 0; r < grd()->rowCount(); ++r)
            serials << grd()->cellText(r, 3);
        return serials;
    }
    QJsonObject body(int request) const
    {
        return QJsonDocument::fromJson(m_server.requests().at(request).body).object();
    }

    std::unique_ptr<TfrmGetReport> m_screen;
};
