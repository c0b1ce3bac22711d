#pragma once
// Small replaceable interfaces to the outside for the screens: the folder and save-file
// choosers and the clipboard. The program uses the real ones; tests install functions that answer instead.
//
//   ScopedSeam folder(FolderChooserSeam(), [](QWidget*, const QString&) { return QStringLiteral("/tmp/x"); });
//   ScopedSeam clipboard(ClipboardSeam(), [&](const QString& text) { copied = text; });
//   ...                       // the real dialog and the system clipboard are back at scope end

#include "Seam.h"

#include <QString>

class QWidget;

// Answers a folder choice: the chosen folder, or an empty text when cancelled.
using FolderChooserSignature = QString(QWidget* parent, const QString& title);
using FolderChooser = Seam<FolderChooserSignature>::Handler;
// With no chooser installed the real dialog shows.
Seam<FolderChooserSignature>& FolderChooserSeam();
// The system's folder dialog (native on Windows) unless a chooser is installed.
QString ChooseFolder(QWidget* parent, const QString& title);

// Answers the choice of a file to save: its path, or an empty text when cancelled.
using SaveFileChooserSignature = QString(QWidget* parent, const QString& title, const QString& filter);
using SaveFileChooser = Seam<SaveFileChooserSignature>::Handler;
// With no chooser installed the real dialog shows.
Seam<SaveFileChooserSignature>& SaveFileChooserSeam();
// The system's save-file dialog unless a chooser is installed.
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter);

// Puts a text on the clipboard, replacing what was there.
using ClipboardWriterSignature = void(const QString& text);
using ClipboardWriter = Seam<ClipboardWriterSignature>::Handler;
// With no writer installed the text goes to the system clipboard.
Seam<ClipboardWriterSignature>& ClipboardSeam();
void SetClipboardText(const QString& text);
