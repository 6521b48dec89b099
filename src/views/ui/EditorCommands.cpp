/*
 * Builds the table of numbered File and Edit commands and carries out the ones that load, merge,
 * clear or insert text in the editor. Each entry wraps its action in a function whose result says
 * whether the use is counted. Loading runs in two stages: the open dialog returns at once, and its
 * fileSelected handler later passes the chosen path to readIntoEditor(), which checks the length
 * before it touches the editor. Inserted text goes through the link's view, while saving and
 * printing take the text from the ComposerFields seam.
 */
#include "views/ui/EditorCommands.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/WaitForm.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "link/LinkState.h"
#include "link/OperatorRequests.h"
#include "link/StatusReplies.h"
#include "messaging/ComposerAddressRows.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/TextCodec.h"
#include "views/ComposerFields.h"
#include "views/ComposerRows.h"
#include "views/DefaultMessages.h"
#include "shell/WindowServices.h"
#include "views/EditorText.h"
#include "views/ui/CommonDialogs.h"
#include "views/ui/DefineSignatureForm.h"
#include "views/ui/FunctionKeyForm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace EditorCommands {

namespace {

const QString kProcedure = QStringLiteral("MainForm.LoadTextFileIntoEditor");

// Null without a window or without a control named "Editor"; callers test for it before they use
// the editor.
QPlainTextEdit* editorOf(QWidget* mainWindow)
{
    return mainWindow ? mainWindow->findChild<QPlainTextEdit*>(QStringLiteral("Editor")) : nullptr;
}

bool connected()
{
    return Module1::gSession->MesConnected();
}

// A setting that is not stored reads as an empty string. The vessel commands pass this function on
// as their lookup.
QString vesselSetting(const QString& key)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"), key, QString());
}

void insert(const QString& text)
{
    linkView().insertToEditor(text);
}

// Length of the selection with CR LF line ends. selectedText() gives U+2029 or U+2028 for a line
// break, one character where the file has two, so each is counted once more: "ab", a break and
// "cd" make 5 + 1 = 6.
int selectionFileLength(const QPlainTextEdit* editor)
{
    const QString selected = editor->textCursor().selectedText();
    return int(selected.size() + selected.count(QChar(0x2029)) + selected.count(QChar(0x2028)));
}

// Empties the editor and the four rows above it. The question is asked only when the editor holds
// text; with an empty editor the rows are cleared without one. After a No nothing is cleared.
void clearEditor(QWidget* mainWindow)
{
    composerAddressRows().changeToEditor();
    QPlainTextEdit* editor = editorOf(mainWindow);
    if (!editor)
        return;
    if (!editor->document()->isEmpty()
        && platform::msgBox(QStringLiteral("Clear Editor?"), platform::MbYesNo | platform::MbQuestion,
                            QStringLiteral("Confirm!"))
               != platform::MbResultYes)
        return;
    // clear() also drops the undo history, so the text cannot be brought back with Undo.
    editor->clear();
    for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
        if (auto* row = mainWindow->findChild<QLineEdit*>(QString::fromLatin1(name)))
            row->clear();
    }
}

// A dialog that is already open is only brought to the front and keeps what was typed into it.
void defineSignature(QWidget* mainWindow)
{
    DefineSignatureForm* dialog = DefineSignatureForm::form(mainWindow);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

// characterCount() includes the document's final paragraph separator, hence the - 1; each break
// between blocks then counts once more for its CR. "ab" and "cd" on two lines: 6 - 1 + (2 - 1) =
// 6, the length of "ab\r\ncd".
int editorFileLength(const QTextDocument* document)
{
    return document->characterCount() - 1 + (document->blockCount() - 1);
}

bool readIntoEditor(QWidget* mainWindow, const QString& path, bool merge)
{
    QPlainTextEdit* editor = editorOf(mainWindow);
    if (!editor)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrorHandling::ShowProcedureError(kProcedure, ErrorHandling::fileErrorNumber(file), file.errorString(), path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so only the error state tells a partly read
    // file from a whole one.
    if (file.error() != QFileDevice::NoError) {
        ErrorHandling::ShowProcedureError(kProcedure, ErrorHandling::fileErrorNumber(file), file.errorString(), path);
        return false;
    }
    file.close();
    // Decoded before the check below, because the limit is in characters of the text and not in
    // bytes of the file.
    const QString text = platform::fromWindows1252(bytes);
    // Refused whole, before anything changes: a cut text would go out as if
    // it were the whole file.
    if (!EditorText::fits(editorFileLength(editor->document()), selectionFileLength(editor),
                          EditorText::fileLength(text), !merge)) {
        platform::msgBox(QStringLiteral("The file does not fit into the editor, which takes at most %1 characters. "
                                        "The editor was left as it was.")
                             .arg(ComposerRows::kEditorMaxLength),
                         platform::MbOkOnly | platform::MbInformation, QStringLiteral("Info"));
        return false;
    }
    // Must stay after the length check: once cleared, the old text is lost to Undo as well.
    if (!merge)
        editor->clear();
    insert(text);
    return true;
}

// Returns as soon as the dialog is open; the file is read later, in the fileSelected handler, and
// cancelling changes nothing in the editor.
void LoadTextFileIntoEditor(QWidget* mainWindow, bool merge, const QString& defaultName)
{
    composerAddressRows().changeToEditor();
    QString folder = Module1::gDraftsDir;
    auto* dialog = new QFileDialog(mainWindow, QStringLiteral("Open text file"), QDir(folder).filePath(defaultName),
                                   QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog->setObjectName(QStringLiteral("OpenTextFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist yet is offered to be created.
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "notes" becomes "notes.txt".
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The window can be destroyed while the dialog is open; the handler then finds null here and
    // stops.
    QPointer<QWidget> window(mainWindow);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [window, merge](const QString& chosen) {
        const QString path = chosen.trimmed();
        if (path.isEmpty() || !window)
            return;
        if (!QFile::exists(path)) {
            if (platform::msgBox(path + QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?"),
                                 platform::MbYesNo | platform::MbExclamation, QStringLiteral("Open text file"))
                != platform::MbResultYes)
                return;
            // Creates an empty file. It is closed at the end of this block, before
            // readIntoEditor() opens it again; a plain load then leaves the editor empty and a
            // merge adds nothing.
            QFile created(path);
            if (!created.open(QIODevice::WriteOnly)) {
                ErrorHandling::ShowProcedureError(kProcedure, ErrorHandling::fileErrorNumber(created),
                                                  created.errorString(), path);
                return;
            }
        }
        readIntoEditor(window, path, merge);
    });
    dialog->open();
}

// Only proposes the name; nothing is loaded until the operator confirms the dialog.
void LoadDefaultTextFile(QWidget* mainWindow)
{
    LoadTextFileIntoEditor(mainWindow, false, QStringLiteral("Kestrova.txt"));
}

void MergeDefaultTextFile(QWidget* mainWindow)
{
    LoadTextFileIntoEditor(mainWindow, true, QStringLiteral("Kestrova.txt"));
}

// The actions hold a guarded pointer to the window, so the list may outlive it. The loop at the
// end gives key 1 command 402 and key code 112, key 2 command 403 and code 113, and so on; each
// action captures its own copy of `key`.
QList<Command> commands(QWidget* mainWindow)
{
    QPointer<QWidget> w(mainWindow);
    // Makes an action count whenever it is run, even if it stops early, as when the operator
    // answers No to clearing the editor.
    const auto always = [](std::function<void()> action) {
        return [action] {
            action();
            return true;
        };
    };
    // The seam is looked up when a command runs and not when the list is built, so the text is the
    // current one.
    const auto editorText = [] { return Seam<ComposerFields>::get().editorText(); };
    QList<Command> list {
        {100, always([w] { LoadTextFileIntoEditor(w, false, QString()); })},
        {101, always([w] { LoadTextFileIntoEditor(w, true, QString()); })},
        {102, always([w, editorText] {
             composerAddressRows().changeToEditor();
             CommonDialogs::SaveToFile(w, editorText(), QStringLiteral("Editor.txt"),
                                       QStringLiteral("Save draft of Editor to file"), Module1::gDraftsDir);
         })},
        {103, always([w] { clearEditor(w); })},
        {104, always([w, editorText] {
             composerAddressRows().changeToEditor();
             CommonDialogs::PrintText(w, editorText(), 0);
         })},
        // Only a position the transceiver can report is inserted or counted.
        {200,
         [] {
             // Returning false keeps the use out of the count, which an action wrapped in `always`
             // cannot do.
             if (!connected())
                 return false;
             Module1::InsertPositionText();
             return true;
         }},
        {201, always([] { Module1::InsertSpeedCourseText(); })},
        {202, always([] { insert(FileHandling::GetIniValue(QStringLiteral("[Signature]"))); })},
        {203, always([] { insert(EditorText::mobileNumberLine(Module1::gSession->MobileNumber())); })},
        // The transceiver's clock; its reply puts the line in and closes the box.
        {204, always([] {
             if (!connected())
                 return;
             WaitForm* box = WaitForm::form();
             box->setWindowTitle(QStringLiteral("Getting UTC Date & Time..."));
             box->show();
             OperatorRequests::ask(QStringLiteral("ti u"), true, QStringLiteral("the UTC date and time"));
         })},
        {205, always([] { insert(EditorText::localTimeLine(platform::clock().now(), QLocale())); })},
        {206, always([] {
             // An empty line means there is nothing to insert, and the editor is then left alone.
             const QString line = EditorText::vesselNameLine(vesselSetting);
             if (!line.isEmpty())
                 insert(line);
         })},
        {207, always([] {
             const QString lines = EditorText::vesselDataLines(vesselSetting);
             if (!lines.isEmpty())
                 insert(lines);
         })},
        {209, always([w] { defineSignature(w); })},
        {401, always([w] { FunctionKeyForm::showForKey(w, 0); })},
    };
    // The menu items of F1 to F8 do what the keys do.
    for (int key = 1; key <= DefaultMessages::kKeys; ++key)
        list.append({401 + key, always([key] { Seam<ComposerKeys>::get().functionKey(111 + key, 0); })});
    return list;
}

} // namespace EditorCommands
