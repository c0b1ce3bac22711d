#pragma once
// What every dialog of the program shares: its frame (name, caption, right to left, no help
// button) and its row of the main and cancel buttons, the cancel button closing it.

#include <QString>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

void SetUpDialog(QDialog* dialog, const QString& name, const QString& caption = QString());

struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;   // for the dialog's layout
};
// The main button (the default one) and the cancel button (rejects the dialog), side by side,
// at the far end of the row (on the left, right to left) or, with `centred`, in its middle.
DialogButtons MakeDialogButtons(QDialog* dialog, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption, bool centred = false);

// Puts a stored value into a box whose length limit is for typing. A value stored longer than
// the limit (another dialog or the server allowed it) is shown whole, the limit growing to fit:
// a box that cut it would send the cut text back and lose the rest without a word.
void ShowStoredText(QLineEdit* box, const QString& value);

// Lets a box take digits only (a serial, a mobile, a national code). Digits typed on a Persian
// or Arabic keyboard, or pasted, become 0-9 as they come in; anything else is refused.
void AcceptDigitsOnly(QLineEdit* box);
