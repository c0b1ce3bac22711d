/*
 * Sets up the application object once at start-up: name, version, right-to-left layout, Fusion
 * style, a Persian font when installed and the shared stylesheet. Every event then passes through
 * notify, so an exception from a handler is counted instead of leaving Qt's event loop.
 */
#include "NemoraApplication.h"

#include "untDm.h"
#include "MSGsForm.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include "NemoraStyle.h"
#include "WaitDisplay.h"
#include "Version.h"

NemoraApplication::NemoraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Nemora"));
    setApplicationVersion(QString::fromLatin1(NemoraVersion));
    setLayoutDirection(Qt::RightToLeft);
    setStyle(QStringLiteral("Fusion"));

    const QString family = PersianFontFamily();
    // An empty family means the preferred font is missing, so the platform's default font stays.
    if (!family.isEmpty()) {
        QFont persian(family, 10);
        persian.setStyleHint(QFont::SansSerif);
        setFont(persian);
    }
    setStyleSheet(NemoraStyle::ApplicationStyleSheet());
    InstallMsgBoxWindowPresenter();
}

QString NemoraApplication::PersianFontFamily()
{
    const QString preferred = QStringLiteral("Noto Sans Arabic");
    return QFontDatabase::families().contains(preferred) ? preferred : QString();
}

bool NemoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ApplicationEvents1Exception(error.what());
    } catch (...) {
        ApplicationEvents1Exception(nullptr);
    }
    // Reached only after a caught exception; false tells Qt the event was not handled.
    return false;
}

void NemoraApplication::ApplicationEvents1Exception(const char* /*message*/)
{
    ++m_droppedErrors;
}

void NemoraApplication::InstallWaitCursor(TDm& dm)
{
    WaitDisplay::Install(dm);
}
