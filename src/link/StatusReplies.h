#pragma once
// The status poll and the parsers of the status replies ("st -w", "ru -g",
// "se -p", "st -s", "st -v"). Each parser takes the whole reply, from the
// echoed command line to the prompt, writes the session and reaches windows
// only through LinkView and Windows (link/LinkView.h, core/Windows.h). A reply
// that lacks a label or holds a value out of range leaves the affected values
// as they were; one the transceiver did not finish (a restart, a pause or a
// reopened port cut it) changes nothing and queues nothing. Nothing here throws.
#include <QString>

namespace Module1 {
// Queues the status queries of the 10-second poll (see the .cpp for the order).
void QueueStatusPoll();
// "st -w": status block, GPS clock, signal, version, ocean region, protocol,
// status field, channel, serial and mobile numbers, preferred ocean, status window.
void ParseTransceiverStatus(const QString& reply);
// "ru -g": GPS test summary into the GPS status window and the session's GPS status.
void ParseGpsStatusReply(const QString& reply);
// "se -p": position, course, speed and fix time into the session.
void ParsePositionReply(const QString& reply);
// Insert-menu lines for the message editor.
void InsertPositionText();
void InsertSpeedCourseText();
} // namespace Module1

namespace UsefullRoutines {
// "st -s": the digit behind the first STX; a lost signal asks for "st -w".
void ParseSignalStrength(const QString& reply);
} // namespace UsefullRoutines

// A parser the main window owns by design; it lives here so that tests reach
// it without a window.
namespace MainFormReplies {
// "st -v": whether the transceiver is of the older family.
void ParseStVReply(const QString& reply);
} // namespace MainFormReplies

namespace StatusReplies {
// The lines the editor's Insert menu adds (with their CR LF).
QString positionInsertText();
QString speedCourseInsertText();
// The transceiver status window's text as the parser keeps it (it grows with
// each status reply; the oldest part is dropped past 6000 characters).
QString transceiverStatusText();
// Forgets the status window's text (the menu's Transceiver Status query
// starts the window over).
void clearTransceiverStatusText();
} // namespace StatusReplies
