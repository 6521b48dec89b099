#pragma once
// Which sent-items entry a transceiver notice is about, when the notice
// names a file ("OUT.nnn") no entry holds: the transceiver names each message
// it takes in order, in its first answer to "st -l" after the send line, and
// every later notice names that file alone. What the link knows of the sends
// (which may have lost the notice naming them, which are surely named in the
// answer being read) decides whether the order still tells; where it does
// not, the notice goes to no entry and the entries it could be about are
// named, so that the operator is told rather than shown another message's
// reference or delivery.
#include "messaging/OutBoxIndexFile.h"
#include "messaging/OutBoxMatching.h"
#include "messaging/cOutBox.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace OutBox::detail {

// The changes to try, first match wins, for a notice about a file no entry
// holds (see NoticeOwnership.cpp); empty, with `couldOwn` naming the entries,
// when the notice cannot be told to be any one's. `handOver`: the notice
// names the send ("INFO 82"). `transceiverFile`: the file the notice named,
// for the other notices. `namesNoneWaiting`, when given, is set when a
// naming notice is surely about none of the entries still waiting for one
// (the answer holds more naming notices from it on than there are such
// entries, or none waits but those whose lines are still to go).
QList<Change> ownerless(QByteArrayView index, const QString& les, const QString& newReference,
                        const QString& newStatus, const NoticeOwners& owners, bool handOver,
                        const QStringList& unconfirmed, QStringList& couldOwn,
                        const QString& transceiverFile = QString(), bool* namesNoneWaiting = nullptr);

// Whether `name` reads as a transceiver file name: "OUT." and three
// characters, as the transceiver names the messages it holds.
bool readsAsTransceiverFile(const QString& name);

// Whether the message file of `f` is one of `files` (capitals ignored).
bool fileAmong(const OutBoxMatching::Fields& f, const std::vector<OutBoxMatching::Criterion>& files);
std::vector<OutBoxMatching::Criterion> fileCriteria(const QStringList& names);

} // namespace OutBox::detail
