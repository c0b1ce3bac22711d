/*
 * Builds message boxes from a button-set code and hands each box to whatever presenter is
 * installed in one shared seam; the Show helpers only fix the set, icon and caption.
 */
#include "MSGs.h"

#include "MsgTexts.h"

#include <QList>

Seam<MessagePresenterSignature>& MessagePresenterSeam()
{
    // A function-local static is created on first use, so a presenter can be installed before any
    // other static is ready.
    static Seam<MessagePresenterSignature> seam;
    return seam;
}

QList<MsgButton> MessageButtonsFor(int buttons)
{
    const QString &ok = MsgText::Ok, &cancel = MsgText::Cancel;
    const QString &yes = MsgText::Yes, &no = MsgText::No;
    const QString& retry = MsgText::Retry;
    switch (buttons) {
    case mbOkCancel: return {{ok, mrOk}, {cancel, mrCancel}};
    case mbAbortRetryIgnore:
        return {{MsgText::Abort, mrAbort}, {retry, mrRetry}, {MsgText::Ignore, mrIgnore}};
    case mbYesNoCancel: return {{yes, mrYes}, {no, mrNo}, {cancel, mrCancel}};
    case mbYesNo: return {{yes, mrYes}, {no, mrNo}};
    case mbRetryCancel: return {{retry, mrRetry}, {cancel, mrCancel}};
    // This covers mbOk and any unknown code; 9, for example, gives the single Ok button.
    default: return {{ok, mrOk}};
    }
}

int MessageDialog(const QString& text, int buttons, int icon, const QString& caption)
{
    const MessagePresenter show = MessagePresenterSeam().current();
    // With no presenter installed, mrNone is returned as if the box were closed.
    if (!show)
        return mrNone;
    return show(MessageBoxRequest{text, buttons, icon, caption});
}

void ShowErrorBox(const QString& text)
{
    MessageDialog(text, mbOk, miError, MsgText::ErrorCaption);
}

bool ShowConfirmBox(const QString& text)
{
    // Closing the box (0) or choosing No both give false.
    return MessageDialog(text, mbYesNo, miQuestion, MsgText::ConfirmCaption) == mrYes;
}

int ShowInfoBox(const QString& text)
{
    return MessageDialog(text, mbOk, miInformation, MsgText::InfoCaption);
}
