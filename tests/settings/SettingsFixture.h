#pragma once
// Shared by the settings window tests: the gateway pointed at a scripted server, the shapes of
// the requests it received, and the rows the settings list reads.

#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"
#include "untDm.h"
#include "untGlobals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

class SettingsFixture : public ScriptedGatewayTest {
protected:

    // Waits until a window's tmrLoad has fired with the given interval and its load is over.
    static void waitForFirstLoad(QObject& window, int interval)
    {
        auto* timer = window.findChild<QTimer*>(QStringLiteral("tmrLoad"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), interval);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, 5000));
    }

    const RecordedRequest& request(int index) const { return m_server.requests().at(index); }
    int requestCount() const { return int(m_server.requests().size()); }
    QJsonObject body(int index) const { return QJsonDocument::fromJson(request(index).body).object(); }

    // The keys of a request body in the order they were sent, each with its JSON type.
    QStringList shape(int index) const
    {
        const QByteArray text = request(index).body;
        const std::optional<JsonBody> parsed = JsonBody::fromJsonText(text);
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        QStringList result;
        if (!parsed)
            return {QStringLiteral("<not an object>")};
        for (const QString& key : parsed->keys()) {
            const QJsonValue value = object.value(key);
            QString type = value.isString() ? "string" : value.isBool() ? "bool" : value.isDouble() ? "number" : "other";
            if (value.isDouble() && value.toDouble() != double(value.toInteger()))
                type = "fraction";
            result.append(key + ":" + type);
        }
        return result;
    }

public:
    // One row of "get_all_device_setting_of_user".
    static QJsonObject SettingRow(const QString& serial, const QString& fileNumber, const QString& organCode,
                                  const QString& valve, const QString& status, bool automatic, int sendDataTime = 86400,
                                  int pastFewDays = 0, bool sended = false, int percent = 100)
    {
        return QJsonObject{
            {"CreateShamsiDate", "1403/02/01"}, {"CreateTime", "09:15:00"},    {"DeviceSerial", serial},
            {"FileNumber", fileNumber},         {"OpennessPercent", percent},  {"OpenPortTime", 0},
            {"OrganCode", organCode},           {"OrganName", "منطقه " + organCode}, {"SendDataTime", sendDataTime},
            {"ServerAddress", "10.0.0.1"},      {"SolenoidValve", valve},      {"PastFewDays", pastFewDays},
            {"SolenoidValveStatus", status},    {"Sended", sended},            {"ContractNo", "C-" + serial.right(3)},
            {"Company", ""},                    {"NationalNo", ""},            {"Mobile", "0912000" + serial.right(4)},
            {"PartNo", "P" + serial.right(2)},  {"PrivateCode", "K" + serial.right(2)},
            {"IsAutoValveSetting", automatic},
        };
    }
};
