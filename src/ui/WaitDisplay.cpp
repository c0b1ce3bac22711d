/*
 * Shows a small always-on-top panel while dm reports a call in progress: a caption, the method or
 * file, a byte or row count, an optional progress bar and a cancel button. Install links the panel
 * to dm's busy, progress and input hooks. callStarted sets a wait cursor and starts a timer, and
 * only a call still running when the timer fires shows the panel over the window that was active.
 * callEnded stops the timer, hides the panel and restores the cursor, so start and end must come
 * in pairs.
 */
#include "WaitDisplay.h"

#include "ListTable.h"
#include "NemoraStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace WaitText {
// The texts are shown as given; progress() fills their %1 and %2 markers.
inline const QString Waiting = QStringLiteral("در انتظار پاسخ سرور");
inline const QString MethodPrefix = QStringLiteral("درخواست: ");
inline const QString Received = QStringLiteral("دریافت شده: %1");
inline const QString ReceivedOf = QStringLiteral("دریافت شده: %1 از %2");
inline const QString Cancel = QStringLiteral("لغو");
inline const QString Bytes = QStringLiteral("%1 بایت");
// Work of the program's own: a spreadsheet being written.
inline const QString Writing = QStringLiteral("در حال ایجاد فایل اکسل");
inline const QString FilePrefix = QStringLiteral("فایل: ");
inline const QString RowsOf = QStringLiteral("ردیف نوشته شده: %1 از %2");
}  // namespace WaitText

// A tool window with no parent, no frame and on top, so it floats above the program's windows.
WaitDisplay::WaitDisplay(TDm& dm) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_dm(dm)
{
    setObjectName(QStringLiteral("pnlWait"));
    setLayoutDirection(Qt::RightToLeft);
    // Showing without activating leaves the waiting window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("card", true);

    auto* caption = NemoraStyle::Caption(this, WaitText::Waiting, QStringLiteral("lblWaitCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_lblWaitCaption = caption;
    m_lblWaitMethod = NemoraStyle::Caption(this, QString(), QStringLiteral("lblWaitMethod"));
    m_lblWaitBytes = NemoraStyle::Caption(this, QString(), QStringLiteral("lblWaitBytes"));
    m_prgWait = new QProgressBar(this);
    m_prgWait->setObjectName(QStringLiteral("prgWait"));
    // The bar runs 0..1000, so progress counts in tenths of a percent.
    m_prgWait->setRange(0, 1000);
    m_prgWait->setTextVisible(false);
    m_prgWait->setFixedHeight(8);
    // Hidden until a progress report brings a known total.
    m_prgWait->hide();
    m_btnWaitCancel = NemoraStyle::Button(this, QStringLiteral("btnWaitCancel"), WaitText::Cancel);
    m_btnWaitCancel->setCursor(Qt::ArrowCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    layout->addWidget(caption);
    layout->addWidget(m_lblWaitMethod);
    layout->addWidget(m_lblWaitBytes);
    layout->addWidget(m_prgWait);
    layout->addWidget(m_btnWaitCancel, 0, Qt::AlignHCenter);
    setMinimumWidth(320);

    m_tmrShow = new QTimer(this);
    m_tmrShow->setObjectName(QStringLiteral("tmrWaitShow"));
    m_tmrShow->setSingleShot(true);
    // One second by default; Install replaces it with delayMs. A call that ends sooner never shows
    // the panel.
    m_tmrShow->setInterval(1000);
    connect(m_tmrShow, &QTimer::timeout, this, &WaitDisplay::showOverWindow);
    connect(m_btnWaitCancel, &QPushButton::clicked, this, &WaitDisplay::btnWaitCancelClick);
}

WaitDisplay* WaitDisplay::Install(TDm& dm, int delayMs)
{
    auto* display = new WaitDisplay(dm);
    display->setDelay(delayMs);
    // Lives as long as the application; the gateway outlives every window.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, display, &QObject::deleteLater);
    // The hooks hold a QPointer, so after the panel is deleted at quit they do nothing instead of
    // reaching a deleted object.
    QPointer<WaitDisplay> shown = display;
    dm.setBusyHook([shown](bool busy) {
        if (!shown)
            return;
        if (busy)
            shown->callStarted();
        else
            shown->callEnded();
    });
    dm.setProgressHook([shown](const TDm::WaitProgress& p) {
        if (shown)
            shown->progress(p);
    });
    // Input passes when the panel is gone, when it targets the panel's native window, or when the
    // receiver is the panel or lies inside it. Anything else returns false.
    dm.setInputPasses([shown](QObject* receiver) {
        if (!shown)
            return true;
        // windowHandle() is null until the panel has a native window, hence the check before
        // comparing.
        if (shown->windowHandle() && receiver == shown->windowHandle())
            return true;
        for (QObject* o = receiver; o; o = o->parent())
            if (o == shown)
                return true;
        return false;
    });
    return display;
}

void WaitDisplay::setDelay(int ms)
{
    m_tmrShow->setInterval(ms);
}

void WaitDisplay::callStarted()
{
    // The override cursor is pushed once per call and popped in callEnded.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The window active at the start is kept for placing the panel; it may be null.
    m_owner = QApplication::activeWindow();
    m_lblWaitBytes->clear();
    m_prgWait->hide();
    // Enables the cancel button again after an earlier cancel disabled it.
    m_btnWaitCancel->setEnabled(true);
    // start() restarts the single-shot timer, so the panel waits the full delay for this call.
    m_tmrShow->start();
}

void WaitDisplay::callEnded()
{
    m_tmrShow->stop();
    hide();
    // Pops the cursor pushed in callStarted. changeOverrideCursor in showOverWindow only replaced
    // the top entry, so one pop still balances it.
    QGuiApplication::restoreOverrideCursor();
}

void WaitDisplay::progress(const TDm::WaitProgress& p)
{
    // Only a positive total counts as known, and only then does the bar show.
    const bool whole = p.total > 0;
    if (whole)
        m_prgWait->setValue(int(std::min<qint64>(1000, std::max<qint64>(0, p.received) * 1000 / p.total)));
    // Visibility changes only when the bar disagrees with whole. The panel resizes here only if
    // already shown; otherwise showOverWindow sizes it.
    if (whole == m_prgWait->isHidden()) {
        m_prgWait->setVisible(whole);
        if (isVisible())
            adjustSize();
    }
    // A non-zero rows marks the program's own spreadsheet writing. The caption, the file name and
    // a row count replace the server texts.
    if (p.rows) {
        m_lblWaitCaption->setText(WaitText::Writing);
        m_lblWaitMethod->setText(WaitText::FilePrefix + p.method);
        m_lblWaitBytes->setText(WaitText::RowsOf.arg(FormatCount(p.received), FormatCount(p.total)));
        return;
    }
    m_lblWaitCaption->setText(WaitText::Waiting);
    m_lblWaitMethod->setText(WaitText::MethodPrefix + p.method);
    // Nothing received and no total clears the count. A total of zero or more shows received of
    // total (though the bar shows only above zero). Otherwise received shows alone.
    if (p.received <= 0 && p.total < 0)
        m_lblWaitBytes->clear();
    else if (p.total >= 0)
        m_lblWaitBytes->setText(WaitText::ReceivedOf.arg(SizeText(p.received), SizeText(p.total)));
    else
        m_lblWaitBytes->setText(WaitText::Received.arg(SizeText(p.received)));
}

void WaitDisplay::btnWaitCancelClick()
{
    // Disabled at once, so a second click cannot cancel again; callStarted enables it.
    m_btnWaitCancel->setEnabled(false);
    m_dm.cancel();
}

QString WaitDisplay::SizeText(qint64 bytes)
{
    // Below 1024 the bytes show as a plain count. Below 1 MiB they show in whole KB, truncated
    // (1536 gives 1 KB). Above that they show in MB with one decimal (1572864 gives 1.5 MB).
    if (bytes < 1024)
        return WaitText::Bytes.arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

void WaitDisplay::showOverWindow()
{
    // Sized before placing, so the centring uses the current content.
    adjustSize();
    // Over the window that waits, else in the middle of the screen.
    const QRect area = m_owner ? m_owner->frameGeometry()
                               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                   : QRect(0, 0, 800, 600));
    // The area's centre minus the panel's own centre gives the top-left that centres the panel.
    move(area.center() - rect().center());
    show();
    raise();
    // The cancel button takes clicks, so the cursor over it is an arrow, not a wait cursor.
    QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
}
