#pragma once
// What the main window's status panel shows for a session state, worked out
// without the window: which transceiver picture, the mobile-number caption,
// the GPS time panel and where the view buttons of the Views frame go.
#include <QString>
#include <QtGlobal>

namespace StatusPanel {

inline const QString kPictureQ720 = QStringLiteral("PictureQ720");
inline const QString kPictureQ720AB = QStringLiteral("PictureQ720AB");
inline const QString kPictureQ724A = QStringLiteral("PictureQ724A");
inline const QString kPictureQ726 = QStringLiteral("PictureQ726");

// The picture of the transceiver family, by product type and model; "" for
// an unknown transceiver (only the blank background shows).
QString pictureFor(int productType, int productModel);

// "Mobile number: 123456789", or "Mobile number: <unknown>" below 1.
QString mobileNumberText(qint32 mobileNumber);

// The antenna bar's value for a signal strength (steps of 20; the bar itself
// clamps at 100).
int antennaBarValue(int signalStrength);

// Status-bar panel 1: the GPS time in UTC with the date as tooltip, or "No GPS
// info" for both while either text is missing. The session keeps a GPS text
// only when it reads as a date or a time.
struct GpsPanel {
    QString text;
    QString toolTip;
};
GpsPanel gpsPanel(const QString& strGpsDate, const QString& strGpsTime);

// Label6 in debug mode: "E" while EGCs are fetched, "M" while messages are,
// a blank otherwise, joined by ",".
QString transferMarks(bool processingEgcs, bool processingMsgs);

// The Views frame's buttons (twips): the editor button stays at 240 and the
// distress editor button, when shown, at 1035; the others follow it. The
// Forms button is placed only while the Forms menu is shown (formsTop -1
// otherwise). The frame is as high as its shown buttons plus 380.
struct ViewButtons {
    int inboxTop = 0;
    int outboxTop = 0;
    int egcTop = 0;
    int formsTop = -1;
    int frameHeight = 0;
};
inline constexpr int kViewButtonHeight = 800;
inline constexpr int kEditorButtonTop = 240;
inline constexpr int kDistressEditorButtonTop = 1035;
ViewButtons viewButtons(bool distressEditorShown, bool formsShown);

// The distress editor is offered for the SOLAS types with a distress function.
bool distressEditorOffered(qint32 solasType);

} // namespace StatusPanel
