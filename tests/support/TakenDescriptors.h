#pragma once
// Every file descriptor the process may still open, taken (duplicates of
// standard input) until the system refuses one, and given back when the
// object goes or release() is called: the state of a program whose limit
// others have used up.
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace testing_support {

class TakenDescriptors {
public:
    TakenDescriptors()
    {
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            m_taken.push_back(fd);
        m_exhausted = errno == EMFILE;
    }
    ~TakenDescriptors() { release(); }
    TakenDescriptors(const TakenDescriptors&) = delete;
    TakenDescriptors& operator=(const TakenDescriptors&) = delete;

    // True when the last one was refused for want of descriptors.
    bool exhausted() const { return m_exhausted; }
    void release()
    {
        for (const int fd : m_taken)
            ::close(fd);
        m_taken.clear();
    }

private:
    std::vector<int> m_taken;
    bool m_exhausted = false;
};

} // namespace testing_support
