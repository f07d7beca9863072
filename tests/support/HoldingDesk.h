#pragma once
// Another desk, in a process of its own (this test program run again), that does what it is told one
// line at a time: opens a company and keeps it open, reads and saves in it, or holds its folder alone
// as a restore or a deletion does. The test program defines the desk's side once:
//
//   TEST(HoldingDesk, FollowsOrders) { holdingdesk::follow(); }   // skipped unless started as one
//
// and a test drives it:
//
//   holdingdesk::Desk desk;                         // started, ready
//   EXPECT_EQ(desk.say("open " + folder), "opened");
//   EXPECT_TRUE(desk.say("read").startsWith("failed"));
//   desk.say("close");
#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

namespace holdingdesk {

inline const char* const kEnv = "VANTREL_HOLDING_DESK";

// The desk's side: follows the orders read from its input, answering each with one line.
//   open <folder>            the company opened to work in: "opened", or "refused <words>"
//   opensave <folder>        the same, then an account saved in it: "saved", or "refused <words>"
//   read                     every voucher read: "read <count>", or "failed <words>"
//   close                    the company closed: "closed"
//   alone <folder>           the folder held alone: "held", or "not held"
//   deleteafter <ms> <folder> <aside>   after <ms>, the folder held alone moved aside, then let go:
//                            "moved", or "not moved"
//   end
inline void follow() {
    if (qEnvironmentVariable(kEnv).isEmpty()) GTEST_SKIP() << "started by the tests of a desk's hold only";
    using namespace vantrel;
    Database db;
    std::shared_ptr<FolderHold> alone;
    const auto answer = [](const QString& line) {
        std::printf("%s\n", line.simplified().toUtf8().constData());
        std::fflush(stdout);
    };
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        const QString line = QString::fromUtf8(buffer).trimmed();
        const QString order = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (order == QLatin1String("end")) break;
        try {
            if (order == QLatin1String("open") || order == QLatin1String("opensave")) {
                db = openCompanyFolder(rest);
                if (order == QLatin1String("opensave")) {
                    db.exec(QStringLiteral("INSERT INTO Account (AccountName, AccountsGroupID) VALUES ('Saved at the other desk', 25)"));
                    answer(QStringLiteral("saved"));
                } else {
                    answer(QStringLiteral("opened"));
                }
            } else if (order == QLatin1String("read")) {
                answer(QStringLiteral("read ") + db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE coalesce(LongNarration, TotalAmount, 0) = coalesce(LongNarration, TotalAmount, 0)")).toString());
            } else if (order == QLatin1String("close")) {
                db.close();
                answer(QStringLiteral("closed"));
            } else if (order == QLatin1String("alone")) {
                alone = holdFolderAlone(rest);
                answer(alone ? QStringLiteral("held") : QStringLiteral("not held"));
            } else if (order == QLatin1String("deleteafter")) {
                const QStringList words = rest.split(QLatin1Char('\t'));
                QThread::msleep(words.value(0).toULong());
                const bool moved = alone && moveToNewName(words.value(1), words.value(2));
                alone.reset();
                answer(moved ? QStringLiteral("moved") : QStringLiteral("not moved"));
            } else {
                answer(QStringLiteral("unknown order ") + order);
            }
        } catch (const std::exception& e) {
            const QString words = QString::fromUtf8(e.what());
            answer((order == QLatin1String("read") ? QStringLiteral("failed ") : QStringLiteral("refused ")) + words);
        }
    }
}

// The test's side.
class Desk {
public:
    explicit Desk(const QString& testFilter = QStringLiteral("HoldingDesk.FollowsOrders")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kEnv), QStringLiteral("1"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testFilter});
        EXPECT_TRUE(process_.waitForStarted(30000));
    }
    ~Desk() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("end\n");
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(10000);
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    // Sends the order and returns the desk's answer (empty when none came).
    QString say(const QString& order) {
        tell(order);
        return answer();
    }
    // Sends the order without waiting for its answer.
    void tell(const QString& order) {
        process_.write(order.toUtf8() + '\n');
        process_.waitForBytesWritten(10000);
    }
    // The next answer.
    QString answer() {
        QTest::qWaitFor([this] {
            out_ += process_.readAllStandardOutput();
            return nextLine() >= 0 || process_.state() == QProcess::NotRunning;
        }, 60000);
        const qsizetype end = nextLine();
        if (end < 0) {
            ADD_FAILURE() << "the desk gave no answer: " << out_.toStdString() << process_.readAllStandardError().toStdString();
            return {};
        }
        const QString line = QString::fromUtf8(out_.left(end));
        out_.remove(0, end + 1);
        return line;
    }

private:
    // The end of the next answer: gtest's own lines are passed over.
    qsizetype nextLine() {
        for (;;) {
            const qsizetype end = out_.indexOf('\n');
            if (end < 0) return -1;
            if (!out_.startsWith('[') && !out_.startsWith("Note:") && !out_.left(end).trimmed().isEmpty()) return end;
            out_.remove(0, end + 1);
        }
    }
    QProcess process_;
    QByteArray out_;
};

} // namespace holdingdesk
