#pragma once
// Bytes of a file changed in place, as a failing disk would change them.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Flips `size` bytes at `offset` of the file (each one's bits, so flipping again mends them).
inline bool flipBytes(const QString& path, qint64 offset, qint64 size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    QByteArray b(size, '\0');
    bool ok = fd >= 0 && ::pread(fd, b.data(), size_t(size), offset) == size;
    for (char& c : b) c = char(c ^ 0x5a);
    ok = ok && ::pwrite(fd, b.constData(), size_t(size), offset) == size;
    if (fd >= 0) ::close(fd);
    return ok;
}
