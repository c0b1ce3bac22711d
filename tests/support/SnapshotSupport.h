#pragma once
// For the programs that draw windows into PNG files against a running server, for looking at
// them (not tests): the session with its login, saving a window, and acting on a modal window
// once it runs.
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-<name>-snapshot FOLDER BASE_URL USER PASSWORD

#include "untDm.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace Snapshot {

inline QString& Folder()
{
    static QString folder;
    return folder;
}

// Reads FOLDER BASE_URL USER PASSWORD, keeps the remembered login in `store`, points the
// gateway at the server and logs in. Returns the program's exit status on failure (2 for bad
// usage, 1 for a refused login), or 0 when the session is open.
inline int Start(int argc, char** argv, const char* program, QTemporaryDir& store)
{
    if (argc < 5) {
        QTextStream(stderr) << "usage: " << program << " FOLDER BASE_URL USER PASSWORD\n";
        return 2;
    }
    Folder() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Folder());
    SetParamStoreFile(store.filePath(QStringLiteral("params.ini")));
    CreateDm().setBaseAddress(QString::fromLocal8Bit(argv[2]));
    TfrmLogin login;
    login.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QString::fromLocal8Bit(argv[3]));
    login.findChild<QLineEdit*>(QStringLiteral("edtPass"))->setText(QString::fromLocal8Bit(argv[4]));
    return login.LoginRequest() ? 0 : 1;
}

// Lets the window settle and paint, then writes FOLDER/name.png and prints its path and size.
inline void Save(QWidget& window, const QString& name, int settleMs = 400)
{
    QTest::qWait(settleMs);
    const QString path = QDir(Folder()).filePath(name + QStringLiteral(".png"));
    window.grab().save(path);
    QTextStream(stdout) << path << "  " << window.width() << "x" << window.height() << '\n';
}

// Shows the main window maximised for the logged-in user, opens the tab screen `className` and
// waits for its first load (its load timer, then the gateway's call). Null when it did not open.
template <class Screen>
Screen* OpenTab(TfrmMain& main, const QString& className, const QString& caption)
{
    main.ApplyCurrentUser();
    main.showMaximized();
    QTest::qWait(300);
    main.OpenScreen(className, caption);
    auto* screen = main.findChild<Screen*>();
    if (!screen)
        return nullptr;
    auto* timer = screen->template findChild<QTimer*>(QStringLiteral("tmrLoad"));
    const bool loaded =
        QTest::qWaitFor([timer] { return (!timer || !timer->isActive()) && !Dm->isBusy(); }, 20000);
    return loaded ? screen : nullptr;
}

// Acts once on the next modal window of type W, from inside its own event loop.
template <class W>
void WhenModal(std::function<void(W*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

}  // namespace Snapshot
