#pragma once
// Kill loops: this test program is started again as a child that works in a file (saves, moves its
// pages, takes a snapshot) and is killed at a random moment of that work, round after round; after
// each kill the next start is run as the program runs it, and what was reported done must be there.
// The rounds: VANTREL_KILLS when set (50 and more for a hard run), else a few so the suite stays fast.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <csignal>

namespace killloop {

inline int rounds(int few = 3) {
    const int n = qEnvironmentVariableIntValue("VANTREL_KILLS");
    return n > 0 ? n : few;
}

// This test program running only the test `filter`, with `env` added to its environment.
inline std::unique_ptr<QProcess> startChild(const QString& filter, const std::vector<std::pair<QString, QString>>& env,
                                            QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env) e.insert(name, value);
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(channels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    return p;
}

// Kills the child at once, without a chance to tidy up, and waits for it to be gone.
inline void kill(QProcess& p) {
    if (p.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(30000);
}

// A random moment within `ms` milliseconds.
inline int someMs(int ms) { return ms > 0 ? QRandomGenerator::global()->bounded(ms + 1) : 0; }

// When to kill: a random moment within a span that starts as long as the work took here and
// narrows each time the work was over before the kill came, so that on a busy machine too the
// kills land while it runs.
class Moment {
public:
    explicit Moment(int workMs) : spanMs_(std::max(workMs, 1)) {}
    int next() const { return someMs(spanMs_); }
    void missed() { spanMs_ = std::max(1, spanMs_ * 2 / 3); }

private:
    int spanMs_;
};

// Starts the child `filter`, waits until it writes `marker` as its work begins, and kills it at the
// moment's next time. Returns whether the kill found it still at work (the moment narrows if not).
inline bool killDuringWork(const QString& filter, const std::vector<std::pair<QString, QString>>& env, const QByteArray& marker,
                           Moment& moment) {
    auto child = startChild(filter, env);
    EXPECT_TRUE(QTest::qWaitFor([&] { return child->readAllStandardOutput().contains(marker) || child->state() == QProcess::NotRunning; },
                                60000))
        << filter.toStdString() << " did not begin";
    QTest::qWait(moment.next());
    const bool running = child->state() == QProcess::Running;
    if (!running) moment.missed();
    kill(*child);
    return running;
}

// Runs a child to its end, as the next start of the program would run: it must end by itself,
// normally and with its test passed (a crash at exit is a failure too). Returns whether it did.
inline bool runToTheEnd(const QString& filter, const std::vector<std::pair<QString, QString>>& env, QByteArray* output = nullptr) {
    auto p = startChild(filter, env, QProcess::MergedChannels);
    const bool ended = p->waitForFinished(120000);
    const QByteArray out = p->readAll();
    if (output) *output = out;
    const bool clean = ended && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && out.contains("[  PASSED  ] 1 test");
    EXPECT_TRUE(clean) << filter.toStdString() << (ended ? "" : " did not end") << " status " << p->exitStatus() << " code "
                       << p->exitCode() << "\n" << out.toStdString();
    return clean;
}

} // namespace killloop
