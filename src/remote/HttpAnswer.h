#pragma once
// What a connection of the forms server sends back: the response in memory
// or, when it is large, in a file of its own that no folder lists, read from
// there as the client takes it. A client that takes a large page slowly then
// holds none of the program's memory for it, only a descriptor and the
// file's blocks on disk, which go when the connection ends.
#include <QByteArray>
#include <QString>

#include <memory>

class HttpAnswer {
public:
    HttpAnswer() = default;
    HttpAnswer(QByteArray bytes) // NOLINT: an answer in memory is just its bytes
        : m_bytes(std::move(bytes))
    {
    }

    // `bytes` as an answer: from `fileFrom` bytes on written to an unnamed
    // file in `folder` and let go, on the calling thread. Kept in memory when
    // the file cannot be made or written (a full disk), when its descriptor
    // would be `fdCeiling` or above (the descriptors the rest of the program
    // needs, as the server keeps them for it), or when the files of all
    // answers would hold more than kMaxFileBytes.
    static HttpAnswer keptSmall(QByteArray bytes, const QString& folder, qint64 fileFrom, int fdCeiling);

    qint64 size() const;
    bool inFile() const { return m_file != nullptr; }
    // The file's descriptor (-1 for an answer in memory); its bytes start at
    // offset 0.
    int fd() const;
    // The bytes of an answer in memory.
    const QByteArray& bytes() const { return m_bytes; }
    // Takes the bytes out (to be let go elsewhere) and lets the file go.
    QByteArray release();

    // The bytes all answers' files hold now.
    static qint64 bytesInFiles();
    static constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;

private:
    struct File;
    QByteArray m_bytes;
    std::shared_ptr<const File> m_file;
};
