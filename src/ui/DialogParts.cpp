/*
 * Holds the helpers each dialog uses to name and caption its frame, to build its main and cancel
 * row, to show stored text in a limited box, and to restrict a box to digits. MakeDialogButtons
 * connects only the cancel button. The dialog connects the main button itself, as the setting
 * dialogs do with their OK handlers.
 */
#include "DialogParts.h"

#include "NemoraStyle.h"
#include "untGlobals.h"

#include <algorithm>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QValidator>
#include <QPushButton>

void SetUpDialog(QDialog* dialog, const QString& name, const QString& caption)
{
    dialog->setObjectName(name);
    // An empty caption leaves the current window title as it is.
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

DialogButtons MakeDialogButtons(QDialog* dialog, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption, bool centred)
{
    DialogButtons buttons;
    buttons.ok = NemoraStyle::Button(dialog, okName, okCaption, NemoraStyle::ButtonKind::Primary);
    // Because the main button is the default, pressing Enter in the dialog presses it.
    buttons.ok->setDefault(true);
    buttons.ok->setMinimumWidth(110);
    buttons.cancel = NemoraStyle::Button(dialog, cancelName, cancelCaption);
    buttons.cancel->setMinimumWidth(110);
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    if (centred)
        buttons.row->addStretch(1);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

void ShowStoredText(QLineEdit* box, const QString& value)
{
    // The limit only ever grows. A limit of 10 with a 14-character value becomes 14; a 6-character
    // value keeps the limit at 10.
    box->setMaxLength(std::max(box->maxLength(), int(value.size())));
    box->setText(value);
    // Moves the cursor to the start, so a long value shows its beginning rather than its end.
    box->setCursorPosition(0);
}

namespace {

class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Rewrites the input in place before checking it, so the box holds Latin digits. Anything
        // left that is not 0-9 makes the whole edit Invalid and rejects it. Empty input counts as
        // Acceptable.
        input = LatinDigits(input);
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        return Acceptable;
    }
};

}  // namespace

void AcceptDigitsOnly(QLineEdit* box)
{
    // The validator is parented to the box, so the box deletes it.
    box->setValidator(new DigitsValidator(box));
}
