/*
 * Each seam is a function-local static. Each helper asks its seam for the installed handler and
 * uses it when there is one. Otherwise it falls back to the Qt file dialog or the application
 * clipboard.
 */
#include "Seams.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

Seam<FolderChooserSignature>& FolderChooserSeam()
{
    static Seam<FolderChooserSignature> seam;
    return seam;
}

QString ChooseFolder(QWidget* parent, const QString& title)
{
    // Only a handler that tests true answers; with none installed the real dialog opens.
    if (const FolderChooser choose = FolderChooserSeam().current())
        return choose(parent, title);
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

Seam<SaveFileChooserSignature>& SaveFileChooserSeam()
{
    static Seam<SaveFileChooserSignature> seam;
    return seam;
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter)
{
    if (const SaveFileChooser choose = SaveFileChooserSeam().current())
        return choose(parent, title, filter);
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

Seam<ClipboardWriterSignature>& ClipboardSeam()
{
    static Seam<ClipboardWriterSignature> seam;
    return seam;
}

void SetClipboardText(const QString& text)
{
    if (const ClipboardWriter write = ClipboardSeam().current()) {
        write(text);
        return;
    }
    // A null clipboard leaves the text unwritten.
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(text);
}
