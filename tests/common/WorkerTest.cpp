// Slow work on the worker: the event loop goes on, the result arrives on the UI thread, and a
// time-out gives up with a clear message.
#include "LocalHttpServer.h"

#include "common/Worker.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

namespace {

// Escape anywhere in a window closes it, as the screens' key preview does.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget* window) : QObject(window), window_(window) { window->findChild<QLineEdit*>()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        window_->close();
        return true;
    }

private:
    QWidget* window_;
};

// A window as a screen has it: a box, a button, Escape closing it.
struct DeskWindow {
    DeskWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        new EscapeCloses(&window);
        window.show();
        box->setFocus();
    }
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Save"), &window);
    int clicks = 0;
};

// The window system's request to close a window (its close button, Alt+F4).
void askToClose(QWidget* w) {
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::sendEvent(w->windowHandle(), &e);
}

// Each way a desk tries to act on or leave a window, as it reaches the window.
struct Attempt {
    const char* what;
    std::function<void(DeskWindow&)> act;
    std::function<bool(DeskWindow&)> acted;
};

std::vector<Attempt> attempts() {
    return {
        {"typing", [](DeskWindow& d) { QTest::keyClicks(d.box, QStringLiteral("x")); }, [](DeskWindow& d) { return !d.box->text().isEmpty(); }},
        {"a click", [](DeskWindow& d) { QTest::mouseClick(d.button, Qt::LeftButton); }, [](DeskWindow& d) { return d.clicks > 0; }},
        {"the space bar on the button", [](DeskWindow& d) { d.button->setFocus(); QTest::keyClick(d.button, Qt::Key_Space); }, [](DeskWindow& d) { return d.clicks > 0; }},
        // Text an input method commits (an Indic keyboard, a dead key), as the platform hands it over.
        {"an input method's text",
         [](DeskWindow& d) {
             QInputMethodEvent e;
             e.setCommitString(QStringLiteral("\u096F\u096F\u096F"));
             QSpontaneKeyEvent::setSpontaneous(&e);
             QCoreApplication::sendEvent(d.box, &e);
         },
         [](DeskWindow& d) { return !d.box->text().isEmpty(); }},
        {"text dragged and dropped",
         [](DeskWindow& d) {
             QMimeData text;
             text.setText(QStringLiteral("999"));
             const QPointF at = d.box->rect().center();
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(d.box, &enter);
             QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(d.box, &drop);
         },
         [](DeskWindow& d) { return !d.box->text().isEmpty(); }},
        // The input method asks whether the focus takes text before it composes any.
        {"the input method asking whether the box takes text",
         [](DeskWindow& d) { d.box->setFocus(); },
         [](DeskWindow& d) {
             QInputMethodQueryEvent q(Qt::ImEnabled);
             QCoreApplication::sendEvent(d.box, &q);
             return q.value(Qt::ImEnabled).toBool();
         }},
        {"Escape", [](DeskWindow& d) { QTest::keyClick(d.box, Qt::Key_Escape); }, [](DeskWindow& d) { return !d.window.isVisible(); }},
        {"the window system's close", [](DeskWindow& d) { askToClose(&d.window); }, [](DeskWindow& d) { return !d.window.isVisible(); }},
    };
}

} // namespace

// While a wait runs, from its first moment (long before its progress dialog would show), no key,
// click, input-method text, drop or close request acts on any window, and its boxes take no text; a
// box that the wait itself brings up can still be answered. Once it has ended, the same input acts
// again.
TEST(WorkerTest, AWaitHoldsTheWindowsFromItsFirstMomentUntilItEnds) {
    for (const Attempt& a : attempts()) {
        SCOPED_TRACE(a.what);
        DeskWindow d;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.window));
        std::atomic<bool> release{false};
        bool actedDuring = true, boxAnswered = false, progressShown = false;
        QTimer::singleShot(0, [&] {
            a.act(d);
            actedDuring = a.acted(d);
            progressShown = QApplication::activeModalWidget() != nullptr;
            // A box opened during the work takes its answer.
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) QTest::keyClick(box, Qt::Key_Return);
            });
            boxAnswered = QMessageBox(QMessageBox::Information, QString(), QStringLiteral("Reminder"), QMessageBox::Ok).exec() == QMessageBox::Ok;
            release = true;
        });
        const auto r = Worker::wait<int>(
            [&release] {
                while (!release) QThread::msleep(5);
                return 1;
            },
            WorkOptions{QStringLiteral("Working..."), 0, true, &d.window});
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(progressShown) << "the attempt came after the progress dialog showed";
        EXPECT_FALSE(actedDuring);
        EXPECT_TRUE(d.window.isVisible());
        EXPECT_TRUE(boxAnswered);
        a.act(d);
        EXPECT_TRUE(a.acted(d)) << "the same input does nothing outside a wait either";
    }
}

// A hold keeps the window system's request to close a window, never the program's own close: a
// window, a dialog or a list the program closes while a wait runs (a time-out, an answer that comes
// meanwhile) goes.
TEST(WorkerTest, AWaitHoldsTheWindowSystemsCloseButNotTheProgramsOwn) {
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"a window", [] { return new QWidget; }},
        {"a dialog", [] { return static_cast<QWidget*>(new QDialog); }},
        {"a list", [] { return new QWidget(nullptr, Qt::Popup); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> w(c.make());
        w->resize(200, 100);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        bool stoodTheRequest = false, closed = false;
        QTimer::singleShot(0, [&] {
            askToClose(w.get());
            stoodTheRequest = w->isVisible();
            closed = w->close() && !w->isVisible();
        });
        const auto r = Worker::wait<int>(
            [] {
                QThread::msleep(100);
                return 1;
            },
            WorkOptions{QStringLiteral("Working..."), 0, true, nullptr});
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(stoodTheRequest);
        EXPECT_TRUE(closed);
    }
}

// A long task tells its progress as it goes: the window's own bar follows it on the UI thread, each
// share once, up to the whole; a task with no time-out is waited for however long it takes.
TEST(WorkerTest, ALongTaskShowsItsProgressAndIsWaitedForToItsEnd) {
    std::vector<int> shares;
    QThread* const ui = QThread::currentThread();
    bool onUi = true;
    WorkOptions o{QStringLiteral("Importing..."), 0, true, nullptr};
    o.onProgress = [&](int p) {
        shares.push_back(p);
        onUi = onUi && QThread::currentThread() == ui;
    };
    const auto r = Worker::wait<int>(
        [](const WorkProgress& progress) {
            for (int row = 1; row <= 2000; ++row) {
                progress(row * 100 / 2000);
                if (row % 100 == 0) QThread::msleep(20);
            }
            return 2000;
        },
        o);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.value, 2000);
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(onUi);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(std::adjacent_find(shares.begin(), shares.end()), shares.end()) << "a share was shown twice";
    EXPECT_EQ(shares.back(), 100);
    EXPECT_LE(shares.size(), 101u);
}

// Given up means not done: a task still waiting for a thread never runs, and a network exchange
// under way is stopped before the desk is told.
TEST(WorkerTest, ATaskGivenUpNeverRunsLaterAndAnExchangeUnderWayIsStoppedFirst) {
    // Every thread of the desk's pool busy until released.
    std::atomic<bool> release{false};
    std::atomic<int> busyEnded{0};
    for (int i = 0; i < 4; ++i)
        Worker::start<bool>(
            [&release] {
                for (int t = 0; t < 400 && !release; ++t) QThread::msleep(10);
                return true;
            },
            [&busyEnded](WorkResult<bool>) { ++busyEnded; }, WorkOptions{QString(), 0, false});
    std::atomic<bool> ran{false};
    const auto queued = Worker::wait<bool>([&ran] { return ran = true; }, WorkOptions{QStringLiteral("Sending SMS..."), 200, false});
    EXPECT_TRUE(queued.timedOut);
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&busyEnded] { return busyEnded == 4; }, 10000));
    QTest::qWait(300);  // time for a task left in the queue to be picked up
    EXPECT_FALSE(ran) << "a send given up went out later";

    // An exchange the server never answers: when the wait gives up, the task has ended.
    HoldingServer server;
    std::atomic<bool> ended{false};
    const QString url = server.url(QStringLiteral("/push"));
    const auto held = Worker::wait<HttpResult>(
        [url, &ended] {
            const auto done = qScopeGuard([&ended] { ended = true; });
            return httpGet(url, 20000);
        },
        WorkOptions{QStringLiteral("Sending SMS..."), 300, false});
    EXPECT_TRUE(held.timedOut);
    EXPECT_TRUE(ended) << "the exchange went on after the desk was told it was given up";
    EXPECT_EQ(held.error, QStringLiteral("Sending SMS did not finish within 1 second and was given up. "
                                         "Please check the connection and try again."));
    EXPECT_FALSE(queued.leftRunning);
    EXPECT_FALSE(held.leftRunning);

    // A task that does not stop is left to end alone, and the wait says it may still finish.
    std::atomic<bool> stubbornEnded{false};
    const auto stubborn = Worker::wait<bool>(
        [&stubbornEnded] {
            QThread::msleep(7000);
            return stubbornEnded = true;
        },
        WorkOptions{QStringLiteral("Sending mail..."), 200, false});
    EXPECT_TRUE(stubborn.timedOut);
    EXPECT_TRUE(stubborn.leftRunning);
    EXPECT_FALSE(stubbornEnded);
    EXPECT_TRUE(QTest::qWaitFor([&stubbornEnded] { return stubbornEnded.load(); }, 10000));
}

// Each exchange has a bound of its own on its whole time and on what it takes in.
TEST(WorkerTest, AnExchangeIsBoundedInTimeAndSize) {
    HoldingServer dripping(100);  // a byte every tenth of a second, for ever
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const HttpResult slow = httpDownload(dripping.url(QStringLiteral("/p.jpg")), sink, 2000, 1500, 1024 * 1024);
    EXPECT_FALSE(slow.ok);
    EXPECT_TRUE(slow.error.contains(QStringLiteral("imeout")) || slow.error.contains(QStringLiteral("timed out"))) << slow.error.toStdString();

    const QByteArray big(4096, 'x');
    LocalHttpServer server(LocalHttpServer::response("200 OK", big), 2);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    const HttpResult tooBig = httpDownload(server.url(QStringLiteral("/p.jpg")), file, 2000, 5000, 1000);
    EXPECT_FALSE(tooBig.ok) << "a file past its limit is no file";
    const HttpResult head = httpGet(server.url(QStringLiteral("/answer")), 5000, {}, 1000);
    ASSERT_TRUE(head.ok) << head.error.toStdString();
    EXPECT_TRUE(head.cut);
    EXPECT_EQ(head.body.size(), 1000);
}

namespace {
constexpr char kEndFolder[] = "VANTREL_WORKER_END_FOLDER";

void writeMark(const QString& folder, const QString& name) {
    QFile f(QDir(folder).filePath(name));
    f.open(QIODevice::WriteOnly);
}
} // namespace

// Started by the test below as a process of its own: it leaves work under way and ends at once.
TEST(WorkerEnd, LeavesWorkUnderWay) {
    const QString folder = qEnvironmentVariable(kEndFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "started only by the program's end test";
    // Every thread of the desk's pool reading for a while, a background exchange that ends only
    // when it is stopped, and, once they are all under way, one more task waiting for a thread.
    static std::atomic<int> begun{0};
    for (int i = 0; i < 4; ++i)
        Worker::start<bool>(
            [folder, i] {
                ++begun;
                QThread::msleep(400);
                writeMark(folder, QStringLiteral("ended-%1").arg(i));
                return true;
            },
            {}, WorkOptions{QString(), 0, false});
    WorkOptions apart{QString(), 0, false};
    apart.background = true;
    Worker::start<bool>(
        [folder] {
            ++begun;
            while (!exchangeGivenUp()) QThread::msleep(10);
            writeMark(folder, QStringLiteral("stopped"));
            return true;
        },
        {}, apart);
    ASSERT_TRUE(QTest::qWaitFor([] { return begun == 5; }, 10000));
    Worker::start<bool>(
        [folder] {
            writeMark(folder, QStringLiteral("queued-ran"));
            return true;
        },
        {}, WorkOptions{QString(), 0, false});
}

// The program's end waits for the work under way (none is cut off as the engine is torn down after
// it), stops its exchanges, and runs nothing still waiting for a thread.
TEST(WorkerTest, TheProgramsEndWaitsForWorkUnderWayAndStartsNoMore) {
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kEndFolder), folder.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WorkerEnd.LeavesWorkUnderWay")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    QStringList expected{QStringLiteral("ended-0"), QStringLiteral("ended-1"), QStringLiteral("ended-2"), QStringLiteral("ended-3"),
                         QStringLiteral("stopped")};
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
}
