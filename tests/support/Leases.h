#pragma once
// Another program holding a read lease on a file (a file server's hold for a client of the share, a
// sync tool's), in a process of its own: asked to let go (the system asks when someone opens the file
// to write), it lets go after a while, or never.
//
//   const pid_t holder = leases::hold(file, 1500);
//   if (holder < 0) GTEST_SKIP() << "this file system takes no lease";
//   ... open the file ...
//   EXPECT_TRUE(leases::letGoWhenAsked(holder));
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace leases {

inline int held = -1;
inline int letGoAfterMs = -1;

inline void letGo(int) {
    if (letGoAfterMs < 0) return;
    const timespec pause{letGoAfterMs / 1000, long(letGoAfterMs % 1000) * 1000000L};
    ::nanosleep(&pause, nullptr);
    ::fcntl(held, F_SETLEASE, F_UNLCK);
    ::_exit(0);
}

// The holder's process id, once it holds the lease; -1 where the file system takes none. It lets go
// `afterMs` after it is asked to (never: -1), and ends then; it ends by itself after 30 seconds.
inline pid_t hold(const QString& file, int afterMs) {
    const QByteArray path = QFile::encodeName(file);
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::alarm(30);
        letGoAfterMs = afterMs;
        held = ::open(path.constData(), O_RDONLY);
        struct sigaction sa {};
        sa.sa_handler = letGo;
        ::sigaction(SIGIO, &sa, nullptr);
        const char taken = ::fcntl(held, F_SETLEASE, F_RDLCK) == 0 ? 1 : 0;
        (void)!::write(ready[1], &taken, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    const bool told = holder > 0 && ::read(ready[0], &taken, 1) == 1;
    ::close(ready[0]);
    if (!told || !taken) {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        return -1;
    }
    return holder;
}

// Waits for the holder's end: whether it ended by letting go when asked.
inline bool letGoWhenAsked(pid_t holder) {
    int status = 0;
    ::waitpid(holder, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends a holder that never lets go.
inline void end(pid_t holder) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

} // namespace leases
