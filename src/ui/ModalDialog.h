#pragma once
// A dialog for one use: created, given its input, shown modally, read and freed, however it was
// closed (a dialog may delete itself, or be closed by its owner going away).
//
//   const bool ok = RunModal<TfrmEditUser>(this,
//       [&](TfrmEditUser& d) { d.fUserID = id; },          // input, before it is shown
//       [&](TfrmEditUser& d) { chosen = d.fOrganSelectedID; });   // output, on the OK result

#include <QDialog>
#include <QPointer>

template <class Dialog, class Fill, class Read>
bool RunModal(QWidget* owner, Fill fill, Read read)
{
    QPointer<Dialog> dialog = new Dialog(owner);
    fill(*dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (dialog) {
        if (accepted)
            read(*dialog);
        delete dialog;
    }
    return accepted;
}

template <class Dialog, class Fill>
bool RunModal(QWidget* owner, Fill fill)
{
    return RunModal<Dialog>(owner, fill, [](Dialog&) {});
}
