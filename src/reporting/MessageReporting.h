#pragma once
// Message position reporting: the transceiver sends its position as an
// ordinary message on a schedule to one address-book destination. "rs" reads
// the set-up, a batch of "rs" lines with options writes it.
#include <QString>
#include <QStringList>

#include <optional>

namespace MessageReporting {

inline const QString kFormName = QStringLiteral("MessageReportingForm");

// The set-up as the "rs" reply gives it and the window shows it.
struct Setup {
    QString month, dayOfMonth, dayOfWeek, hour, minute, pin;
    bool printUponSend = false;
    bool confirmation = false;
    bool enabled = false;
    QString destinationNumber; // only read, to find the address-book name
};

// The option block of an "rs" reply: from "Illegal argument" to ten
// characters past the first ":" after the first "Operation ". Nothing when
// the reply lacks one of the markers, keys or closing words.
std::optional<Setup> parseOptionBlock(const QString& reply);

// The address-book names offered as destinations (no e-mail entries, sorted)
// and the one whose number is the destination number, with or without "00"
// in front (the last such line wins; "" when none).
struct Destinations {
    QStringList names;
    QString selected;
};
Destinations destinationsFor(const QString& addressBookFolder, const QString& destinationNumber);

// The values the window's boxes give to the batch.
struct Entry {
    Setup setup;
    QString destination; // the combo box's text
};

// The five lines joined by CR LF, or why nothing may be sent.
struct Batch {
    QString text;    // empty when refused
    QString refusal; // the message for the operator; empty when sent
    QString box;     // the control to select after a refused box
};
Batch buildBatch(const Entry& entry, const QString& addressBookFolder, const QStringList& defaultLes);

// The default LES ids in the order the batch names them: East Atlantic,
// Pacific, Indian, West Atlantic.
QStringList defaultLesForBatch();

} // namespace MessageReporting

namespace Module1 {
// Connected: the busy box and "rs". Otherwise the empty window at once.
void RequestMessageReportingSetup();
// The reply to "rs": the notice and the menu item hidden for "INFO 999:",
// otherwise the window filled from the option block.
void ParseMessageReportingReply(const QString& reply);
} // namespace Module1
