#pragma once
// How the layers meet: the lower side declares what it needs as a small
// interface in its own folder; the upper side implements it and installs its
// implementation for as long as an Installation object lives (the main window
// for its lifetime, a test for its own). Callers reach the one installed with
// Seam<Interface>::get(); while none is installed they get the interface's own
// defaults (which do nothing), so the logic below runs without windows.
//
// A second installation while one is in force is a fault of the program's
// wiring, not something to resolve by taking the newest: it throws. Whether an
// installation was left behind can be asked (tests check it after each case).
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <typeinfo>

namespace seams {

class AlreadyInstalled : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
inline QStringList& installed()
{
    static QStringList names;
    return names;
}
inline void noteInstalled(const char* name)
{
    installed().append(QString::fromLatin1(name));
}
inline void noteUninstalled(const char* name)
{
    installed().removeOne(QString::fromLatin1(name));
}
} // namespace detail

// The names of the interfaces installed right now (for the tests' check that
// nothing is left installed).
inline QStringList installedNames()
{
    return detail::installed();
}

} // namespace seams

template <class Interface>
class Seam {
public:
    // The installed implementation, or the interface's defaults.
    static Interface& get() { return s_current ? *s_current : fallback(); }
    static bool isInstalled() { return s_current != nullptr; }

    class Installation {
    public:
        explicit Installation(Interface& provider)
            : m_provider(&provider)
        {
            if (s_current)
                throw seams::AlreadyInstalled(std::string("a second ") + typeid(Interface).name()
                                              + " installed while one is in force");
            s_current = m_provider;
            seams::detail::noteInstalled(typeid(Interface).name());
        }
        ~Installation()
        {
            if (s_current == m_provider) {
                s_current = nullptr;
                seams::detail::noteUninstalled(typeid(Interface).name());
            }
        }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        Interface* m_provider;
    };

private:
    static Interface& fallback()
    {
        static Interface none;
        return none;
    }
    static inline Interface* s_current = nullptr;
};
