#pragma once
// What the program knows about the transceiver and its link at this moment.
// The reply parsers, the notice handling and the link pump write it; nearly
// every window reads it. Nothing is stored on disk, nothing is announced:
// readers look at the members whenever they need them.
//
// Members are read through a getter named after the member and written
// through set<Member>(). Identity members keep only values in their range
// (anything else is stored as 0, never refused); the GPS date and time texts
// and the software version derive their companion values when written.
#include "core/SharedObject.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

// The ship's position as the transceiver reports it. A LatDeg of 255 is how
// readers recognise an unknown position.
struct PositionRecord {
    quint8 LatDeg = 255;
    quint8 LatMin = 255;
    quint8 LatHundredths = 255;
    bool South = false;
    quint8 LonDeg = 255;
    quint8 LonMin = 255;
    quint8 LonHundredths = 255;
    bool West = false;
    qint16 Course = 0;
    qint16 Speed = 0;
    QString Updated; // time of the fix, a blank and the time zone name
    bool Valid = false;
};

// The identity last seen by the event timer; a difference from the session
// means another transceiver (or none) is on the line.
struct MobileIdentity {
    qint32 MobileNumber = 0;
    qint32 MobileType = 0;
    qint32 ProductType = 0;
    qint32 ProductModel = 0;
    QString SwVerStr;
    QString PCBNumber;
};

class CSession {
public:
    CSession();

    bool MesConnected() const { return m_mesConnected; }
    void setMesConnected(bool v) { m_mesConnected = v; }
    qint16 TDMChannel() const { return m_tdmChannel; }
    void setTDMChannel(qint16 v) { m_tdmChannel = v; }
    qint16 TDMOrigin() const { return m_tdmOrigin; }
    void setTDMOrigin(qint16 v) { m_tdmOrigin = v; }
    QString TDMType() const { return m_tdmType; }
    void setTDMType(const QString& v) { m_tdmType = v; }
    bool LoggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool v) { m_loggedIn = v; }
    bool Syncronization() const { return m_syncronization; }
    void setSyncronization(bool v) { m_syncronization = v; }
    // Steps of 20 percent on the status panel.
    quint8 SignalStrength() const { return m_signalStrength; }
    void setSignalStrength(quint8 v) { m_signalStrength = v; }
    // OceanRegion: 0 AOR-W, 1 AOR-E, 2 POR, 3 IOR, 4 none.
    quint8 CurrentOcean() const { return m_currentOcean; }
    void setCurrentOcean(quint8 v) { m_currentOcean = v; }
    quint8 LastOcean() const { return m_lastOcean; }
    void setLastOcean(quint8 v) { m_lastOcean = v; }
    // "NCS" while the transceiver reports the NCS channel, else empty.
    QString CurrentChannel() const { return m_currentChannel; }
    void setCurrentChannel(const QString& v) { m_currentChannel = v; }
    QString CurrentProtocol() const { return m_currentProtocol; }
    void setCurrentProtocol(const QString& v) { m_currentProtocol = v; }

    // The date text is kept only when it reads as a date; otherwise the text
    // is emptied and the date becomes 1 January 1980.
    QDate GPSDate() const { return m_gpsDate; }
    QString strGPSDate() const { return m_strGpsDate; }
    void setStrGPSDate(const QString& text);
    // Likewise for the time of day; an invalid text gives midnight.
    QTime GPSTime() const { return m_gpsTime; }
    QString strGPSTime() const { return m_strGpsTime; }
    void setStrGPSTime(const QString& text);
    // The transceiver's GPS clock now (UTC): the last reading that gave a
    // date past the no-fix date and a time of day, moved on by the time
    // passed since on the program's monotonic clock. Invalid when no such
    // reading was made, or when the last date or time read said the clock
    // is unknown. A lost link (Reset) does not forget it: the transceiver
    // said nothing about its clock by going silent.
    QDateTime KnownGpsUtc() const;

    // 0 unknown, 1 land mobile, 2 maritime, 3 fishery, 4 aero, 5 ship security alert system.
    qint16 MobileType() const { return m_mobileType; }
    void setMobileType(qint64 v);
    qint32 MobileNumber() const { return m_mobileNumber; }
    void setMobileNumber(qint32 v) { m_mobileNumber = v; }
    // Product family 0..4 (0 unknown).
    qint16 ProductType() const { return m_productType; }
    void setProductType(qint64 v);
    // Model 0..11, index of the product model names (0 unknown).
    qint16 ProductModel() const { return m_productModel; }
    void setProductModel(qint64 v);
    // 1 non-SOLAS without distress, 2 non-SOLAS with distress, 3 SOLAS, 0 unknown.
    qint32 SolasType() const { return m_solasType; }
    void setSolasType(qint64 v);

    // Writing the version text derives SwVerInt ("1.43" -> 143), SwVerMajor
    // (first character) and SwVerMinor (third character on); a step whose
    // text is not a number keeps its old value.
    void setSwVersion(const QString& text);
    QString SwVerStr() const { return m_swVerStr; }
    qint16 SwVerInt() const { return m_swVerInt; }
    qint16 SwVerMajor() const { return m_swVerMajor; }
    qint16 SwVerMinor() const { return m_swVerMinor; }
    qint16 SwVerBuild() const { return m_swVerBuild; }

    bool InDistressTestMode() const { return m_inDistressTestMode; }
    void setInDistressTestMode(bool v) { m_inDistressTestMode = v; }
    bool MobileChanged() const { return m_mobileChanged; }
    void setMobileChanged(bool v) { m_mobileChanged = v; }
    QString PCBNumber() const { return m_pcbNumber; }
    void setPCBNumber(const QString& v) { m_pcbNumber = v; }
    // The next "se -g" reply adds a distress alert entry to the sent items.
    bool AddDistressAlertToOutbox() const { return m_addDistressAlertToOutbox; }
    void setAddDistressAlertToOutbox(bool v) { m_addDistressAlertToOutbox = v; }
    // 1 sending, 2 acknowledged, 3 failed, 0 none.
    quint8 DistressAlertStatus() const { return m_distressAlertStatus; }
    void setDistressAlertStatus(quint8 v) { m_distressAlertStatus = v; }
    bool ProcessingEgcs() const { return m_processingEgcs; }
    void setProcessingEgcs(bool v) { m_processingEgcs = v; }
    bool ProcessingMsgs() const { return m_processingMsgs; }
    void setProcessingMsgs(bool v) { m_processingMsgs = v; }
    // The older family; the identity keywords read it.
    bool MobileTypeQ720AB() const { return m_mobileTypeQ720AB; }
    void setMobileTypeQ720AB(bool v) { m_mobileTypeQ720AB = v; }
    // True exactly when the stored GPS status text is "OK" (case-sensitive).
    bool GpsStatus() const { return m_gpsStatusText == QLatin1String("OK"); }
    QString gpsStatusText() const { return m_gpsStatusText; }
    // 1 is distress.
    quint8 MessagePriority() const { return m_messagePriority; }
    void setMessagePriority(quint8 v) { m_messagePriority = v; }

    // Unknown position; course and speed keep their values.
    void ResetPos();
    // Eight blank-separated position fields ("55 40 12 N 012 05 30 E"),
    // course and speed texts (kept only when numeric), the fix time text and
    // the transceiver's valid flag.
    void SetPos(const QString& position, const QString& course, const QString& updated, const QString& speed,
                bool valid);
    void SetGpsStatus(const QString& text) { m_gpsStatusText = text; }
    // Every member back to its empty value; GPSDate, GPSTime, the known GPS
    // clock, course and speed stay.
    void Reset();
    // As Reset, but the mobile number and the position the transceiver last
    // reported stay too.
    void ResetKeepingLastReadings();

    PositionRecord GetPosition() const { return m_position; }
    // "55,40.12N , 12,5.30E": plain decimal numbers, no padding.
    QString PositionText() const;
    QString SpeedText() const;
    QString CourseText() const;
    // A different board number, version text or model means another transceiver.
    bool IdentityChanged(const MobileIdentity& known) const;

private:
    void takeGpsReading();

    bool m_mesConnected = false;
    qint16 m_tdmChannel = 0;
    qint16 m_tdmOrigin = 0;
    QString m_tdmType;
    bool m_loggedIn = false;
    bool m_syncronization = false;
    quint8 m_signalStrength = 0;
    quint8 m_currentOcean = 4;
    quint8 m_lastOcean = 4;
    QString m_currentChannel;
    QString m_currentProtocol;
    QDate m_gpsDate;
    QString m_strGpsDate;
    QTime m_gpsTime;
    QString m_strGpsTime;
    QDateTime m_gpsReading;      // UTC; invalid while no valid clock is known
    qint64 m_gpsReadingAtMs = 0; // monotonic time of that reading
    qint16 m_mobileType = 0;
    qint32 m_mobileNumber = 0;
    qint16 m_productType = 0;
    qint16 m_productModel = 0;
    qint32 m_solasType = 0;
    QString m_swVerStr;
    qint16 m_swVerInt = 0;
    qint16 m_swVerMajor = 0;
    qint16 m_swVerMinor = 0;
    qint16 m_swVerBuild = 0;
    bool m_inDistressTestMode = false;
    bool m_mobileChanged = false;
    QString m_pcbNumber;
    bool m_addDistressAlertToOutbox = false;
    quint8 m_distressAlertStatus = 0;
    bool m_processingEgcs = false;
    bool m_processingMsgs = false;
    bool m_mobileTypeQ720AB = false;
    quint8 m_messagePriority = 0;
    PositionRecord m_position;
    QString m_gpsStatusText;
};

namespace Module1 {
// The one session; created on first use, released at unload.
extern SharedObject<CSession> gSession;
// The identity the event timer last saw.
extern MobileIdentity gKnownMobileIdentity;
// Empties gKnownMobileIdentity so the next identity counts as a change.
void ResetKnownMobileIdentity();
// Scratch text of the reply parsers: a parser that cuts a block out of its
// reply keeps it here until the next parser overwrites it.
extern QString gReplyText;
// The transceiver's serial number from the last status reply; emptied when
// the transceiver is lost.
extern QString gTransceiverSerialNo;
// Set while distress test mode is on; the event timer shows its banner while set.
extern bool gShowDistressModeForm;
// Set by the Landmobile Alert Setting menu; the alert-LES reply shows the window and clears it.
extern bool gShowOption112Form;
}
