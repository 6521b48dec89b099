#include "messaging/PipelineLookups.h"

#include "core/UsefullRoutines_Les.h"
#include "messaging/TransmissionText.h"

namespace PipelineLookups {

bool isLesId(const QString& les)
{
    return les.size() <= 3 && TransmissionText::isDigits(les) && UsefullRoutines::IsValidLesId(qint16(les.toInt()));
}

bool isSpecialAccessCode(const QString& code)
{
    return code.size() <= 5 && TransmissionText::isDigits(code);
}

bool isDnid(const QString& dnid)
{
    return dnid.size() <= 5 && TransmissionText::isDigits(dnid);
}

bool isDnidMember(const QString& member)
{
    return member.size() <= 3 && TransmissionText::isDigits(member) && member.toInt() >= 1 && member.toInt() <= 255;
}

bool isPrefix(const QString& prefix)
{
    return prefix.size() == 2 && TransmissionText::isDigits(prefix);
}

} // namespace PipelineLookups
