#pragma once
// Work that leaves files behind while it runs (a snapshot's copy, a restore's copy, a new year's
// folder) holds a lock file for as long as it runs. The system frees the lock when the process ends,
// however it ends: a lock file that another process can lock marks work that was abandoned, and the
// lock file's token names what that work made, so nothing else is ever taken for it.
//
//   WorkLock lock(folder, "restore-", ".lock");     // folder/restore-Ab12Cd.lock, held
//   const QString copy = folder + "/restore-" + lock.token() + ".part";
//   ...
//   sweepAbandonedWork(folder, "restore-", ".lock", [&](const QString& token, const QByteArray&) {
//       QFile::remove(folder + "/restore-" + token + ".part");
//   });

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vantrel {

class WorkLock {
public:
    // Makes "<folder>/<prefix>XXXXXX<suffix>" and holds it; throws Error (75) when it cannot.
    WorkLock(const QString& folder, const QString& prefix, const QString& suffix);
    ~WorkLock();  // release()
    // Removes the lock file and lets the lock go, once the work's files are gone.
    void release();
    // Lets the lock go but keeps its file: the next sweep removes what the work left.
    void leave();
    WorkLock(const WorkLock&) = delete;
    WorkLock& operator=(const WorkLock&) = delete;

    QString path() const { return path_; }
    QString token() const { return token_; }
    // What the sweep is handed besides the token (a path the work writes to, say); false on failure.
    bool record(const QByteArray& text);

private:
    QString path_;
    QString token_;
    int fd_ = -1;
};

// For every "<folder>/<prefix>*<suffix>" that no running work holds: `clean` with its token and
// record, then the lock file goes. Work still running elsewhere keeps everything.
void sweepAbandonedWork(const QString& folder, const QString& prefix, const QString& suffix,
                        const std::function<void(const QString& token, const QByteArray& record)>& clean);
// The same, for work whose files may not all go at once: what `clean` returns is what is left for a
// later sweep, kept as the lock file's record (the lock file stays); nothing returned, and it goes.
void sweepAbandonedWorkInPart(const QString& folder, const QString& prefix, const QString& suffix,
                              const std::function<std::optional<QByteArray>(const QString& token, const QByteArray& record)>& clean);

// The token of a lock file name made with `prefix` and `suffix`; empty when the name is not one.
QString workToken(const QString& fileName, const QString& prefix, const QString& suffix);

} // namespace vantrel
