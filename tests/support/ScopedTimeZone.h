#pragma once
// Sets the process's local time zone (a zone name or a POSIX rule) for the
// life of the object and restores the machine's own after it, so tests of
// local-time conversions do not depend on where they run.
#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace testing_support {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone = nullptr)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        if (zone)
            use(zone);
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void use(const char* zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace testing_support
