// Slow work on the worker: the event loop goes on, the result arrives on the UI thread, and a
// time-out gives up with a clear message.
#include "LocalHttpServer.h"

#include "common/Worker.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

using namespace vantrel;

namespace {

// Counts the ticks of a fast timer: ticks while a task runs prove the event loop was not held.
struct Ticker {
    Ticker() {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(10);
    }
    QTimer timer;
    int ticks = 0;
};

} // namespace

TEST(WorkerTest, SlowRequestRunsOffTheUiThreadAndAnswersOnIt) {
    LocalHttpServer server(LocalHttpServer::response("200 OK", "late answer"), 1, false, 600);
    Ticker ticker;
    QThread* const ui = QThread::currentThread();
    QThread* taskThread = nullptr;
    QThread* doneThread = nullptr;
    int ticksWhenDone = 0;
    std::optional<WorkResult<HttpResult>> got;
    const QString url = server.url(QStringLiteral("/slow"));
    Worker::start<HttpResult>(
        [&taskThread, url] {
            taskThread = QThread::currentThread();
            return httpGet(url, 10000);
        },
        [&](WorkResult<HttpResult> r) {
            doneThread = QThread::currentThread();
            ticksWhenDone = ticker.ticks;
            got = std::move(r);
        },
        WorkOptions{QStringLiteral("Asking the service..."), 10000});
    EXPECT_FALSE(got) << "start returns before the answer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
    EXPECT_NE(taskThread, ui);
    EXPECT_EQ(doneThread, ui);
    EXPECT_GT(ticksWhenDone, 0);
    ASSERT_TRUE(got->ok());
    EXPECT_FALSE(got->timedOut);
    EXPECT_EQ(got->value->body, QStringLiteral("late answer"));
}

TEST(WorkerTest, WaitingKeepsTheEventLoopGoingAndShowsProgress) {
    LocalHttpServer server(LocalHttpServer::response("200 OK", "done"), 1, false, 600);
    Ticker ticker;
    bool progressShown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&progressShown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                progressShown = progressShown || d->labelText() == QStringLiteral("Sending...");
    });
    look.start(20);
    const QString url = server.url(QStringLiteral("/send"));
    const auto r = Worker::wait<HttpResult>([url] { return httpGet(url, 10000); }, WorkOptions{QStringLiteral("Sending..."), 10000});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->body, QStringLiteral("done"));
    EXPECT_GT(ticker.ticks, 0);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WorkerTest, TimeOutGivesUpWithAClearMessage) {
    LocalHttpServer server({}, 1, true);  // takes the request and never answers
    const QString url = server.url(QStringLiteral("/never"));
    const auto r = Worker::wait<HttpResult>([url] { return httpGet(url, 10000); }, WorkOptions{QStringLiteral("Uploading the bill..."), 300});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.error, QStringLiteral("Uploading the bill did not finish within 1 second and was given up. "
                                      "Please check the connection and try again."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WorkerTest, TaskThatThrowsEndsWithItsMessage) {
    const auto r = Worker::wait<int>([]() -> int { throw std::runtime_error("disk gone"); }, WorkOptions{{}, 5000, false});
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.error, QStringLiteral("disk gone"));
}
