#pragma once
// Shared by the unit and user window tests: the gateway pointed at a scripted server, the boxes
// recorded, and waiting for a list window's first load.

#include "ListScreen.h"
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

class OrganisationsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDm();
        Dm->setBaseAddress(m_server.baseUrl());
        CurrentUser = TCurrentUser{};
        CurrentUser.UserID = QStringLiteral("me-0001");
    }
    void TearDown() override
    {
        Dm->setBaseAddress(ServerBaseAddress);
        CurrentUser = TCurrentUser{};
    }

    // Waits until the window's tmrLoad has fired and its load is over.
    static void waitForFirstLoad(QObject& window)
    {
        auto* timer = window.findChild<QTimer*>(QStringLiteral("tmrLoad"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 100);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, 5000));
    }

    static QByteArray Json(const QJsonArray& rows) { return QJsonDocument(rows).toJson(QJsonDocument::Compact); }

    // The paths of the requests so far.
    QStringList paths() const
    {
        QStringList result;
        for (const RecordedRequest& r : m_server.requests())
            result.append(QString::fromLatin1(r.path));
        return result;
    }
    QJsonObject body(int request) const { return QJsonDocument::fromJson(m_server.requests().at(request).body).object(); }

    ScriptedHttpServer m_server;
};
