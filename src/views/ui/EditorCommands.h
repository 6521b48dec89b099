#pragma once
// The File and Edit commands on the composer's editor: load, merge, save,
// clear and print its text, and insert the position, speed and course,
// signature, mobile number, date and time and vessel data at the caret.
// They work on the main window's controls by object name ("Editor",
// "ToFieldText", ...); the inserts go through the link's view, which puts a
// text at the caret and leaves the caret behind it.
#include <QList>
#include <QString>

#include <functional>

class QTextDocument;
class QWidget;

namespace EditorCommands {

struct Command {
    int number;
    // Runs the command; true when its use is to be counted.
    std::function<bool()> run;
};

// Characters the editor's text takes in the message file (CR LF line ends):
// what the editor's limit counts, whether text is typed, pasted or loaded.
int editorFileLength(const QTextDocument* document);

// The commands for `mainWindow`, by their menu numbers.
QList<Command> commands(QWidget* mainWindow);

// The open dialog, proposing `defaultName` in the drafts folder; the chosen
// file replaces the editor's text, or is inserted at the caret when `merge`.
void LoadTextFileIntoEditor(QWidget* mainWindow, bool merge, const QString& defaultName);
void LoadDefaultTextFile(QWidget* mainWindow);
void MergeDefaultTextFile(QWidget* mainWindow);
// What the open dialog does with the chosen path: reads it whole and puts it
// into the editor. A file the editor cannot take whole is refused with a
// message and the editor keeps its text. False when nothing was put in.
bool readIntoEditor(QWidget* mainWindow, const QString& path, bool merge);

} // namespace EditorCommands
