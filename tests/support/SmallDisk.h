#pragma once
// A folder on a disk a test can fill: a small memory disk where the system lets this process mount
// one, else a limit on the size of the files it writes, which the system refuses the same way.
// fill() leaves no room; leave(bytes) fills it to that much room left, for a step to meet the edge
// wherever its writes reach it.
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

class SmallDisk {
public:
    explicit SmallDisk(const QString& folder, const char* size = "size=512k") : folder_(folder) {
        QDir().mkpath(folder);
        const QByteArray options = QByteArray(size) + ",mode=0700";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk() {
        unfill();
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString folder() const { return folder_; }
    // Bytes the disk has room for now.
    qint64 room() const {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(folder_).constData(), &st) != 0) return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }
    void fill() {
        if (mounted_) {
            leave(0);
            return;
        }
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 16 * 1024;  // below the log's index and any log a save writes
        setrlimit(RLIMIT_FSIZE, &small);
        limited_ = true;
    }
    // A mounted disk filled until `bytes` (rounded to its pages) of room are left.
    void leave(qint64 bytes) {
        QFile filler(folder_ + QStringLiteral("/filler"));
        filler.open(QIODevice::Append);
        const QByteArray block(4096, 'f');
        while (room() > bytes && filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void unfill() {
        QFile::remove(folder_ + QStringLiteral("/filler"));
        if (!limited_) return;
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
        limited_ = false;
    }

private:
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};
