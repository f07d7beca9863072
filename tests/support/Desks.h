#pragma once
// Desks that save at once: this test program run again as N child processes over one company file.
// Each desk opens the file, says it is ready and waits; when every desk is ready, "go" is written and
// flushed to all of them before any is waited on, so they start within the same moment. Each save
// is followed by a pause of 0-3 ms, as a user's next entry would be, so the desks take turns at the
// write lock. A desk reports the key of each save (the VoucherID, or the id of what it wrote) and the
// span of its work; expectNumberedApart then checks what a save under the write lock promises.
//
//   TEST(OpdDesk, SavesVisits) {                    // one desk: skipped unless started as one
//       const auto desk = desks::Desk::here();
//       if (!desk) GTEST_SKIP() << "started by OpdTwoDesksTest only";
//       Database db = desk->open();
//       desk->work([&](int i) { return saveOpdVisit(db, visit(desk->number(), i), user).voucherId; });
//   }
//   TEST_F(OpdTwoDesksTest, VisitsAreNumberedApart) {
//       const desks::Run run = desks::runTogether(QStringLiteral("OpdDesk.SavesVisits"), db().path(), 2, 200);
//       desks::expectNumberedApart(db(), run, {.numberings = {{"slip number", "SELECT SaleTypeName, VchNo FROM ..."}}});
//   }
#include "Books.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace desks {

inline const char* const kFileEnv = "VANTREL_DESK_FILE";
inline const char* const kNumberEnv = "VANTREL_DESK_NUMBER";
inline const char* const kSavesEnv = "VANTREL_DESK_SAVES";

// The desk side, in a child process.
class Desk {
public:
    // This process as a desk; nullopt when it was not started as one.
    static std::optional<Desk> here() {
        const QString file = qEnvironmentVariable(kFileEnv);
        if (file.isEmpty()) return std::nullopt;
        return Desk(file, qEnvironmentVariableIntValue(kNumberEnv), qEnvironmentVariableIntValue(kSavesEnv));
    }

    int number() const { return number_; }      // from 0
    int saves() const { return saves_; }
    QString file() const { return file_; }      // the company file
    QString folder() const { return QFileInfo(file_).absolutePath(); }

    // The company file under the tests' key, waiting up to 30 s for another desk's write lock.
    vantrel::Database open() const {
        vantrel::Database db = vantrel::Database::open(file_, QStringLiteral("k"));
        db.setBusyTimeout(30000);
        return db;
    }

    // Says ready and waits for "go"; then makes saves() saves, pausing 0-3 ms after each, and
    // reports each save's key and the span of the work. A save that throws fails the desk.
    void work(const std::function<qint64(int i)>& save) const {
        workInBatches([&](int i) { return std::vector<qint64>{save(i)}; });
    }
    // The same for saves that each write several keyed rows (an import): each returns their keys.
    void workInBatches(const std::function<std::vector<qint64>(int i)>& save) const {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        char go[8] = {};
        ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr);
        std::vector<qint64> keys;
        keys.reserve(size_t(saves_));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < saves_; ++i) {
            try {
                const std::vector<qint64> saved = save(i);
                keys.insert(keys.end(), saved.begin(), saved.end());
            } catch (const std::exception& e) {
                FAIL() << "desk " << number_ << ", save " << i << ": " << e.what();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(3001)));
        }
        const qint64 end = QDateTime::currentMSecsSinceEpoch();
        for (qint64 k : keys) std::printf("saved %lld\n", static_cast<long long>(k));
        std::printf("span %lld %lld\n", static_cast<long long>(start), static_cast<long long>(end));
        std::fflush(stdout);
    }

private:
    Desk(QString file, int number, int saves) : file_(std::move(file)), number_(number), saves_(saves) {}
    QString file_;
    int number_;
    int saves_;
};

// What one desk reported.
struct DeskReport {
    std::vector<qint64> keys;   // in the order saved
    qint64 startMs = 0, endMs = 0;
    QByteArray output;
};

struct Run {
    std::vector<DeskReport> desks;
    int saves = 0;              // per desk
    bool finished = false;      // every desk ended well and reported
};

// Starts `count` desks running the test `filter` over `file`, each to make `saves` saves; returns
// what they reported. A desk that does not start, fails or does not report its work is a test failure.
inline Run runTogether(const QString& filter, const QString& file, int count, int saves) {
    Run run;
    run.saves = saves;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kFileEnv), file);
        env.insert(QLatin1String(kNumberEnv), QString::number(i));
        env.insert(QLatin1String(kSavesEnv), QString::number(saves));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        procs.push_back(std::move(p));
    }
    run.desks.resize(size_t(count));
    bool allReady = true;
    for (int i = 0; i < count; ++i) {
        QProcess& p = *procs[size_t(i)];
        QByteArray& out = run.desks[size_t(i)].output;
        const bool ready = QTest::qWaitFor([&] {
            out += p.readAll();
            return out.contains("ready\n") || p.state() == QProcess::NotRunning;
        }, 60000);
        if (!ready || !out.contains("ready\n")) {
            ADD_FAILURE() << "desk " << i << " did not get ready:\n" << out.toStdString();
            allReady = false;
        }
    }
    // Told together: the word reaches every desk before any is waited on.
    for (auto& p : procs) p->write("go\n");
    for (auto& p : procs) p->waitForBytesWritten(10000);
    bool allWell = allReady;
    for (int i = 0; i < count; ++i) {
        QProcess& p = *procs[size_t(i)];
        DeskReport& r = run.desks[size_t(i)];
        if (!p.waitForFinished(240000)) {
            ADD_FAILURE() << "desk " << i << " did not end";
            p.kill();
            p.waitForFinished(10000);
        }
        r.output += p.readAll();
        const bool ended = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ended) ADD_FAILURE() << "desk " << i << " failed:\n" << r.output.toStdString();
        for (const QByteArray& line : r.output.split('\n')) {
            if (line.startsWith("saved ")) r.keys.push_back(line.mid(6).trimmed().toLongLong());
            if (line.startsWith("span ")) {
                const QList<QByteArray> f = line.mid(5).trimmed().split(' ');
                if (f.size() == 2) {
                    r.startMs = f[0].toLongLong();
                    r.endMs = f[1].toLongLong();
                }
            }
        }
        if (ended && r.endMs == 0) {
            ADD_FAILURE() << "desk " << i << " did not report its work:\n" << r.output.toStdString();
            allWell = false;
        }
        allWell = allWell && ended;
    }
    run.finished = allWell;
    return run;
}

// Rows of the file whose columns, taken together, must not repeat: a numbering's scope and number
// ("SELECT SaleTypeName, VchNo FROM Voucher WHERE TransactionType = 'OPD Entry'"), or ids.
struct Numbering {
    const char* what;
    QString rows;
};

// Rows each save writes for itself: `count` rows of the statement with the save's key bound to ?.
struct OwnRows {
    const char* what;
    QString countSql;
    int count = 1;
};

struct Expectations {
    std::vector<Numbering> numberings;
    std::vector<OwnRows> ownRows;
    bool keysAreVouchers = true;    // each key is a VoucherID whose voucher has two Ledger rows or more
    // The desks took turns at the write lock. An import, which stops at its first row another desk
    // has taken, may leave nearly all the rows to one desk.
    bool takeTurns = true;
};

// How many times the desk changes from one save to the next, in the order of the keys (taken under
// the write lock, so in the order of the commits). Desks one after another change N - 1 times.
inline int turns(const Run& run) {
    std::vector<std::pair<qint64, size_t>> all;
    for (size_t d = 0; d < run.desks.size(); ++d)
        for (qint64 k : run.desks[d].keys) all.emplace_back(k, d);
    std::sort(all.begin(), all.end());
    int n = 0;
    for (size_t i = 1; i < all.size(); ++i) n += all[i].second != all[i - 1].second;
    return n;
}

// The rows of a numbering that repeat one before them.
inline qint64 repeats(vantrel::Database& db, const QString& rows) {
    return db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM (%1)) - (SELECT COUNT(*) FROM (SELECT DISTINCT * FROM (%1)))").arg(rows))
        .toLongLong();
}

// The desks overlapped and took turns; no key repeats and none of `e.numberings` does; each save
// wrote its own rows; every voucher of the desks has two Ledger rows or more; the books balance.
inline void expectNumberedApart(vantrel::Database& db, const Run& run, const Expectations& e) {
    ASSERT_TRUE(run.finished) << "the desks did not all finish";
    const size_t desks = run.desks.size();
    qint64 lastStart = 0, firstEnd = std::numeric_limits<qint64>::max();
    std::set<qint64> keys;
    size_t saves = 0;
    for (const DeskReport& d : run.desks) {
        lastStart = std::max(lastStart, d.startMs);
        firstEnd = std::min(firstEnd, d.endMs);
        keys.insert(d.keys.begin(), d.keys.end());
        saves += d.keys.size();
    }
    EXPECT_LT(lastStart, firstEnd) << "the desks did not work at the same time";
    const int n = turns(run);
    ::testing::Test::RecordProperty("turns", n);
    if (e.takeTurns) EXPECT_GE(n, int(2 * desks)) << "the desks saved one after the other (" << n << " turns)";
    EXPECT_EQ(keys.size(), saves) << saves - keys.size() << " keys were reported by two saves";
    for (const Numbering& num : e.numberings) {
        const qint64 twice = repeats(db, num.rows);
        const qint64 all = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(num.rows)).toLongLong();
        EXPECT_EQ(twice, 0) << num.what << ": " << twice << " of " << all << " repeat one before them";
    }
    for (const OwnRows& own : e.ownRows) {
        int wrong = 0;
        for (qint64 k : keys) wrong += db.scalar(own.countSql, {k}).toInt() != own.count;
        EXPECT_EQ(wrong, 0) << own.what << ": " << wrong << " saves of " << keys.size() << " do not have their own";
    }
    if (e.keysAreVouchers) {
        int without = 0;
        for (qint64 k : keys)
            without += db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {k}).toInt() < 2 ||
                       !db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"), {k}).isValid();
        EXPECT_EQ(without, 0) << without << " saves of " << keys.size() << " have no voucher with two Ledger rows";
    }
    expectBooksBalanced(db);
}

} // namespace desks
