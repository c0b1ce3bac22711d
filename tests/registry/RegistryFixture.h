#pragma once
// Shared by the registry window tests: the gateway pointed at a scripted server, rows of the
// registered meters' list as the server sends them, and the requests read back by path and body.

#include "UiTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

class RegistryFixture : public ScriptedGatewayTest {
protected:
    // A registered meter with every key of the list; `changes` replaces some of them.
    static QJsonObject DeviceRow(const QString& serial, const QJsonObject& changes = {})
    {
        QJsonObject row{{"CreateDate", "1403/02/10"},     {"SerialNumber", serial},
                        {"FileNumber", "F-" + serial.right(3)}, {"OrganName", "منطقه یک"},
                        {"Activated", true},              {"Transferred", false},
                        {"TransferDate", ""},             {"Latitude", "35.70"},
                        {"Longitude", "51.40"},           {"OrganizationCategoryID", "{UNIT-1}"},
                        {"ConnectionType", 0},            {"CustomerName", "مشترک " + serial.right(2)},
                        {"CustomerPhone", "021-5550"},    {"Description", "شرح"},
                        {"Address", "خیابان یک"},         {"SimCard", "SIM" + serial.right(4)},
                        {"ContractNo", "C-" + serial.right(2)}, {"PartNo", "12/4"},
                        {"Company", "شرکت آب"},           {"NationalNo", "0012345678"},
                        {"PrivateCode", "PC1"},           {"Mobile", "09120000000"},
                        {"IsAutoValveSetting", false}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row[it.key()] = it.value();
        return row;
    }
    void enqueueRows(const QJsonArray& rows) { m_server.enqueueEnvelope("1", "ok", Json(rows)); }
    void enqueueOk() { m_server.enqueueEnvelope("1", "ok"); }
    void enqueueRefusal(const QString& message) { m_server.enqueueEnvelope("0", message); }

    int requestCount() const { return int(m_server.requests().size()); }
    // The method of request `i` (the path after /ws/).
    QString method(int i) const { return QString::fromLatin1(m_server.requests().at(i).path).section('/', -1); }
    QStringList methods() const
    {
        QStringList all;
        for (int i = 0; i < requestCount(); ++i)
            all.append(method(i));
        return all;
    }
    QJsonObject body(int i) const { return QJsonDocument::fromJson(m_server.requests().at(i).body).object(); }
    // The keys of request `i` in the order they were sent.
    QStringList keysInOrder(int i) const
    {
        const std::optional<JsonBody> parsed = JsonBody::fromJsonText(m_server.requests().at(i).body);
        return parsed ? parsed->keys() : QStringList();
    }
    static QStringList Texts(const BoxRecorder& boxes)
    {
        QStringList texts;
        for (const MessageBoxRequest& box : boxes.boxes)
            texts.append(box.caption + ": " + box.text);
        return texts;
    }
};
