#pragma once
// Small helpers of the window tests: answering boxes through the presenter seam, answering a
// modal window while it runs, a temporary parameter store, and finding controls by name.

#include "LiveServer.h"
#include "MSGs.h"
#include "ScriptedHttpServer.h"
#include "untDm.h"
#include "untGlobals.h"
#include "untLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Records every box and answers each with a fixed code; restores the previous presenter.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = mrNone) : m_answer(answer) {}
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QList<MessageBoxRequest> boxes;

private:
    int m_answer;
    ScopedSeam<MessagePresenterSignature> m_presenter{MessagePresenterSeam(), [this](const MessageBoxRequest& box) {
        boxes.append(box);
        return m_answer;
    }};
};

// Waits (in the running event loop) for a modal window of type W and acts on it once. Give up
// after a few seconds so that a test that never opens one fails instead of hanging.
template <class W>
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(W*)> act) : m_act(std::move(act))
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_done = true;
                m_act(window);
            } else if (m_clock.elapsed() > 10000) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    std::function<void(W*)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_done = false;
};

// The parameter store in a temporary file for the life of the object.
class TempParamStore {
public:
    TempParamStore() { SetParamStoreFile(m_dir.filePath(QStringLiteral("params.ini"))); }
    ~TempParamStore() { SetParamStoreFile(QString()); }
    static QString load(const char* name)
    {
        QByteArray value;
        LoadParam(name, value);
        return QString::fromUtf8(value);
    }

private:
    QTemporaryDir m_dir;
};

// Whether a label would draw its text as rich text (markup rendered, tags hidden) rather than
// show it character for character.
inline bool RendersMarkup(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// A control by its objectName; fails the test when it is missing.
template <class T>
T* control(const QObject* owner, const char* name)
{
    T* found = owner->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// Logs in through the login dialog's own request, as the program does. The boxes it shows are
// answered with OK; their texts go to `boxes` when given.
inline bool LogInAs(const QString& name, const QString& password, QStringList* boxes = nullptr)
{
    BoxRecorder recorder(mrOk);
    TfrmLogin login;
    login.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(name);
    login.findChild<QLineEdit*>(QStringLiteral("edtPass"))->setText(password);
    const bool ok = login.LoginRequest();
    if (boxes)
        for (const MessageBoxRequest& box : recorder.boxes)
            boxes->append(box.text);
    return ok;
}

// Waits until a window's first load (its tmrLoad) has run and no call waits any more.
inline bool WaitForFirstLoad(QObject* window, int timeoutMs = 10000)
{
    auto* timer = window->findChild<QTimer*>(QStringLiteral("tmrLoad"));
    return timer && QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, timeoutMs);
}

// An end-to-end test's reference server, with the gateway pointed at it until the test ends
// (then back at the program's own address). Needs nemora_test_live_server.
class LiveGateway {
public:
    LiveGateway() = default;
    LiveGateway(const LiveGateway&) = delete;
    LiveGateway& operator=(const LiveGateway&) = delete;
    ~LiveGateway()
    {
        if (m_pointed && Dm)
            Dm->setBaseAddress(ServerBaseAddress);
    }
    // Starts the server and makes a gateway for it; false with the reason in `why`.
    bool start(QString& why)
    {
        if (!m_server.start(why))
            return false;
        CreateDm();
        Dm->setBaseAddress(m_server.baseUrl());
        m_pointed = true;
        return true;
    }
    LiveServer& server() { return m_server; }

private:
    LiveServer m_server;
    bool m_pointed = false;
};

// A window test against the scripted server: the gateway points at it for the test (with its
// usual time-out), and the current user is a plain one whose ID is "me-0001".
class ScriptedGatewayTest : public ::testing::Test {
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
        Dm->setTimeoutMs(120000);
        CurrentUser = TCurrentUser{};
    }
    // A reply's data array as compact JSON text.
    static QByteArray Json(const QJsonArray& rows) { return QJsonDocument(rows).toJson(QJsonDocument::Compact); }

    ScriptedHttpServer m_server;
};
