#pragma once
// Points every COM port 1..16 at a path of its own in a temporary folder
// (through the KESTROVA_COM<n> variables) for the length of one test, so the
// machine's real serial devices never take part. Ports start absent.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <optional>

namespace testing_support {

class ScopedComPorts {
public:
    static constexpr int kPorts = 16;
    ScopedComPorts();
    ~ScopedComPorts();
    ScopedComPorts(const ScopedComPorts&) = delete;
    ScopedComPorts& operator=(const ScopedComPorts&) = delete;

    // Creates the port's device node (an empty file: present, but no terminal).
    void makePresent(int port);
    // Points the port at an existing device, such as a pseudo-terminal.
    void map(int port, const QString& device);
    QString device(int port) const;

private:
    QTemporaryDir m_dir;
    std::array<std::optional<QByteArray>, kPorts + 1> m_saved;
};

} // namespace testing_support
