#pragma once
// What a window waits for during a long server call: shown when a call has waited about a
// second, above the window that waits, with the method, the bytes received so far (and of how
// many when the server says, with a bar) and a cancel button. Work of the program's own that the
// gateway waits for (TDm::waitForWork: a spreadsheet export) shows what it writes and its rows
// instead. Input to the other windows stays held until the call ends; the cancel button alone
// takes input meanwhile.
//
//   WaitDisplay::Install(*Dm);   // once, at start-up (replaces the gateway's busy and progress hooks)

#include "untDm.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class WaitDisplay : public QWidget {
    Q_OBJECT
public:
    explicit WaitDisplay(TDm& dm);

    // A wait cursor for every call; the display for calls that wait longer than `delayMs`.
    static WaitDisplay* Install(TDm& dm, int delayMs = 1000);

    void callStarted();
    void callEnded();
    void progress(const TDm::WaitProgress& progress);
    // "لغو": ends the waiting call as a failure.
    void btnWaitCancelClick();

    // "1.4 MB", "820 KB", "312 بایت": a byte count as a person reads it.
    static QString SizeText(qint64 bytes);
    void setDelay(int ms);

private:
    void showOverWindow();
    TDm& m_dm;
    QLabel* m_lblWaitCaption = nullptr;
    QLabel* m_lblWaitMethod = nullptr;
    QLabel* m_lblWaitBytes = nullptr;
    QProgressBar* m_prgWait = nullptr;   // shown when the whole is known
    QPushButton* m_btnWaitCancel = nullptr;
    QTimer* m_tmrShow = nullptr;
    QWidget* m_owner = nullptr;
};
