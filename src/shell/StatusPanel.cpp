/*
 * Pure functions turn session values into the picture name, texts and positions of a status
 * display; they share no state, so they can be called in any order.
 */
#include "shell/StatusPanel.h"

namespace StatusPanel {

QString pictureFor(int productType, int productModel)
{
    switch (productType) {
    case 1:
        // The model matters for type 1 only; the other types ignore it.
        return productModel == 1 ? kPictureQ720AB : kPictureQ720;
    case 2:
        return kPictureQ720;
    case 3:
        return kPictureQ724A;
    case 4:
        return kPictureQ726;
    default:
        return QString();
    }
}

QString mobileNumberText(qint32 mobileNumber)
{
    return QStringLiteral("Mobile number: ")
           + (mobileNumber < 1 ? QStringLiteral("<unknown>") : QString::number(mobileNumber));
}

int antennaBarValue(int signalStrength)
{
    // Not clamped here: 5 gives 100, 6 gives 120.
    return signalStrength * 20;
}

GpsPanel gpsPanel(const QString& strGpsDate, const QString& strGpsTime)
{
    // Text of blanks alone counts as missing; the trimming serves this test only, and the texts
    // are shown untrimmed.
    if (strGpsDate.trimmed().isEmpty() || strGpsTime.trimmed().isEmpty()) {
        const QString none = QStringLiteral("No GPS info");
        return {none, none};
    }
    const QString text = strGpsTime + QStringLiteral(" UTC");
    return {text, strGpsDate + QLatin1Char(' ') + text};
}

QString transferMarks(bool processingEgcs, bool processingMsgs)
{
    return QString(processingEgcs ? QLatin1Char('E') : QLatin1Char(' ')) + QLatin1Char(',')
           + (processingMsgs ? QLatin1Char('M') : QLatin1Char(' '));
}

ViewButtons viewButtons(bool distressEditorShown, bool formsShown)
{
    ViewButtons b;
    // Each button takes the next 795-twip step below the one above it.
    const int first = distressEditorShown ? 1830 : 1035;
    b.inboxTop = first;
    b.outboxTop = first + 795;
    b.egcTop = first + 2 * 795;
    // Counts the editor button too, though its top is not set here.
    const int shownButtons = distressEditorShown ? 5 : 4;
    // Without the distress editor 4 * 800 + 380 = 3580; the Forms button makes it 4380.
    b.frameHeight = shownButtons * kViewButtonHeight + 380;
    if (formsShown) {
        b.formsTop = first + 3 * 795;
        b.frameHeight += kViewButtonHeight;
    }
    return b;
}

bool distressEditorOffered(qint32 solasType)
{
    return solasType == 2 || solasType == 3;
}

} // namespace StatusPanel
