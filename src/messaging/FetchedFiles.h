#pragma once
// What the inbox transfer and the EGC store share when they fetch a file
// from the transceiver and keep it on the PC.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace FetchedFiles {

// The options of a "ty" fetch: " -b -k" (binary, with the size check), or
// " -b" on the models that cannot check the size.
QString fetchOptions();
// True on the models whose fetched files are not checked against the size
// listed.
bool isModelWithoutSizeCheck();

// Writes a fetched file's text (Windows-1252) to `path`; a file left
// incomplete by a failed write is removed. 0 or the file error number
// (ErrorHandling; a full disk is ErrDiskFull).
int writeStoredText(const QString& path, const QString& text);

// Replaces an index whole through its side copy `sideCopy` (a full path; see
// platform::replaceFileAtomically). 0, ErrDiskFull, or the write error number
// of `index`.
int replaceIndex(const QString& index, const QByteArray& contents, const QString& sideCopy);

// A field copied into a ":"-separated index holds no ":" of its own, so
// every line keeps its field count.
QString indexField(QString text);

// A settings value (section, key) read as a number; text that is no number
// counts as 0.
double settingNumber(const QString& section, const QString& key, const QString& fallback);

// Prints a fetched file on the PC printer when the installation has one and
// the setting `settingKey` ("PrintIncomingMsg", "PrintEgcs") asks for it.
void printIfAsked(const QString& settingKey, const QString& text);

// A fetch reply cut back to the end of the typed file when it ran on into
// the next reply. The text of a file of `listedSize` characters starting at
// `textStart` is closed by its line end and the prompt (CR LF ": ", at times
// with empty lines before the prompt); when more follows the prompt, that is
// the echo of a command sent before this reply was seen to end (the link was
// one reply out of step), and it is no part of the file. The cut reply ends
// in CR LF ": " as a reply of its own does. Otherwise the reply as it is.
QString withoutRunOn(const QString& reply, qsizetype textStart, qsizetype listedSize);

// A fetch reply whose echo line ends in CR LF, however the transceiver ended
// it (a bare CR, CR CR LF, or CR CR when the LF was lost on the line): the
// text is cut by counting the line ends after the echo, and the size check
// and the stored text must count the same ones.
QString withEchoEndedByCrLf(const QString& reply);

// True when the index `index` (its bytes) already holds a line for the
// fetched file that `line` describes: one whose first field is the same
// transceiver file name (any case) and whose further fields at `keyFields` equal
// those of `line`, blanks around them aside. The transceiver reuses its file
// numbers, so the name alone does not make a file the same one; with its
// reference and its date and time it does. Only lines that begin with the
// name are taken apart, so a long index costs one search through its bytes.
bool indexHoldsSameFile(QByteArrayView index, const QString& line, std::initializer_list<int> keyFields);

// The transceiver files a fetch chain has read but not stored yet. A file
// whose store failed stays on the transceiver (no "del") and is fetched again
// until it is stored; its alarm sounds at its first reading, not at every
// fetch; and a failure is reported once, not at every poll that meets it
// again. A file is forgotten once it is stored or handed on, or when the
// transceiver no longer lists it. Names compare without regard to case.
class UnstoredFiles {
public:
    // True the first time for this file: its alarm is to be raised now.
    bool firstAlarm(const QString& name);
    // Its store failed with the error number `error`: it is fetched again.
    // True when the failure is to be reported: the first one with this
    // number since the file was met.
    bool storeFailed(const QString& name, int error);
    // It was left on the transceiver because what it is to be stored with
    // is not at hand yet (a whole log): fetched again like a failed store.
    // True the first time, when it is to be reported.
    bool leftWaiting(const QString& name);
    // A fetch of it was asked for: it is fetched again at every listing
    // until it is stored or handed on, however far newer files moved the
    // new-file marks (the link may leave a fetch it could not take whole for
    // a later poll).
    void fetchAsked(const QString& name);
    // The files whose store failed, in the order they failed first.
    QStringList retryList() const;
    bool isRetried(const QString& name) const;
    // Stored, handed on or deleted: nothing more is kept about the file.
    void forget(const QString& name);
    // Keeps only the files named in `listed`.
    void keepListed(const QStringList& listed);
    void clear() { m_files.clear(); }

private:
    struct File {
        QString name;
        bool alarmed = false;
        bool retried = false;
        bool asked = false;
        QList<int> reported;
    };
    File& entry(const QString& name);
    QList<File> m_files;
};

} // namespace FetchedFiles
