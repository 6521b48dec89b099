#pragma once
// The in-memory configuration every file path is built on: the data folder,
// the last ocean region the transceiver was logged into and, per ocean region,
// the default LES, the e-mail provider's LES, the distress-alert LES and the
// LES ids known there. Nothing of it is kept on disk by this class: start-up
// fills it from the settings file and the LES list files, reply parsers and
// dialogs update it. No value stored here is checked.
#include "core/Definitions.h"
#include "core/SharedObject.h"

#include <QString>

#include <array>

class CConfiguration {
public:
    // The data folder, as settled at start-up (no trailing separator required).
    // Stored unchanged.
    QString DataPath;

    // Default LES of ocean 0 to 3 as the settings file holds it ("000" or ""
    // means none chosen). Throw std::out_of_range for an ocean above 3 and
    // store nothing.
    void SetDefaultLes(OceanRegion ocean, const QString& lesId);
    QString DefaultLes(OceanRegion ocean) const;

    // LES of the default e-mail service provider. Setting throws
    // std::out_of_range for an ocean above 3; reading gives "" there.
    void SetDefaultISPLes(OceanRegion ocean, const QString& lesId);
    QString DefaultISPLes(OceanRegion ocean) const;

    // Whether the transceiver takes four extra NAVAREAs in its EGC set-up.
    bool Support4ExtraNavAreas() const { return m_support4ExtraNavAreas; }
    void SetSupport4ExtraNavAreas(bool value) { m_support4ExtraNavAreas = value; }

    // Distress-alert LES of a region. An ocean above 3 reads the region of
    // LastOcean instead, and 0 when that is none as well; setting it for an
    // ocean above 3 is ignored.
    qint16 GetDistressGenLes(OceanRegion ocean) const;
    void SetDistressGenLes(OceanRegion ocean, qint16 lesId);

    // The LES ids known for a region, three-digit ids joined by "," ("101,102").
    // "" for an ocean above 3; setting there stores nothing and returns false.
    QString AvailableLESs(OceanRegion ocean) const;
    bool SetavailableLESs(OceanRegion ocean, const QString& list);

    // The last region the transceiver was seen logged into; 4 until it has
    // reported one. Setting a value above 3 is ignored, so it never goes back
    // to 4.
    OceanRegion LastOcean() const { return m_lastOcean; }
    void SetLastOcean(OceanRegion ocean);

private:
    static bool isRegion(OceanRegion ocean) { return ocean < Definitions::kOceanCount; }
    static void requireRegion(OceanRegion ocean);

    std::array<QString, Definitions::kOceanCount> m_defaultLes;
    std::array<QString, Definitions::kOceanCount> m_providerLes;
    bool m_support4ExtraNavAreas = false;
    std::array<qint16, Definitions::kOceanCount> m_distressGenLes {};
    std::array<QString, Definitions::kOceanCount> m_availableLes;
    OceanRegion m_lastOcean = Definitions::kNoOcean;
};

namespace Module1 {
extern SharedObject<CConfiguration> gConfiguration;
}
