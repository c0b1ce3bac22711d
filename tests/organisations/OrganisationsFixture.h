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

class OrganisationsFixture : public ScriptedGatewayTest {
protected:

    // Waits until the window's tmrLoad has fired and its load is over.
    static void waitForFirstLoad(QObject& window)
    {
        auto* timer = window.findChild<QTimer*>(QStringLiteral("tmrLoad"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 100);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, 5000));
    }

    // The paths of the requests so far.
    QStringList paths() const
    {
        QStringList result;
        for (const RecordedRequest& r : m_server.requests())
            result.append(QString::fromLatin1(r.path));
        return result;
    }
    QJsonObject body(int request) const { return QJsonDocument::fromJson(m_server.requests().at(request).body).object(); }
};
