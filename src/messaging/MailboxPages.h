#pragma once
// What the inbox and sent-items pages of the forms server share: reading an
// index into rows of fields, choosing and ordering the rows, the style block
// of the lists, and the texts that make an index field safe in a page.
//
// Index files are written by the program and by hand alike, and a page is
// opened in the browser view inside the main window: no field may add markup
// or script to a page, and no ID may reach a file outside its mailbox folder.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace MailboxPages {

// Which rows of an index a list shows: the lines of at least `fieldCount`
// fields split at `separator` (with field `filterField`, when not -1,
// exactly `filterValue`), the newest `items` of them by the file-name
// column, ordered by `sortColumn`.
struct ListChoice {
    char separator = ';';
    int fieldCount = 1;
    int filterField = -1;
    QString filterValue;
    int fileNameColumn = 0;
    int items = 0;
    int sortColumn = 0;
    bool ascending = false;
};

// The kept lines of an index, each with exactly the index's field count.
// The fields are views into the one decoded text, so a long index costs one
// allocation for its text and none per field.
class IndexTable {
public:
    int rowCount() const { return int(m_order.size()); }
    // Field k (0 .. field count - 1) of the row at position `row`.
    QStringView field(int row, int k) const
    {
        const Span& s = m_fields[std::size_t(m_order[std::size_t(row)]) * std::size_t(m_fieldCount) + std::size_t(k)];
        return QStringView(m_text).mid(s.start, s.size);
    }

    // Where one field stands in the text.
    struct Span {
        qsizetype start = 0;
        qsizetype size = 0;
    };

private:
    friend bool readIndex(const QString&, const QString&, QChar, int, int, const QString&, IndexTable&);
    friend void chooseRows(IndexTable&, int, int, int, bool);
    friend void chooseRows(const QByteArray&, const ListChoice&, IndexTable&);
    // The rows in their present order sorted by `sortColumn`, stably.
    void orderBy(int sortColumn, bool ascending);
    QStringView text(int line, int column) const
    {
        const Span& s = m_fields[std::size_t(line) * std::size_t(m_fieldCount) + std::size_t(column)];
        return QStringView(m_text).mid(s.start, s.size);
    }
    QString m_text;
    int m_fieldCount = 0;
    std::vector<Span> m_fields;
    // The rows in their present order, as numbers of the lines kept.
    std::vector<int> m_order;
};

// Reads `indexName` in `folder` (any letter case of the name), creating it
// empty when it is missing. A line is split at every `separator`; a line of
// fewer than `fieldCount` fields is skipped, and so is one whose field
// `filterField` (when not -1) is not exactly `filterValue`; fields past
// `fieldCount` are dropped. True when the read ended normally; on a failure
// the table is empty.
bool readIndex(const QString& folder, const QString& indexName, QChar separator, int fieldCount, int filterField,
               const QString& filterValue, IndexTable& table);

// The newest `items` rows (by the file-name column, texts compared
// character by character, capitals counting; of equal names the later line is
// the newer) ordered by `sortColumn`. Rows whose sort texts are equal stay
// newest first. Fewer than 1 item keeps none.
void chooseRows(IndexTable& table, int fileNameColumn, int items, int sortColumn, bool ascending);

// The rows readIndex and chooseRows give for an index file's bytes, in the
// same order, read straight from the bytes: only the lines a list shows are
// decoded and split, and an index whose file names already stand oldest first
// (as the program appends them) gives its newest rows without a sort. At most
// a few thousand rows are shown of an index of a million lines. Touches
// nothing but its arguments, so a page may be built off the window's thread.
void chooseRows(const QByteArray& bytes, const ListChoice& choice, IndexTable& table);

// An index as a list page reads it: opened when the page is asked for (on the
// window's thread, which alone appends to an index) and read later on any
// thread. The read gives the bytes the file held when it was opened: lines
// appended later lie beyond the size it had then, and a rewrite replaces the
// file by a rename, which leaves the opened one as it was. Copies share the
// open file; the last one closes it.
class IndexSnapshot {
public:
    IndexSnapshot() = default;
    // `indexName` in `folder` (any letter case of the name), created empty
    // when missing. Not open when the folder is not set or the file cannot be
    // opened.
    static IndexSnapshot open(const QString& folder, const QString& indexName);
    bool isOpen() const { return m_file != nullptr; }
    // The bytes up to the size the file had when opened; false when it is
    // not open or the read failed.
    bool read(QByteArray* bytes) const;

private:
    struct File;
    std::shared_ptr<const File> m_file;
};

// The style block in front of both lists; the inbox list adds its row
// colours.
QString styleBlock(bool inboxRows);

// The text with & < > " ' written as character references.
QString htmlEscape(QStringView text);
void appendEscaped(QString& out, QStringView text);
// The text escaped as one cell of a list row ("<td>...</td>").
void appendCell(QString& out, QStringView text);
// The text as it may stand in a link's query: every byte of its
// Windows-1252 form outside letters, digits, ".", "-" and "_" becomes "%hh",
// so an ordinary file name keeps its bytes.
void appendPercentEncoded(QString& out, QStringView text);

// One stored message of `folder` as a page. `strFileName` is the name asked
// for and becomes the folder and the name. Only a plain name of a regular
// file that lies inside the folder (after following links) is read: an empty
// name, a NUL, "\", "/", ":", "." and ".." are answered as a file that does
// not exist. `strMessage` is the escaped text with "<br>" for each line break,
// or the "Does not exist!" text. True when the file was read.
bool messagePage(const QString& folder, QString& strFileName, QString& strMessage);

} // namespace MailboxPages
