#pragma once
// The company files of a list found and read off the window's thread, one folder at a time on the
// pool (common/Worker.h): each folder's rows come back to the window's thread as they are read, so
// the window paints, takes keys and grows its list meanwhile, however many files there are. A folder
// that cannot be read is handed back with its failure when the reads have ended, for the window to
// say each kind of failure once.
//
//   scanAndReadInTurn<ListedCompany>(this, [root](auto& failed) { return scanCompanyFolders(root, ...); },
//       [this, scan](const QStringList& folders) { return scan == scan_; }, readListedCompanies,
//       [this, scan](std::vector<ListedCompany> rows) { if (scan != scan_) return false; ...; return true; },
//       [this](std::vector<FolderFailure> failed) { ... });

#include "common/Worker.h"
#include "platform/Errors.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vantrel {

struct FolderFailure {
    QString folder;
    int number = 0;
    QString text;
};

namespace folderreads {
template <class Row>
struct Read {
    std::vector<Row> rows;
    std::optional<FolderFailure> failure;
};

template <class Row>
struct Turns {
    QStringList folders;
    int next = 0;
    std::function<std::vector<Row>(const QString&)> read;
    std::function<bool(std::vector<Row>)> add;
    std::function<void(std::vector<FolderFailure>)> ended;
    std::vector<FolderFailure> failed;
    QObject* context = nullptr;
};

template <class Row>
Read<Row> readOne(const std::function<std::vector<Row>(const QString&)>& read, const QString& folder) {
    Read<Row> r;
    try {
        r.rows = read(folder);
    } catch (const Error& e) {
        r.failure = FolderFailure{folder, e.number(), e.description()};
    }
    return r;
}

// One folder's reading handed to the window's thread; false when the list takes no more.
template <class Row>
bool take(const std::shared_ptr<Turns<Row>>& turns, Read<Row> r) {
    if (r.failure) turns->failed.push_back(*r.failure);
    // A list filled again meanwhile takes no more of this reading.
    return turns->add(std::move(r.rows));
}

template <class Row>
void readNext(const std::shared_ptr<Turns<Row>>& turns) {
    if (turns->next >= turns->folders.size()) {
        if (turns->ended) turns->ended(std::move(turns->failed));
        return;
    }
    const QString folder = turns->folders[turns->next++];
    Worker::start<Read<Row>>(
        std::function<Read<Row>()>([folder, read = turns->read] { return readOne(read, folder); }),
        std::function<void(WorkResult<Read<Row>>)>([turns, folder](WorkResult<Read<Row>> r) {
            if (!r.ok()) turns->failed.push_back({folder, 1, r.error});
            if (!take(turns, r.ok() ? std::move(*r.value) : Read<Row>())) return;
            readNext(turns);
        }),
        WorkOptions{QString(), 0, false, nullptr}, turns->context);
}
} // namespace folderreads

// Runs `scan` on the pool (the folders to read, and the failures met finding them) and hands its
// folders to `found` on the window's thread; then reads them in turn with `read` on the pool, `add`
// taking each folder's rows on the window's thread (`found` or `add` answering false stops the
// reading: the list was filled again), and `ended` the scan's and the reads' failures once every
// folder was read. Nothing comes back once `context` is gone.
template <class Row>
void scanAndReadInTurn(QObject* context, std::function<QStringList(std::vector<FolderFailure>&)> scan,
                       std::function<bool(const QStringList&)> found, std::function<std::vector<Row>(const QString&)> read,
                       std::function<bool(std::vector<Row>)> add, std::function<void(std::vector<FolderFailure>)> ended = {}) {
    struct Scanned {
        QStringList folders;
        std::vector<FolderFailure> failed;
        // The first folders, read on with the scan up to the first that gives rows: the list's first
        // rows do not wait for the window's thread (painting the list meanwhile) to hand the reading
        // back. A folder whose reading failed otherwise than a file's failure is read again in turn.
        std::vector<folderreads::Read<Row>> read;
    };
    auto turns = std::make_shared<folderreads::Turns<Row>>();
    turns->read = std::move(read);
    turns->add = std::move(add);
    turns->ended = std::move(ended);
    turns->context = context;
    Worker::start<Scanned>(
        std::function<Scanned()>([scan = std::move(scan), read = turns->read] {
            Scanned s;
            s.folders = scan(s.failed);
            for (const QString& folder : std::as_const(s.folders)) {
                try {
                    s.read.push_back(folderreads::readOne(read, folder));
                } catch (...) {
                    break;
                }
                if (!s.read.back().rows.empty()) break;
            }
            return s;
        }),
        std::function<void(WorkResult<Scanned>)>([turns, found = std::move(found)](WorkResult<Scanned> r) {
            if (!r.ok()) turns->failed.push_back({QString(), 1, r.error});
            else {
                turns->folders = r.value->folders;
                turns->failed = std::move(r.value->failed);
            }
            if (!found(turns->folders)) return;
            if (r.ok())
                for (folderreads::Read<Row>& one : r.value->read) {
                    ++turns->next;
                    if (!folderreads::take(turns, std::move(one))) return;
                }
            folderreads::readNext(turns);
        }),
        WorkOptions{QString(), 0, false, nullptr}, context);
}

} // namespace vantrel
