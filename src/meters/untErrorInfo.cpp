/*
 * A modal, fixed-size dialog that shows one meter error: the serial and the raw error code in a
 * bold strip, and below them the list DecodeErrorCode makes of that code, one entry per line. The
 * caller sets fDeviceSeial and fErrorCode before showing it. showEvent then calls FormShow, which
 * fills the widgets and afterwards replaces fErrorCode with its CleanErrorCode form. The single
 * exit button closes the dialog.
 */
#include "untErrorInfo.h"

#include "NemoraStyle.h"

#include "MetersTexts.h"

#include "ErrorCodes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

TfrmErrorInfo::TfrmErrorInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErrorInfo"));
    setWindowTitle(ErrorInfoText::Caption);
    setLayoutDirection(Qt::RightToLeft);
    // The fixed-size hint is added and the context help button is removed; all other flags stay as
    // they were.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("pnlTop"));
    strip->setFrameShape(QFrame::StyledPanel);
    NemoraStyle::SetKind(strip, NemoraStyle::Kind::Strip);
    auto* top = new QHBoxLayout(strip);
    top->setContentsMargins(10, 8, 10, 8);
    auto* serialCaption = new QLabel(ErrorInfoText::SerialCaption, strip);
    serialCaption->setObjectName(QStringLiteral("lblSerialCaption"));
    m_lblSerial = new QLabel(strip);
    m_lblSerial->setObjectName(QStringLiteral("lblSerial"));
    m_lblSerial->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* codeCaption = new QLabel(ErrorInfoText::CodeCaption, strip);
    codeCaption->setObjectName(QStringLiteral("lblErrorCaption"));
    m_lblError = new QLabel(strip);
    m_lblError->setObjectName(QStringLiteral("lblError"));
    m_lblError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The serial and the code are the meter's as the server sent them, never markup.
    m_lblSerial->setTextFormat(Qt::PlainText);
    m_lblError->setTextFormat(Qt::PlainText);
    // The bold font starts from the serial label's own font, so only the weight differs from the
    // captions.
    QFont bold = m_lblSerial->font();
    bold.setBold(true);
    m_lblSerial->setFont(bold);
    m_lblError->setFont(bold);
    top->addWidget(serialCaption);
    top->addWidget(m_lblSerial);
    top->addSpacing(24);
    top->addWidget(codeCaption);
    top->addWidget(m_lblError);
    top->addStretch(1);
    outer->addWidget(strip);

    auto* listCaption = new QLabel(ErrorInfoText::ListCaption, this);
    listCaption->setObjectName(QStringLiteral("lblListCaption"));
    NemoraStyle::SetKind(listCaption, NemoraStyle::Kind::Muted);
    outer->addWidget(listCaption);

    m_mmoError = new QPlainTextEdit(this);
    m_mmoError->setObjectName(QStringLiteral("mmoError"));
    m_mmoError->setReadOnly(true);
    // No wrapping: each decoded entry stays on one line, and a long one scrolls sideways.
    m_mmoError->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Each line starts with Persian and ends with a Latin mnemonic in parentheses; only a
    // right-to-left paragraph keeps the parentheses round the mnemonic.
    QTextOption lines = m_mmoError->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    lines.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_mmoError->document()->setDefaultTextOption(lines);
    // Stretch factor 1 gives the list all the height that the strip, the caption and the button
    // row leave.
    outer->addWidget(m_mmoError, 1);

    auto* buttons = new QHBoxLayout;
    auto* exitButton = new QPushButton(ErrorInfoText::Exit, this);
    exitButton->setObjectName(QStringLiteral("AdvSmoothButton7"));
    exitButton->setMinimumWidth(96);
    // Default button, so Enter ends the dialog.
    exitButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(exitButton, &QPushButton::clicked, this, &TfrmErrorInfo::AdvSmoothButton7Click);

    // The size is fixed after the layout is built, so the contents never resize the dialog.
    setFixedSize(440, 320);
}

void TfrmErrorInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised dialog shows it again; the texts were filled on the first show.
    if (!event->spontaneous())
        FormShow();
}

// Order matters: the labels and the list take fErrorCode as the caller set it, and only then is it
// replaced by the CleanErrorCode result. An empty decode list leaves the list empty.
void TfrmErrorInfo::FormShow()
{
    m_lblSerial->setText(fDeviceSeial);
    m_lblError->setText(fErrorCode);
    m_mmoError->setPlainText(DecodeErrorCode(fErrorCode).join(QLatin1Char('\n')));
    fErrorCode = CleanErrorCode(fErrorCode);
}

void TfrmErrorInfo::AdvSmoothButton7Click()
{
    close();
}
