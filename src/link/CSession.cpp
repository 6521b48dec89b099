/*
 * Holds the last known state of the transceiver link, plus the variables shared through Module1.
 * Setters turn the transceiver's texts into checked values: an unreadable date, time or position
 * becomes a fixed unknown value, while an unreadable course, speed or version number leaves the
 * old one. The GPS date and time setters both end in takeGpsReading(), which joins them into one
 * UTC reading that KnownGpsUtc() later moves forward by the elapsed time. Reset() and SetPos()
 * both rely on ResetPos() for the unknown position.
 */
#include "link/CSession.h"

#include "link/ReplyText.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>


SharedObject<CSession> Module1::gSession;
MobileIdentity Module1::gKnownMobileIdentity;
QString Module1::gReplyText;
QString Module1::gTransceiverSerialNo;
bool Module1::gShowDistressModeForm = false;
bool Module1::gShowOption112Form = false;

void Module1::ResetKnownMobileIdentity()
{
    gKnownMobileIdentity = MobileIdentity();
}

namespace {

const QDate kNoGpsDate(1980, 1, 1);

// The transceiver writes numeric dates; accept the usual numeric orders and
// whatever the PC's own short format is.
QDate readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The first matching format wins, so the day comes before the month whatever the PC's setting:
    // "05/06/2024" is 5 June. The locale's own form is tried only after these fail.
    const QStringList formats = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"),
                                 QStringLiteral("yyyy.MM.dd"), QStringLiteral("dd-MM-yyyy"),
                                 QStringLiteral("dd.MM.yyyy"),  QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("d-M-yyyy"),    QStringLiteral("d.M.yyyy"),
                                 QStringLiteral("d/M/yyyy")};
    for (const QString& f : formats) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
    return local.isValid() ? local : QDate();
}

QTime readTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(f));
        if (time.isValid())
            return time;
    }
    return {};
}

// Whole byte value 0..255 from a position field such as "012".
bool readByte(const QString& text, quint8* out)
{
    bool ok = false;
    // toInt() reads base 10, so the leading zero of "012" still gives 12. Blanks, dashes and 256
    // fail and leave *out as it was.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 255)
        return false;
    *out = static_cast<quint8>(v);
    return true;
}

} // namespace

CSession::CSession()
{
    Reset();
}

void CSession::setStrGPSDate(const QString& text)
{
    const QDate d = readDate(text);
    if (d.isValid()) {
        m_strGpsDate = text;
        m_gpsDate = d;
    } else {
        m_strGpsDate.clear();
        m_gpsDate = kNoGpsDate;
    }
    takeGpsReading();
}

void CSession::setStrGPSTime(const QString& text)
{
    const QTime t = readTime(text);
    if (t.isValid()) {
        m_strGpsTime = text;
        m_gpsTime = t;
    } else {
        m_strGpsTime.clear();
        // Midnight is a real time too, so the emptied text, not this value, tells takeGpsReading()
        // that the time is unknown.
        m_gpsTime = QTime(0, 0);
    }
    takeGpsReading();
}

void CSession::takeGpsReading()
{
    // The date and the time come one after the other from one reply; each
    // write takes the pair as it then stands, so the second completes it.
    if (m_strGpsDate.isEmpty() || m_strGpsTime.isEmpty() || m_gpsDate == kNoGpsDate) {
        m_gpsReading = QDateTime();
        return;
    }
    m_gpsReading = QDateTime(m_gpsDate, m_gpsTime, QTimeZone::utc());
    // Stamped together with the reading, because KnownGpsUtc() adds the difference: 12:00:00 read
    // at 5000 ms and asked for at 65000 ms gives 12:01:00.
    m_gpsReadingAtMs = platform::clock().monotonicMs();
}

QDateTime CSession::KnownGpsUtc() const
{
    if (!m_gpsReading.isValid())
        return {};
    return m_gpsReading.addMSecs(platform::clock().monotonicMs() - m_gpsReadingAtMs);
}

void CSession::setMobileType(qint64 v)
{
    // The range is checked before narrowing; cast first, 65537 would wrap to 1 and pass as a known
    // type.
    m_mobileType = static_cast<qint16>((v < 0 || v > 5) ? 0 : v);
}

void CSession::setProductType(qint64 v)
{
    m_productType = static_cast<qint16>((v < 0 || v > 4) ? 0 : v);
}

void CSession::setProductModel(qint64 v)
{
    m_productModel = static_cast<qint16>((v < 0 || v > 11) ? 0 : v);
}

void CSession::setSolasType(qint64 v)
{
    m_solasType = static_cast<qint32>((v < 0 || v > 3) ? 0 : v);
}

void CSession::setSwVersion(const QString& text)
{
    m_swVerStr = text;
    qint16 v = 0;
    // For "1.43" the three steps read "143", "1" and "43"; mid(2) counts on a one-character major
    // number and its dot.
    if (LinkText::readInt16(QString(text).remove(u'.'), &v))
        m_swVerInt = v;
    if (LinkText::readInt16(text.left(1), &v))
        m_swVerMajor = v;
    if (LinkText::readInt16(text.mid(2), &v))
        m_swVerMinor = v;
}

void CSession::ResetPos()
{
    const qint16 course = m_position.Course;
    const qint16 speed = m_position.Speed;
    m_position = PositionRecord();
    m_position.Course = course;
    m_position.Speed = speed;
    m_gpsStatusText = QStringLiteral("False");
}

void CSession::SetPos(const QString& position, const QString& course, const QString& updated, const QString& speed,
                      bool valid)
{
    // A doubled blank makes an empty field and so a wrong count: that is
    // how the transceiver's "no position" shapes are told apart.
    const QStringList f = position.split(u' ');
    bool stored = false;
    if (f.size() == 8) {
        // Parsed into a copy, so a bad field half way leaves no mix of old and new coordinates.
        // "55 40 12 N 012 05 30 E" gives 55, 40, 12 north and 12, 5, 30 east.
        PositionRecord p = m_position;
        if (readByte(f[0], &p.LatDeg) && readByte(f[1], &p.LatMin) && readByte(f[2], &p.LatHundredths)
            && readByte(f[4], &p.LonDeg) && readByte(f[5], &p.LonMin) && readByte(f[6], &p.LonHundredths)) {
            p.South = f[3] == QLatin1String("S");
            p.West = f[7].startsWith(u'W');
            m_position = p;
            stored = true;
        }
    }
    // Eight fields that are not whole bytes (dashes while there is no fix)
    // count as no position at all rather than a stale one.
    if (!stored)
        ResetPos();
    // These writes have to follow ResetPos(), which replaces the whole record except course and
    // speed. ResetPos() also sets the GPS status text to "False", so a status written before a
    // call without a position is lost.
    LinkText::readInt16(course, &m_position.Course);
    LinkText::readInt16(speed, &m_position.Speed);
    m_position.Updated = updated;
    m_position.Valid = valid;
}

void CSession::Reset()
{
    m_mesConnected = false;
    m_tdmChannel = 0;
    m_tdmOrigin = 0;
    m_tdmType.clear();
    m_loggedIn = false;
    m_syncronization = false;
    m_signalStrength = 0;
    m_currentOcean = 4;
    m_lastOcean = 4;
    m_currentChannel.clear();
    m_currentProtocol.clear();
    // With both texts empty but m_gpsReading kept, the first date or time written after a reset
    // drops the known clock until its partner arrives.
    m_strGpsDate.clear();
    m_strGpsTime.clear();
    m_mobileType = 0;
    m_mobileNumber = 0;
    m_productType = 0;
    m_productModel = 0;
    m_solasType = 0;
    m_swVerStr.clear();
    m_swVerInt = 0;
    m_swVerMajor = 0;
    m_swVerMinor = 0;
    m_swVerBuild = 0;
    m_inDistressTestMode = false;
    m_mobileChanged = false;
    m_pcbNumber.clear();
    m_addDistressAlertToOutbox = false;
    m_distressAlertStatus = 0;
    m_processingEgcs = false;
    m_processingMsgs = false;
    m_mobileTypeQ720AB = false;
    m_messagePriority = 0;

    // GPSDate, GPSTime, the known GPS clock, course and speed survive a
    // reset on purpose.
    ResetPos();
}

void CSession::ResetKeepingLastReadings()
{
    const qint32 number = m_mobileNumber;
    // Copied before Reset() wipes it; the copy brings back coordinates, fix time and valid flag,
    // while the GPS status text stays "False".
    const PositionRecord position = m_position;
    Reset();
    m_mobileNumber = number;
    m_position = position;
}

QString CSession::PositionText() const
{
    const PositionRecord& p = m_position;
    const auto n = [](quint8 v) { return QString::number(int(v)); };
    return n(p.LatDeg) + u',' + n(p.LatMin) + u'.' + n(p.LatHundredths) + (p.South ? u'S' : u'N') + QStringLiteral(" , ")
        + n(p.LonDeg) + u',' + n(p.LonMin) + u'.' + n(p.LonHundredths) + (p.West ? u'W' : u'E');
}

QString CSession::SpeedText() const
{
    return QString::number(m_position.Speed);
}

QString CSession::CourseText() const
{
    return QString::number(m_position.Course);
}

// The mobile number, mobile type and product type are not compared. Right after Reset() the
// session matches a blank MobileIdentity, so against one this returns false until a compared
// member is set.
bool CSession::IdentityChanged(const MobileIdentity& known) const
{
    return m_pcbNumber != known.PCBNumber || m_swVerStr != known.SwVerStr || m_productModel != known.ProductModel;
}
