#include "messaging/TransmissionText.h"
#include "core/UsefullRoutines.h"

#include "messaging/CommandLineValues.h"
#include "messaging/PipelineLookups.h"

namespace TransmissionText {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

bool isDigits(const QString& s)
{
    return CommandLineValues::isDigits(s);
}

bool isOneLine(const QString& s)
{
    return CommandLineValues::isSingleLine(s);
}

// The subject goes into the header on one line; a line break in it would
// start a header line of its own.
QString headerSubject(const QString& subject)
{
    QString s = subject;
    s.replace(kCrLf, QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

bool isCommandWord(const QString& s)
{
    return CommandLineValues::isSafeToken(s);
}

// The items of a ";"-separated cell; empty items are no recipients.
QStringList itemsOf(const QString& cell)
{
    return cell.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool typeHasPrefix(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 7;
}

// The address of a converted recipient is one the transceiver and the LES can
// take: digits for the numbered networks, an e-mail address on one line.
bool isSendableAddress(int type, const QString& address)
{
    switch (type) {
    case 0:
        return !address.trimmed().isEmpty() && isOneLine(address);
    case 5:
        return PipelineLookups::isSpecialAccessCode(address);
    case 6:
        return PipelineLookups::isDnid(address);
    default:
        return isDigits(address);
    }
}

// "-e" for a destination: a DNID is "<dnid>,<member>" (the member may be left
// out), everything else one command word.
bool isSendableExtension(quint8 network, const QString& extension)
{
    if (extension.isEmpty())
        return true;
    if (network == NetworkDnid) {
        const qsizetype comma = extension.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        const QString member = extension.mid(comma + 1);
        return PipelineLookups::isDnid(extension.left(comma))
            && (member.isEmpty() || PipelineLookups::isDnidMember(member));
    }
    if (network == NetworkSpecialAccess && !extension.contains(QLatin1Char(',')))
        return isCommandWord(extension);
    return isCommandWord(extension) && !extension.contains(QLatin1Char(','));
}

// Converted number of a telex, fax, mobile, PSTN or X.25 entry: the
// international "00" or "+" goes, an 8-bit mobile and every X.25 address
// reach the ocean regions 580-584 through 1110-1114, the prefix goes in
// front.
QString convertNumber(int type, int format, const QString& number, const QString& extra)
{
    QString n = number;
    if (n.startsWith(QLatin1String("00")))
        n.remove(0, 2);
    if (n.startsWith(QLatin1Char('+')))
        n.remove(0, 1);
    if ((type == 3 && format == 2) || type == 7) {
        for (int region = 0; region <= 4; ++region) {
            if (n.startsWith(QStringLiteral("58%1").arg(region))) {
                n.replace(0, 3, QStringLiteral("111%1").arg(region));
                break;
            }
        }
    }
    return extra + n;
}

namespace {

struct EmailHeader {
    QString toPrefix, ccPrefix, bccPrefix, subjectPrefix, messagePrefix, serviceAddress, delimiter;
};

EmailHeader emailHeaderOf(const QString& provider)
{
    using PipelineLookups::ispElement;
    EmailHeader h;
    h.toPrefix = ispElement(provider, 6);
    h.ccPrefix = ispElement(provider, 7);
    h.bccPrefix = ispElement(provider, 8);
    h.subjectPrefix = ispElement(provider, 9);
    h.messagePrefix = ispElement(provider, 10);
    h.serviceAddress = ispElement(provider, 12);
    h.delimiter = ispElement(provider, 13);
    return h;
}

} // namespace

// The text with the header of its destination type. False when an address
// could add a line of its own to the header.
bool buildText(quint8 type, quint8 network, const QString& provider, const QStringList& to, const QStringList& cc,
               const QStringList& bcc, const QString& subject, bool emailSubjectWhenEmpty, const QString& text,
               QString& result)
{
    for (const QStringList* list : {&to, &cc, &bcc}) {
        for (const QString& a : *list) {
            if (!isOneLine(a))
                return false;
        }
    }
    const QString oneLineSubject = headerSubject(subject);
    const QString subjectLine
        = oneLineSubject.isEmpty() ? QString() : QStringLiteral("Subject: ") + oneLineSubject + kCrLf;
    QString out;
    switch (type) {
    case 0: {
        if (!PipelineLookups::isProviderUsable(provider))
            return false;
        const EmailHeader h = emailHeaderOf(provider);
        if (network == NetworkX25) {
            if (!isOneLine(h.serviceAddress))
                return false;
            out += h.serviceAddress + QStringLiteral("+") + kCrLf + kCrLf;
        }
        bool lineBefore = false;
        if (!to.isEmpty()) {
            out += h.toPrefix + to.join(h.delimiter);
            lineBefore = true;
        }
        if (!cc.isEmpty()) {
            if (lineBefore)
                out += kCrLf;
            out += h.ccPrefix + cc.join(h.delimiter);
            lineBefore = true;
        }
        if (!bcc.isEmpty()) {
            if (lineBefore)
                out += kCrLf;
            out += h.bccPrefix + bcc.join(h.delimiter);
        }
        if (emailSubjectWhenEmpty || !oneLineSubject.isEmpty())
            out += kCrLf + h.subjectPrefix + oneLineSubject;
        if (!h.messagePrefix.isEmpty())
            out += kCrLf + UsefullRoutines::trimBlanks(h.messagePrefix);
        out += kCrLf + text;
        if (network == NetworkX25)
            out += kCrLf;
        break;
    }
    case 5:
        out = subjectLine + text;
        break;
    case 6:
        out = kCrLf + subjectLine + text;
        break;
    default:
        for (const QStringList* list : {&to, &cc, &bcc}) {
            for (const QString& a : *list)
                out += a + QStringLiteral("+") + kCrLf;
        }
        out += kCrLf + subjectLine + text;
        break;
    }
    result = out;
    return true;
}

QString buildSendLine(const QString& fileName, const QString& les, const QString& time, const QString& date,
                      const QString& service, quint8 network, quint8 presentation, const QString& extension,
                      bool distress, bool print, bool confirmation)
{
    QString line = QStringLiteral("tx ") + fileName + QStringLiteral(" -c ") + les;
    if (!time.isEmpty())
        line += QStringLiteral(" -h ") + time;
    if (!date.isEmpty())
        line += QStringLiteral(" -y ") + date;
    line += QStringLiteral(" -s ") + service;
    line += QStringLiteral(" -t ") + QString::number(network);
    line += QStringLiteral(" -l ") + QString::number(presentation);
    if (!extension.isEmpty())
        line += QStringLiteral(" -e ") + extension;
    if (distress)
        line += QStringLiteral(" -a");
    if (!print)
        line += QStringLiteral(" -n");
    if (confirmation)
        line += QStringLiteral(" -v");
    return line.trimmed();
}


} // namespace TransmissionText
