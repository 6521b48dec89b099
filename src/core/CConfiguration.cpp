#include "core/CConfiguration.h"

#include <stdexcept>
#include <string>

namespace Module1 {
SharedObject<CConfiguration> gConfiguration;
}

void CConfiguration::requireRegion(OceanRegion ocean)
{
    // A wrong region here is a caller's bug; it must reach the caller's own
    // error handling rather than pick some other region's slot.
    if (!isRegion(ocean))
        throw std::out_of_range("ocean region " + std::to_string(ocean) + " is out of range");
}

void CConfiguration::SetDefaultLes(OceanRegion ocean, const QString& lesId)
{
    requireRegion(ocean);
    m_defaultLes[ocean] = lesId;
}

QString CConfiguration::DefaultLes(OceanRegion ocean) const
{
    requireRegion(ocean);
    return m_defaultLes[ocean];
}

void CConfiguration::SetDefaultISPLes(OceanRegion ocean, const QString& lesId)
{
    requireRegion(ocean);
    m_providerLes[ocean] = lesId;
}

QString CConfiguration::DefaultISPLes(OceanRegion ocean) const
{
    return isRegion(ocean) ? m_providerLes[ocean] : QString();
}

qint16 CConfiguration::GetDistressGenLes(OceanRegion ocean) const
{
    if (isRegion(ocean))
        return m_distressGenLes[ocean];
    if (isRegion(m_lastOcean))
        return m_distressGenLes[m_lastOcean];
    return 0;
}

void CConfiguration::SetDistressGenLes(OceanRegion ocean, qint16 lesId)
{
    if (isRegion(ocean))
        m_distressGenLes[ocean] = lesId;
}

QString CConfiguration::AvailableLESs(OceanRegion ocean) const
{
    return isRegion(ocean) ? m_availableLes[ocean] : QString();
}

bool CConfiguration::SetavailableLESs(OceanRegion ocean, const QString& list)
{
    if (!isRegion(ocean))
        return false;
    m_availableLes[ocean] = list;
    return true;
}

void CConfiguration::SetLastOcean(OceanRegion ocean)
{
    if (isRegion(ocean))
        m_lastOcean = ocean;
}
