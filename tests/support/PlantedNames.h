#pragma once
// Names planted where the program writes: a link to a file of the user's own outside the home, a
// folder another user holds, and a desk user who plants links as the program's names appear. The
// program must never write through a planted link, nor be stopped by a name another user holds.
//
//   planted::ownFile(outside, "the user's own");
//   QFile::link(outside, home + "/JSON/ewb_1_0000.json");
//   ... the action ...
//   EXPECT_EQ(planted::contents(outside), "the user's own");
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planted {

// A file of the user's own (outside the home, say) holding `bytes`: what a planted link points to.
inline void ownFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What the file at `path` holds now.
inline QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A folder another user holds at `path` (`mode`), where the test can make one: as root, the nobody
// user's. False where it cannot; the test then plants what this user can (a link, a file).
inline bool heldByAnotherUser(const QString& path, mode_t mode) {
    if (::geteuid() != 0) return false;
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), mode) == 0 && ::chown(name.constData(), 65534, 65534) == 0 && ::chmod(name.constData(), mode) == 0;
}

// A pipe planted at `path`. Opened to read, it holds the program until someone writes to it: after a
// while, the pipe lets a reader held on it go (as if written to and closed) and says so, so that a
// test of a program that waits on it fails instead of hanging.
//
//   planted::Pipe pipe(home + "/Updates/new.jpg");
//   ... the action ...
//   EXPECT_FALSE(pipe.heldAReader());
class Pipe {
public:
    explicit Pipe(const QString& path, int afterMs = 1500) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0666) == 0;
        if (made_) watcher_ = std::thread([this, afterMs] { watch(afterMs); });
    }
    ~Pipe() {
        stop_ = true;
        if (watcher_.joinable()) watcher_.join();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool made() const { return made_; }
    // Whether a reader waited on the pipe until it was let go.
    bool heldAReader() const { return held_; }

private:
    void watch(int afterMs) {
        for (int waited = 0; !stop_; waited += 20) {
            ::usleep(20 * 1000);
            if (waited < afterMs) continue;
            // Opens only while a reader has the pipe open; closing it at once ends the reader's wait.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                held_ = true;
                ::close(fd);
            }
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> held_{false};
    std::thread watcher_;
};

// A link at `path` to `target` made by another desk user (as root, the nobody user's). False where
// the test cannot make one another user owns.
inline bool anotherUsersLink(const QString& target, const QString& path) {
    if (::geteuid() != 0) return false;
    const QByteArray name = QFile::encodeName(path);
    return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0 && ::lchown(name.constData(), 65534, 65534) == 0;
}

} // namespace planted

// A desk user of the clinic's group watching a folder the group can write: as soon as a name the
// program makes there appears (its lock, say), a link to a file of the user's own outside the home is
// planted at the name the program will write next. A plant wins when the link was there first: the
// program then finds the name taken by the link.
//
//   LinkPlanter planter(folder, QRegularExpression("^restore-(\\w+)\\.lock$"), "restore-\\1.part", outside);
//   for (int round = 0; round < 200 && planter.won() == 0; ++round) readBackup(...);

class LinkPlanter {
public:
    // `plantAt` is the name planted beside the one made, with \1 for the made name's first group.
    LinkPlanter(const QString& folder, QRegularExpression made, QString plantAt, QString target)
        : folder_(folder), made_(std::move(made)), plantAt_(std::move(plantAt)), target_(std::move(target)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder_).constData(), IN_CREATE | IN_MOVED_TO) >= 0)
            watcher_ = std::thread([this] { watch(); });
    }
    ~LinkPlanter() {
        stop_ = true;
        if (watcher_.joinable()) watcher_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LinkPlanter(const LinkPlanter&) = delete;
    LinkPlanter& operator=(const LinkPlanter&) = delete;

    bool watching() const { return watcher_.joinable(); }
    // Links planted before the program took their name.
    int won() const { return won_; }

private:
    void watch() {
        alignas(inotify_event) char buffer[16 * 1024];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0) continue;
                const QRegularExpressionMatch m = made_.match(QFile::decodeName(e->name));
                if (!m.hasMatch()) continue;
                QString name = plantAt_;
                name.replace(QStringLiteral("\\1"), m.captured(1));
                const QByteArray link = QFile::encodeName(folder_ + QLatin1Char('/') + name);
                if (::symlink(QFile::encodeName(target_).constData(), link.constData()) != 0) continue;
                // Too late when what the program made is gone again: that plant stands for nothing.
                struct stat st {};
                if (::lstat(QFile::encodeName(folder_ + QLatin1Char('/') + QFile::decodeName(e->name)).constData(), &st) == 0) ++won_;
                else ::unlink(link.constData());
            }
        }
    }

    QString folder_;
    QRegularExpression made_;
    QString plantAt_;
    QString target_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> won_{0};
    std::thread watcher_;
};
