/*
 * Stands in for the windows, stores and services that the code under test calls, so a test can
 * drive that code and then look at what it asked for. Calls arrive through the interface's seam
 * and are recorded in public fields or answered from values and callbacks the test sets
 * beforehand. Record lists grow in call order, maps keep the latest value for a name, and counters
 * tell how often. The fakes share no state, so the order of calls between two of them is not
 * recorded. The installation is the last member of each class: it is built after the fields and
 * ends before they go.
 */
#pragma once
// Recording fakes of the program's own seams (core/Seam.h): each installs
// itself for its lifetime, records what it was asked as readable lines and
// answers visibility and lookups from its public fields.
#include "config/ConfigServices.h"
#include "core/ShellView.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "link/RemoteConfigPackets.h"
#include "link/SentItems.h"
#include "link/TerminalView.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/ReceivedMessageNotices.h"
#include "safety/EgcAlarm.h"
#include "shell/WindowServices.h"
#include "views/ComposerFields.h"
#include "views/MailboxViewer.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>

namespace testing_support {

// The main window as the link sees it.
class RecordingLinkView : public LinkView {
public:
    // Caption and alarm arrive in separate calls, so entry n of this list need not belong to entry
    // n of statusAlarm.
    QStringList statusField;
    QList<bool> statusAlarm;
    QStringList banners;     // texts shown; "hide" for each hide
    // A menu gets a key in these maps when it is first set. value() gives false for a missing key
    // as well, so use contains() to tell "not set" from "set to false".
    QMap<QString, bool> menuVisible;
    QMap<QString, bool> menuEnabled;
    QMap<QString, bool> menuChecked;
    QList<bool> menuUpdates;
    QMap<QString, QString> debugLabels;
    // Inserted texts run together with nothing between them: "ab" and then "c" leave "abc".
    QString editor;
    // These calls share one list so that a test can check their order among each other.
    QStringList events;      // "showSentItems", "showComposer", "disconnectedStatus", "removeTrayIcons", ...
    QStringList infoRows;    // "kind|number|text"
    QList<bool> pollTimer;
    QList<QPair<int, int>> progress;
    QStringList printed;
    // The test sets this to choose what sentItemsShown() answers; showSentItems() adds an event
    // but leaves it as it is.
    bool sentItemsViewShown = false;
    int sentItemsReloads = 0;
    int wakes = 0; // lines queued while the link's tick may rest

    void setMobileStatusField(const QString& caption) override { statusField << caption; }
    void setMobileStatusAlarm(bool alarm) override { statusAlarm << alarm; }
    void showDisconnectedStatus() override { events << QStringLiteral("disconnectedStatus"); }
    void wakeLinkPump() override { ++wakes; }
    void showInfoBanner(const QString& text) override { banners << text; }
    void hideInfoBanner() override { banners << QStringLiteral("hide"); }
    void setMenuVisible(const QString& menu, bool visible) override { menuVisible[menu] = visible; }
    void setMenuEnabled(const QString& menu, bool enabled) override { menuEnabled[menu] = enabled; }
    void setMenuChecked(const QString& menu, bool checked) override { menuChecked[menu] = checked; }
    void updateMenu(bool connected) override { menuUpdates << connected; }
    void setDebugLabel(const QString& label, const QString& text) override { debugLabels[label] = text; }
    void insertToEditor(const QString& text) override { editor += text; }
    void showComposer() override { events << QStringLiteral("showComposer"); }
    void showSentItems() override { events << QStringLiteral("showSentItems"); }
    bool sentItemsShown() const override { return sentItemsViewShown; }
    void reloadSentItems() override { ++sentItemsReloads; }
    void addInfoLogRow(const QDateTime&, quint8 kind, qint16 number, const QString& text) override
    {
        // The time is dropped, so expected lines do not depend on the clock. The kind is written
        // as a number: kind 2, number 5 and text "abc" give "2|5|abc". The text is filled in last,
        // so a "%1" inside it stays as it is.
        infoRows << QStringLiteral("%1|%2|%3").arg(kind).arg(number).arg(text);
    }
    void setPollTimerRunning(bool running) override { pollTimer << running; }
    void setTransferProgress(int value, int maximum) override { progress << qMakePair(value, maximum); }
    void removeTrayIcons() override { events << QStringLiteral("removeTrayIcons"); }
    void resetPrinterSetup() override { events << QStringLiteral("resetPrinterSetup"); }
    void printFetchedFile(const QString& text) override { printed << text; }
    void vesselDataChanged() override { events << QStringLiteral("vesselDataChanged"); }

private:
    Seam<LinkView>::Installation m_installed {*this};
};

// Windows by name: a window counts as visible from show until hide or close.
class RecordingWindows : public Windows {
public:
    // The windows open now, each name once as long as it is added by show(). A test can put a name
    // in directly to start with an open window and no recorded show. The lists below are histories
    // and may repeat a name.
    QStringList visible;
    QStringList shown;
    QStringList hidden;
    QStringList closed;
    QMap<QString, QString> captions;
    QMap<QString, QString> texts;        // "Form.Control" -> text
    QMap<QString, QStringList> items;    // "Form.Control" -> entries
    QMap<QString, bool> enabled;         // "Form.Control" -> enabled
    QMap<QString, bool> checked;         // "Form.Control" -> checked
    QStringList clicks;                  // "Form.Control"
    QStringList refreshed;
    // showThen keeps the callback here until the test closes the window.
    QMap<QString, std::function<void()>> onClosed;

    bool isVisible(const QString& form) const override { return visible.contains(form); }
    // A modal box the test says is open.
    bool modal = false;
    // Independent of `visible`: showing a form does not make this true.
    bool modalShown() const override { return modal; }
    void show(const QString& form) override
    {
        // The request is recorded even when the window is already open: showing "A" twice leaves
        // two entries in `shown` and one in `visible`.
        shown << form;
        if (!visible.contains(form))
            visible << form;
    }
    void showThen(const QString& form, std::function<void()> whenClosed) override
    {
        // Going through show() records the form there too. A second showThen() for the same form
        // replaces the callback still waiting, and the replaced one does not run.
        show(form);
        onClosed[form] = std::move(whenClosed);
    }
    void hide(const QString& form) override
    {
        // A callback kept by showThen() stays in onClosed after hide() and close(); closeByHand()
        // is what runs it.
        hidden << form;
        visible.removeAll(form);
    }
    void close(const QString& form) override
    {
        // Recorded whether or not the form was visible; removeAll() does nothing for a name that
        // is not in the list.
        closed << form;
        visible.removeAll(form);
    }
    void setCaption(const QString& form, const QString& caption) override { captions[form] = caption; }
    void refresh(const QString& form) override { refreshed << form; }
    void setControlText(const QString& form, const QString& control, const QString& text) override
    {
        // The latest text replaces the earlier one, and the form need not be visible. The key must
        // be spelled as "Form.Control" when a test looks it up.
        texts[form + u'.' + control] = text;
    }
    void setControlItems(const QString& form, const QString& control, const QStringList& entries) override
    {
        items[form + u'.' + control] = entries;
    }
    void setControlEnabled(const QString& form, const QString& control, bool on) override
    {
        enabled[form + u'.' + control] = on;
    }
    void setControlChecked(const QString& form, const QString& control, bool on) override
    {
        checked[form + u'.' + control] = on;
    }
    void click(const QString& form, const QString& control) override { clicks << form + u'.' + control; }
    // The operator closes a window shown with showThen.
    void closeByHand(const QString& form)
    {
        // The form leaves `visible` before the callback runs, so the callback finds the window
        // already closed. `closed` stays untouched because it holds the closes the program asked
        // for, not the operator's.
        visible.removeAll(form);
        // take() removes the callback before it is called, so it runs once and may itself call
        // showThen() for the same form without losing the new callback. A form with no callback
        // gives an empty function, and nothing runs.
        if (auto f = onClosed.take(form))
            f();
    }

private:
    Seam<Windows>::Installation m_installed {*this};
};

// The sent-items store: each intent as a line "intent|arg|arg...".
class RecordingSentItems : public SentItems {
public:
    QStringList calls;
    QList<int> distressResults; // what distressAlertResult answers, in turn (0 after)
    // The one answer to every size check, whatever sizes are involved; set it to false to play a
    // failed upload.
    bool uploadsMatch = true;

    int distressAlertResult(bool acknowledged) override
    {
        calls << QStringLiteral("distressAlertResult|%1").arg(acknowledged ? "acknowledged" : "failed");
        // With distressResults {3, 5} the calls answer 3, 5, 0, 0 and so on. The list is used up
        // as it is read, and the empty check is needed because takeFirst() requires an entry.
        return distressResults.isEmpty() ? 0 : distressResults.takeFirst();
    }
    void addDistressAlert(quint8 status) override { calls << QStringLiteral("addDistressAlert|%1").arg(status); }
    void transferFailed(const QString& f) override { calls << QStringLiteral("transferFailed|") + f; }
    // Both values go into one arg() call, which fills the markers in a single pass, so a "%2"
    // inside the first value is not replaced by the second.
    void delivered(const QString& f, const QString& r) override { calls << QStringLiteral("delivered|%1|%2").arg(f, r); }
    void handedOver(const QString& f) override { calls << QStringLiteral("handedOver|") + f; }
    void confirmed(const QString& les, const QString& r, const QString& f, const QString& status) override
    {
        calls << QStringLiteral("confirmed|%1|%2|%3|%4").arg(les, r, f, status);
    }
    void transmissionFailed(const QString& f, const QString& r) override
    {
        calls << QStringLiteral("transmissionFailed|%1|%2").arg(f, r);
    }
    void restarted(const QStringList& stillToSend, const QStringList& sentAfter = {}) override
    {
        // The second part appears only when sentAfter has entries: {a, b} alone gives
        // "restarted|a,b", and with {c} as sentAfter it gives "restarted|a,b|after c".
        calls << QStringLiteral("restarted|") + stillToSend.join(QLatin1Char(','))
                + (sentAfter.isEmpty() ? QString() : QStringLiteral("|after ") + sentAfter.join(QLatin1Char(',')));
    }
    void clearedByRestart(const QString& f) override { calls << QStringLiteral("clearedByRestart|") + f; }
    void sendEchoedLate(const QString& f) override { calls << QStringLiteral("sendEchoedLate|") + f; }
    bool uploadedSizeMatches(const QString&, const QString& name, qint32 expected) override
    {
        // The first argument is not recorded, and `expected` is written down but not compared:
        // "a.txt" and 120 give "uploadedSizeMatches|a.txt|120".
        calls << QStringLiteral("uploadedSizeMatches|%1|%2").arg(name).arg(expected);
        return uploadsMatch;
    }

private:
    Seam<SentItems>::Installation m_installed {*this};
};

// Keeps replies in order and counts loads and focus calls; onLoad lets a test react while load()
// is still running, as a real view might.
class RecordingTerminalView : public TerminalView {
public:
    int loads = 0;
    int focusCalls = 0;
    QStringList replies;
    std::function<void()> onLoad;

    void load() override
    {
        // Counted before the callback, so onLoad sees 1 during the first load.
        ++loads;
        if (onLoad)
            onLoad();
    }
    void appendReply(const QString& text) override { replies << text; }
    void focus() override { ++focusCalls; }

private:
    Seam<TerminalView>::Installation m_installed {*this};
};

// `connected` is the test's to set; no call on this fake changes it.
class RecordingShellView : public ShellView {
public:
    QStringList statusTexts; // without the "yyyy-MM-dd hh:mm:ss: " stamp
    bool connected = false;
    int workingBoxClosures = 0;
    int busyBoxShows = 0;

    // The stamp is 10 characters of date, a space, 8 of time, a colon and a space, 21 in all.
    // Cutting it keeps expected texts free of the clock. A text of 21 characters or fewer still
    // adds an entry, an empty one.
    void setStatusBarText(const QString& text) override { statusTexts << text.mid(21); }
    bool transceiverConnected() const override { return connected; }
    void workingBoxClosedByHand() override { ++workingBoxClosures; }
    void busyBoxShown() override { ++busyBoxShows; }

private:
    Seam<ShellView>::Installation m_installed {*this};
};

// Looks names up through `name`; while that is unset an id is its own display name, so "102" gives
// "102".
class FakeLesNames : public LesNames {
public:
    std::function<QString(const QString&)> name;
    QString displayName(const QString& id) const override { return name ? name(id) : id; }

private:
    Seam<LesNames>::Installation m_installed {*this};
};

// Lets `take` decide whether a reply is accepted as a listing. While it is unset every reply is
// refused; the check comes first because calling an empty std::function throws.
class FakeEgcListing : public EgcListing {
public:
    std::function<bool(const QString&)> take;
    bool takeListing(const QString& reply) override { return take && take(reply); }

private:
    Seam<EgcListing>::Installation m_installed {*this};
};

// Remote configuration as received messages and EGCs see it: a text is
// consumed when `packet` says so; every offer is recorded as
// "<transceiver file> <text>".
class FakeRemoteConfigPackets : public RemoteConfigPackets {
public:
    std::function<bool(const QString&)> packet;
    QStringList offers;
    QStringList consumed;
    bool consume(const QString& text, const QString& transceiverFile, Source) override
    {
        // Recorded before `packet` is asked, so refused texts appear in `offers` too. The Source
        // argument is not recorded.
        offers << transceiverFile + QLatin1Char(' ') + text;
        // With no `packet` set nothing is consumed, so received texts go back to the caller as
        // ordinary ones.
        const bool yes = packet && packet(text);
        if (yes)
            consumed << text;
        return yes;
    }

private:
    Seam<RemoteConfigPackets>::Installation m_installed {*this};
};

// The notices of a stored message: "alarm distress", "alarm urgent", "icon",
// "row <message file>".
class RecordingReceivedMessageNotices : public ReceivedMessageNotices {
public:
    // `calls` shows the order of alarms, icon and rows; `rows` keeps the whole row for tests that
    // need more than the file name.
    QStringList calls;
    QList<InboxRow> rows;
    void raiseAlarm(bool distress) override
    {
        calls << (distress ? QStringLiteral("alarm distress") : QStringLiteral("alarm urgent"));
    }
    void showNewMessageIcon() override { calls << QStringLiteral("icon"); }
    void addInboxRow(const InboxRow& row) override
    {
        // One call fills both lists, so the nth "row" line in `calls` belongs to entry n of
        // `rows`.
        calls << QStringLiteral("row ") + row.messageFile;
        rows << row;
    }

private:
    Seam<ReceivedMessageNotices>::Installation m_installed {*this};
};

// The electronic forms: counts menu rebuilds and server starts.
class FakeElectronicForms : public ElectronicForms {
public:
    int rebuilds = 0;
    int serverStarts = 0;
    std::function<void()> onRebuild;
    void rebuildFormsMenu() override
    {
        // The count goes up before onRebuild runs, so the callback can tell which rebuild it is
        // in.
        ++rebuilds;
        if (onRebuild)
            onRebuild();
    }
    void startServer() override { ++serverStarts; }

private:
    Seam<ElectronicForms>::Installation m_installed {*this};
};

// The mailbox services: each call as its name ("fillView 2").
class RecordingMailboxServices : public MailboxServices {
public:
    // All the services share this list, so their order relative to each other can be checked.
    QStringList calls;
    void fillView(int view) override { calls << QStringLiteral("fillView %1").arg(view); }
    void updateFunctionKeyMenu() override { calls << QStringLiteral("updateFunctionKeyMenu"); }
    void repairEgcLog() override { calls << QStringLiteral("repairEgcLog"); }
    void showTestRxErrorForm() override { calls << QStringLiteral("showTestRxErrorForm"); }
    void reloadSentItems() override { calls << QStringLiteral("reloadSentItems"); }
    void addInfoLogRow(const QDateTime& time, quint8 kind, qint16 number, const QString& text) override
    {
        // Unlike RecordingLinkView, this line keeps the time, in ISO form without milliseconds, so
        // a test must know the time it expects. The text is filled in last, which leaves a "%"
        // sequence in it alone.
        calls << QStringLiteral("addInfoLogRow %1 %2 %3 %4")
                     .arg(time.toString(Qt::ISODate))
                     .arg(kind)
                     .arg(number)
                     .arg(text);
    }

private:
    Seam<MailboxServices>::Installation m_installed {*this};
};

// Shares one list between the two calls so that a test can check that beforeEditorShown comes
// ahead of editorShown.
class RecordingComposerView : public ComposerView {
public:
    QStringList calls;
    void beforeEditorShown() override { calls << QStringLiteral("beforeEditorShown"); }
    void editorShown() override { calls << QStringLiteral("editorShown"); }

private:
    Seam<ComposerView>::Installation m_installed {*this};
};

// A composer with rows and text set by the test; clear() empties them.
class FakeComposerFields : public ComposerFields {
public:
    QString toRow;
    QString ccRow;
    QString bccRow;
    QString subjectRow;
    QString text;
    // Not part of what clear() empties: the status text survives it.
    QString status = QStringLiteral("Logged in AOR-E");
    int clears = 0;
    QString to() const override { return toRow; }
    QString cc() const override { return ccRow; }
    QString bcc() const override { return bccRow; }
    QString subject() const override { return subjectRow; }
    QString editorText() const override { return text; }
    QString mobileStatusText() const override { return status; }
    void clear() override
    {
        // Counting tells a clear of an already empty composer from no clear at all.
        ++clears;
        toRow.clear();
        ccRow.clear();
        bccRow.clear();
        subjectRow.clear();
        text.clear();
    }

private:
    Seam<ComposerFields>::Installation m_installed {*this};
};

// The composer's rows as the address book's windows see them: the texts in
// `rows`, each switch and layout in `events` ("changeToEditor", "layOut").
class RecordingComposerAddressRows : public ComposerAddressRows {
public:
    // Indexed directly by Row, so its values must stay within 0 to 2; a fourth row needs a larger
    // array.
    QString rows[3];
    QStringList events;
    QString rowText(Row row) const override { return rows[row]; }
    // Changes the text without adding an event, so `events` holds only switches and layouts.
    void setRowText(Row row, const QString& text) override { rows[row] = text; }
    void changeToEditor() override { events << QStringLiteral("changeToEditor"); }
    void layOut() override { events << QStringLiteral("layOut"); }

private:
    Seam<ComposerAddressRows>::Installation m_installed {*this};
};

// The configuration dialogs' calls upward, as "print|<text>",
// "save|<default name>|<title>|<text>", "printerSetupSent", "resetHotList".
class RecordingConfigServices : public ConfigServices {
public:
    // The parent widget passed to printText() and saveText() is not recorded.
    QStringList calls;
    void printText(QWidget*, const QString& text) override { calls << QStringLiteral("print|") + text; }
    void saveText(QWidget*, const QString& text, const QString& defaultName, const QString& title) override
    {
        // The order differs from the parameters: the name and title come first and the text last,
        // so a "|" in the text cannot blur the fields before it.
        calls << QStringLiteral("save|%1|%2|%3").arg(defaultName, title, text);
    }
    void printerSetupSent() override { calls << QStringLiteral("printerSetupSent"); }
    void resetHotList() override { calls << QStringLiteral("resetHotList"); }

private:
    Seam<ConfigServices>::Installation m_installed {*this};
};

// The EGC view's rows as the EGC store adds them: "<cells joined by |>" with
// " red" when red; refills recorded as "refill".
class RecordingEgcViewRows : public EgcViewRows {
public:
    QStringList calls;
    void addEgcRow(const QStringList& cells, bool red) override
    {
        // The cells {"1", "A"} give "1|A", or "1|A red" when red. The parentheses keep the choice
        // to the suffix; the cells are recorded either way.
        calls << cells.join(QLatin1Char('|')) + (red ? QStringLiteral(" red") : QString());
    }
    void refillIfShown() override { calls << QStringLiteral("refill"); }

private:
    Seam<EgcViewRows>::Installation m_installed {*this};
};

// The EGC alarm as the EGC store raises it: "alarm <priority>".
class RecordingEgcAlarm : public EgcAlarm {
public:
    QStringList calls;
    // The priority is written as a plain number: 2 gives "alarm 2".
    void raise(qint16 priority) override { calls << QStringLiteral("alarm %1").arg(priority); }

private:
    Seam<EgcAlarm>::Installation m_installed {*this};
};

// The viewer as the views see it: each call recorded as
// "<type> <folder>|<file> next=<0|1> prev=<0|1>"; `fails` is what it answers.
class RecordingMessageViewer : public MessageViewer {
public:
    QStringList calls;
    // Returned unchanged by each loadText() call, whichever message is asked for.
    bool fails = false;
    bool loadText(const QString& folder, const QString& fileName, bool hasNext, bool hasPrev,
                  MailboxMessageType type) override
    {
        // Each arg() fills the lowest markers left: the type takes %1, folder and file take %2 and
        // %3, the flags %4 and %5. Type 1, folder "in", file "a.txt", with a next but no previous
        // message give "1 in|a.txt next=1 prev=0".
        calls << QStringLiteral("%1 %2|%3 next=%4 prev=%5")
                     .arg(int(type))
                     .arg(folder, fileName)
                     .arg(int(hasNext))
                     .arg(int(hasPrev));
        return fails;
    }

private:
    Seam<MessageViewer>::Installation m_installed {*this};
};

// The views' steps as the viewer sees them: "next <type>", "prev <type>".
class RecordingMailboxSteps : public MailboxSteps {
public:
    // The type is recorded as its enum number, so reordering MailboxMessageType changes the
    // expected lines.
    QStringList calls;
    void next(MailboxMessageType type) override { calls << QStringLiteral("next %1").arg(int(type)); }
    void prev(MailboxMessageType type) override { calls << QStringLiteral("prev %1").arg(int(type)); }

private:
    Seam<MailboxSteps>::Installation m_installed {*this};
};

} // namespace testing_support
