#pragma once
// One outgoing message: subject, text and the recipients sorted by
// destination type, character format and address row. The send dialog builds
// one per send; every transmission owns one that holds only its own group.
#include "messaging/MessagingTypes.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The address row a recipient was typed in.
enum RecipientField : quint8 { RecipientTo = 0, RecipientCc = 1, RecipientBcc = 2 };

constexpr int kRecipientFieldCount = 3; // To, Cc, Bcc

// The recipients of one destination type: one ";"-separated list per format
// and field, at position format * 3 + field.
struct TRecipientSet {
    std::array<QString, kAddressFormatCount * kRecipientFieldCount> cells;

    QString& cell(int format, int field) { return cells[std::size_t(format * kRecipientFieldCount + field)]; }
    const QString& cell(int format, int field) const
    {
        return cells[std::size_t(format * kRecipientFieldCount + field)];
    }
    bool operator==(const TRecipientSet&) const = default;
};

// Eight recipient sets, indexed by destination type.
using RecipientMatrix = std::array<TRecipientSet, kDestinationTypeCount>;

// True when type, format and field address a cell of the matrix.
inline bool isRecipientCell(int type, int format, int field)
{
    return type >= 0 && type < kDestinationTypeCount && format >= 0 && format < kAddressFormatCount && field >= 0
        && field < kRecipientFieldCount;
}

class CMessage {
public:
    // 1 when created; the send dialog sets 32 once nothing more is to be sent.
    quint8 Status() const { return m_status; }
    void setStatus(quint8 v) { m_status = v; }
    qint16 GroupId() const { return m_groupId; }
    void setGroupId(qint16 v) { m_groupId = v; }
    QString Subject() const { return m_subject; }
    void setSubject(const QString& v) { m_subject = v; }
    QString TextField() const { return m_text; }
    void setTextField(const QString& v) { m_text = v; }

    RecipientMatrix GetRecipients() const { return m_recipients; }
    void SetRecipients(const RecipientMatrix& m) { m_recipients = m; }
    RecipientMatrix GetAliases() const { return m_aliases; }
    void SetAliases(const RecipientMatrix& m) { m_aliases = m; }

    // The recipient cell; "" for a cell outside the matrix.
    QString GetRecipientList(quint8 type, quint8 format, quint8 field) const;
    // False and no change for a cell outside the matrix.
    bool SetRecipientList(const QString& list, quint8 type, quint8 format, quint8 field);
    // Appends one item to the cell (";" between items). An empty text changes
    // nothing and succeeds; a cell outside the matrix gives false.
    bool AddRecipient(const QString& text, quint8 type, quint8 format, quint8 field);
    // The alias cell with every ";" turned into "," (as the sent items show it).
    QString GetFieldAliases(quint8 type, quint8 format, quint8 field) const;
    // The non-empty To, Cc and Bcc alias cells of type and format, each with
    // ";" turned into ",", joined by ",".
    QString GetAllAliases(quint8 type, quint8 format) const;
    // The first item of the To cell; "" when it is empty.
    QString GetFirstAddress(quint8 type, quint8 format) const;
    // True when the To, Cc or Bcc cell holds more than blanks.
    bool ExistRecipient(quint8 type, quint8 format) const;

private:
    quint8 m_status = 1;
    qint16 m_groupId = 0;
    QString m_subject;
    QString m_text;
    RecipientMatrix m_recipients {};
    RecipientMatrix m_aliases {};
};
