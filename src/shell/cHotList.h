#pragma once
// The hot list: which numbered commands the operator uses and how often, kept
// most used first (roughly: a use moves an entry up at most one place) and
// offered in the F12 popup. It lives in memory while the program runs and in
// "Hotlist.xml" in the data folder between runs; the file is written by Reset
// and when the list is released at exit. A file that is there but cannot be
// read is the operator's list all the same: it is left as it is for the rest
// of the run (one deferred box says so) unless the operator resets the list.
#include "shell/HotListCommandId.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One entry of the hot list.
struct HotListItem {
    HotListCommandId MenuId = 0;
    // Popup caption: the command's hot-list caption, or a form's Forms-menu text.
    QString Name;
    quint8 Hits = 0;
    // Offered in the popup; set by the menu-state rules, never stored.
    bool Enabled = true;

    friend bool operator==(const HotListItem&, const HotListItem&) = default;
};

// How the hot list looks up the Forms menu, mnuForm(0) to mnuForm(63), whose
// entries carry their form's file name in their tag. This plain version stands
// for a window without a Forms menu: every member gives 0 or "".
class IMainForm {
public:
    virtual ~IMainForm() = default;
    // Index of the first entry whose tag equals the file name, letter case
    // ignored; -1 when there is none.
    virtual int GetMnuFomsIndex(const QString& fileName) const;
    // The tag of an entry; "" outside 0 to 63.
    virtual QString GetMnuFomsFileName(int index) const;
    // The text of a visible entry; "" for a hidden one or outside 0 to 63.
    virtual QString GetMnuFomsName(int index) const;
};

class cHotList {
public:
    static inline const QString kFileName = QStringLiteral("Hotlist.xml");
    // Written completely before it replaces the list file.
    static inline const QString kSideCopyName = QStringLiteral("Hotlist.tmp");

    cHotList();
    // Writes the file (when a path was set and the file did not fail to load).
    ~cHotList();
    cHotList(const cHotList&) = delete;
    cHotList& operator=(const cHotList&) = delete;

    // The list file, AddBackslash(DataPath) + "Hotlist.xml".
    void FilePath(const QString& path);
    // The Forms-menu look-up; a null pointer puts the plain one back.
    void MenuInterface(std::shared_ptr<IMainForm> menu);

    // Replaces the entries by those read from the file. A missing file (or
    // one holding only blanks) leaves the list as it was, silently. A file
    // that cannot be opened or parsed also leaves the list as it was, queues
    // one deferred box and keeps the file from being written until a later
    // Load succeeds or Reset is called.
    void Load();
    // Counts one use of a command: a new command is appended with 0 hits
    // (unless it has no caption); a known one gains a hit (at most 255),
    // changes place with the entry above when that one now has fewer hits,
    // and at 255 every count is rescaled to (entries - position).
    void add(HotListCommandId number);
    // Removes the entry; false when it is not in the list.
    bool Delete(HotListCommandId number);
    // Sets the entry's Enabled flag; false (and no change) when it is absent.
    bool Enable(HotListCommandId number, bool enabled);
    QList<HotListItem> GetItems() const { return m_items; }
    // Empties the list and writes the file at once, over a file that failed
    // to load too: the operator asked for it. Always true.
    bool Reset();

    // Writes the file now, as releasing the list does (when a path was set
    // and the file did not fail to load).
    bool Save() const { return writeFile(); }
    // The file exists but could not be read by the last Load.
    bool loadFailed() const { return m_loadFailed; }

    // The deferred box of a file that failed to load.
    static QString loadFailedText(const QString& path);

    // The file's bytes for the current entries.
    QByteArray toXml() const;

private:
    int indexOf(HotListCommandId number) const;
    QString captionOf(HotListCommandId number) const;
    std::optional<HotListItem> itemFromFile(const QString& menuIdText, const QString& hitsText) const;
    bool writeFile() const;

    QList<HotListItem> m_items;
    QString m_filePath;
    std::shared_ptr<IMainForm> m_menu;
    bool m_loadFailed = false;
};

namespace HotListFile {
// The MenuId and Hits texts of each Item of the file's root, in file order;
// nullopt when the bytes are not well-formed XML.
struct ItemTexts {
    QString menuId;
    QString hits;
};
std::optional<QList<ItemTexts>> readItems(const QByteArray& bytes);

// A number as the file's texts hold it ("300", " 7 ", "2.5"), with blanks
// around it allowed; nullopt for anything else.
std::optional<double> readNumber(const QString& text);
// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double value);
} // namespace HotListFile
