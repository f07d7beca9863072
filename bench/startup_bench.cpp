// Start-up, each run a fresh process (keys are made once per process):
//   reference  a minimal window with the main window's menus;
//   program    the program's start (opening the home's shared files) and the same window;
//   stretched  the same, after two stretched key derivations: what the two shipped passwords cost
//              each start while their keys were stretched like a user's password;
//   year       as a user starts it, to the painted dashboard: the program's start, the splash's
//              Continue, the company list filled, Enter on the busy year's company, the log-in typed
//              key by key and the dashboard shown and painted; the company was last closed cleanly
//              by the program, as at every start after a day's work;
//   two years  the same with a company twice the size;
//   year, due  the same as year, with the file's full check due at the open (as after a change to
//              the file outside the program, or a desk that did not close).
// Each figure is a ratio to the reference of the same run, the runs interleaved and the median of
// each taken; a run's start-up is timed from its spawn to the moment the event loop painted its window,
// as a user sees it (to the process's end and its processor time are given beside it). The password
// check (Argon2id at its interactive limits, a deliberate cost) is timed inside each log-in run, where
// the program calls it, and taken out of that run's figures, every check and any hash made too; the
// road is then given with one check put back (the cost a user pays once) and as it ran, all of them
// in it, with the checks and hashes a run made counted; their peak memory is given with the hash's own
// 64 MiB taken out too. Each log-in run also marks where its steps end, and each step is given
// (median, the password check taken out of the log-in's step) beside the reference: the program's
// own start (the process and its application object), the home and the register, the company list
// (the main window, the splash and its Continue, the list filled), the company's opening (Enter to
// the log-in shown), the log-in (typed and accepted) and the dashboard (made, read and painted).
// The ratios are the benchmark's counters too, one repetition's rounds each. Instructions: run a child under callgrind (`--child=year --home=DIR`, DIR
// laid out by `--child=setup`) and take out crypto_pwhash_str_verify's inclusive count.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ClinicYear.h"

#include "app/MDIForm1.h"
#include "app/ProgramFlow.h"
#include "app/frmCalender.h"
#include "app/Startup.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/CompanyFiles.h"
#include "platform/Database.h"
#include "platform/FreedMemory.h"
#include "platform/PasswordHash.h"
#include "platform/ProgramHome.h"
#include "platform/SharedFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace vantrel;

namespace {
double passwordCheckSeconds = 0;  // this process's password checks, as the program made them
int passwordChecks = 0;
double hashSeconds = 0;  // and the hashes it made
int hashesMade = 0;
}

// The program's password check, timed where the program calls it: the run's figures leave it out
// exactly, whatever else the machine is doing meanwhile.
extern "C" int crypto_pwhash_str_verify(const char* stored, const char* password, unsigned long long length) {
    using Check = int (*)(const char*, const char*, unsigned long long);
    static const auto check = reinterpret_cast<Check>(dlsym(RTLD_NEXT, "crypto_pwhash_str_verify"));
    const auto start = std::chrono::steady_clock::now();
    const int result = check(stored, password, length);
    passwordCheckSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++passwordChecks;
    return result;
}

extern "C" int crypto_pwhash_str(char* out, const char* password, unsigned long long length, unsigned long long ops, size_t mem) {
    using Make = int (*)(char*, const char*, unsigned long long, unsigned long long, size_t);
    static const auto make = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "crypto_pwhash_str"));
    const auto start = std::chrono::steady_clock::now();
    const int result = make(out, password, length, ops, mem);
    hashSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++hashesMade;
    return result;
}

namespace {

std::string selfPath;
std::string homePath;
std::string grabPath;  // --grab=FILE: the year's painted window is kept there, to compare before and after a change

qint64 nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The steps of the road to the dashboard, in order; a run marks the moment each ends.
const std::vector<std::string> kSteps = {"program", "home", "list", "opening", "login", "dashboard"};
constexpr std::size_t kLoginStep = 4;  // the step that holds the password check
std::vector<qint64> stepEnds;
void markStep() { stepEnds.push_back(nowNs()); }

// The moment the window was painted (the machine's monotonic clock, which the parent reads too),
// written into the home: the run's start-up ends there, before the process winds down.
void notePainted() {
    const qint64 ns = nowNs();
    QFile painted(QDir(QString::fromStdString(homePath)).filePath(QStringLiteral("painted-at")));
    if (painted.open(QIODevice::WriteOnly)) painted.write(QByteArray::number(ns));
    QByteArray ends;
    for (const qint64 end : stepEnds) ends += QByteArray::number(end) + ' ';
    QFile steps(QDir(QString::fromStdString(homePath)).filePath(QStringLiteral("steps-at")));
    if (!stepEnds.empty() && steps.open(QIODevice::WriteOnly)) steps.write(ends + QByteArray::number(ns));
}

// Holds once `watched` has had a paint event: the event loop's own paint, as a user sees it.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* watched) { watched->installEventFilter(this); }
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) seen = true;
        return false;
    }
};

// The main window's menus on a plain window, shown and painted.
void paintWindowWithMenus(int argc, char** argv) {
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    markStep();
    QMainWindow w;
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : mainMenuEntries()) {
        const QString parent = QString::fromLatin1(e.parent);
        QMenu*& menu = menus[parent];
        if (!menu) menu = w.menuBar()->addMenu(parent);
        menu->addAction(QString::fromUtf8(e.caption));
    }
    w.resize(1366, 723);
    const PaintSeen painted(&w);
    w.show();
    while (!painted.seen) app.processEvents();
    notePainted();
}

// Events until `done` holds (or a minute passes, long enough under valgrind: the run then fails).
bool waitFor(QApplication& app, const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000) return false;
        app.processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pressKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Into the box as a user types: the focus comes to it first (the log-in's boxes clear their prompt then).
void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    if (!box->hasFocus()) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }
    QCoreApplication::processEvents();  // the box selects its text once it has the focus
    for (const QChar c : text) pressKey(box, c.toUpper().unicode(), QString(c));
}

// The window as painted (its backing store) and as drawn again now, into grabPath's two files; the
// clock's box is printed, the only place where two runs may differ.
void grabWindow(QWidget* window) {
    const QString base = QString::fromStdString(grabPath);
    window->windowHandle()->screen()->grabWindow(window->winId()).save(base + QStringLiteral("-shown.png"));
    window->grab().save(base + QStringLiteral("-drawn.png"));
    for (QWidget* clock : window->findChildren<QWidget*>(QStringLiteral("lblTime")))
        if (clock->isVisible()) {
            const QRect r(clock->mapTo(window, QPoint(0, 0)), clock->size());
            std::printf("clock at %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
        }
}

const QString kUserName = QStringLiteral("reception");
const QString kPassword = QStringLiteral("secret");

// The user's road from the program's start to the painted dashboard.
int toDashboard(int argc, char** argv) {
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    markStep();
    // A message box on the way (a refused log-in) would wait for a click for ever: the run fails.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                std::fprintf(stderr, "stopped at the message \"%s\"\n", qPrintable(box->text()));
                std::_Exit(9);
            }
    });
    watchdog.start(1000);
    if (RunStartup() != StartupOutcome::GoOn) return 2;
    markStep();
    wireProgram();
    showFirstWindows();
    // The log-in ends where the dashboard starts being made (registered after the main window,
    // which registers its own screens).
    Screens::registerFactory(QStringLiteral("frmCalender"), [] {
        markStep();
        return new frmCalender;
    });
    QWidget* splash = Screens::find(QStringLiteral("frmSplash"));
    if (!splash) return 3;
    splash->findChild<QAbstractButton*>(QStringLiteral("cmdContinue"))->click();
    QTreeWidget* list = nullptr;
    if (!waitFor(app, [&] {
            QWidget* w = Screens::find(QStringLiteral("frmCompanyList"));
            list = w ? w->findChild<QTreeWidget*>(QStringLiteral("LV1")) : nullptr;
            return list && list->topLevelItemCount() > 0;
        }))
        return 4;
    markStep();
    list->setFocus();
    pressKey(list, Qt::Key_Return);
    QWidget* login = nullptr;
    if (!waitFor(app, [&] { return (login = Screens::find(QStringLiteral("frmLogin"))) != nullptr && login->isVisible(); })) return 5;
    markStep();
    login->window()->activateWindow();
    waitFor(app, [&] { return login->window()->isActiveWindow(); });
    typeInto(login->findChild<QLineEdit*>(QStringLiteral("txtUserName")), kUserName);
    typeInto(login->findChild<QLineEdit*>(QStringLiteral("txtPassword")), kPassword);
    login->findChild<QAbstractButton*>(QStringLiteral("cmdLogin"))->click();
    QWidget* dashboard = nullptr;
    std::unique_ptr<PaintSeen> painted;
    if (!waitFor(app, [&] {
            if (!painted && (dashboard = Screens::find(QStringLiteral("frmCalender")))) painted = std::make_unique<PaintSeen>(dashboard);
            return Session.loggedIn && painted && painted->seen;
        }))
        return 6;
    notePainted();
    if (!grabPath.empty()) grabWindow(dashboard->window());
    QFile timed(QDir(QString::fromStdString(homePath)).filePath(QStringLiteral("password-seconds")));
    const QByteArray counted = QByteArray::number(passwordCheckSeconds, 'g', 6) + ' ' + QByteArray::number(passwordChecks) + ' ' +
                               QByteArray::number(hashSeconds, 'g', 6) + ' ' + QByteArray::number(hashesMade);
    return timed.open(QIODevice::WriteOnly) && timed.write(counted) > 0 ? 0 : 7;
}

void placeCompany(const QString& home, int vouchers);

// The homes (their paths joined by '|': the plain one, the year's, the two years').
int setUp(int argc, char** argv) {
    const QStringList paths = QString::fromStdString(homePath).split(QLatin1Char('|'));
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    for (int i = 0; i < paths.size(); ++i) {
        ProgramHome::set(paths[i]);
        QFile updater(ProgramHome::file(QStringLiteral("AutoUp.exe")));
        updater.open(QIODevice::WriteOnly);
        updater.close();
        if (RunStartup() != StartupOutcome::GoOn) return 2;
        if (i > 0) placeCompany(paths[i], i == 1 ? bench::YearVouchers : 2 * bench::YearVouchers);
        RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database();
    }
    return 0;
}

int child(const std::string& mode, int argc, char** argv) {
    // The company's data source is registered in the run's home, as a desk finds its own file from
    // the day before: never in the user's, which every other run (and the two companies) would
    // rewrite in turn.
    qputenv("ODBCINI", QDir(QString::fromStdString(homePath).section(QLatin1Char('|'), 0, 0)).filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    if (mode == "setup") return setUp(argc, argv);
    if (mode != "reference") keepFreedMemory();  // as the program's main
    ProgramHome::set(QString::fromStdString(homePath));
    if (mode == "year" || mode == "two_years" || mode == "year_due") {
        if (mode == "year_due") QFile::remove(QDir(QString::fromStdString(homePath)).filePath(QStringLiteral("Data/Data 1/.Ravodurevu12.mdb.checked")));
        return toDashboard(argc, argv);
    }
    if (mode == "stretched") {
        rawKeyText(QStringLiteral("a password a user set"));
        rawKeyText(QStringLiteral("another password a user set"));
    }
    if (mode != "reference" && RunStartup() != StartupOutcome::GoOn) return 2;
    paintWindowWithMenus(argc, argv);
    return 0;
}

struct Run {
    double seconds = 0;          // to the process's end
    double paintedSeconds = 0;   // to the painted window
    long peakKiB = 0;
    double cpuSeconds = 0;       // user and system: less swayed by the other work on the machine than the wall time
    double passwordSeconds = 0;  // the password checks and hashes inside the run
    int checks = 0;              // how many checks
    int hashes = 0;              // and hashes made
    double oneCheckSeconds = 0;  // one check's time
    std::vector<double> steps;   // each step's seconds, the password checks taken out of the log-in's
};
// Every run of each mode, in the order taken.
std::map<std::string, std::vector<Run>> runs;
std::map<std::string, std::string> homes;  // mode -> its program home

// One child process to its end: its wall time and its peak resident memory.
Run runChild(const std::string& mode) {
    std::string arg = "--child=" + mode;
    std::string home = "--home=" + (homes.count(mode) ? homes[mode] : homePath);
    char* args[] = {selfPath.data(), arg.data(), home.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, selfPath.c_str(), nullptr, nullptr, args, environ) != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s child failed (%d)\n", mode.c_str(), WEXITSTATUS(status));
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    Run run{s, 0, usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
    const QDir childHome(QString::fromStdString(homes.count(mode) ? homes[mode] : homePath));
    QFile timed(childHome.filePath(QStringLiteral("password-seconds")));
    if (timed.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> counted = timed.readAll().split(' ');
        if (counted.size() == 4) {
            run.passwordSeconds = counted[0].toDouble() + counted[2].toDouble();
            run.checks = counted[1].toInt();
            run.hashes = counted[3].toInt();
            // One check as the user pays it: the run's own checks' time, shared out.
            if (run.checks > 0) run.oneCheckSeconds = counted[0].toDouble() / run.checks;
        }
    }
    timed.remove();
    QFile painted(childHome.filePath(QStringLiteral("painted-at")));
    if (painted.open(QIODevice::ReadOnly))
        run.paintedSeconds = double(painted.readAll().toLongLong() - std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) / 1e9;
    painted.remove();
    QFile steps(childHome.filePath(QStringLiteral("steps-at")));
    if (steps.open(QIODevice::ReadOnly)) {
        qint64 from = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        for (const QByteArray& end : steps.readAll().split(' ')) {
            run.steps.push_back(double(end.toLongLong() - from) / 1e9);
            from = end.toLongLong();
        }
        // The log-in's step holds the password check (and any hash made).
        if (run.steps.size() == kSteps.size()) run.steps[kLoginStep] -= run.passwordSeconds;
    }
    steps.remove();
    return run;
}

const std::vector<std::string> kModes = {"reference", "program", "stretched", "year", "two_years", "year_due"};
constexpr int kRounds = 9;

// The median of the runs' times (to the painted window, to the process's end, or of the processor),
// each without its password check.
enum class Span { Painted, Process, Processor };
// The median of one figure of the runs.
double medianOf(const std::vector<Run>& v, const std::function<double(const Run&)>& figure) {
    std::vector<double> s;
    for (const Run& r : v) s.push_back(figure(r));
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
}
double medianSeconds(const std::vector<Run>& v, Span span) {
    return medianOf(v, [span](const Run& r) {
        return (span == Span::Painted ? r.paintedSeconds : span == Span::Process ? r.seconds : r.cpuSeconds) - r.passwordSeconds;
    });
}
double medianPasswordSeconds(const std::vector<Run>& v) { return medianOf(v, [](const Run& r) { return r.passwordSeconds; }); }
// To the painted window with one password check put back.
double medianWithOneCheck(const std::vector<Run>& v) {
    return medianOf(v, [](const Run& r) { return r.paintedSeconds - r.passwordSeconds + r.oneCheckSeconds; });
}
// To the painted window as the runs ran, every check and hash in them.
double medianAsRun(const std::vector<Run>& v) { return medianOf(v, [](const Run& r) { return r.paintedSeconds; }); }
// The most checks and hashes any run made.
std::pair<int, int> mostHashing(const std::vector<Run>& v) {
    std::pair<int, int> most{0, 0};
    for (const Run& r : v) most = {std::max(most.first, r.checks), std::max(most.second, r.hashes)};
    return most;
}
double peakMiB(const std::vector<Run>& v) {
    long peak = 0;
    for (const Run& r : v) peak = std::max(peak, r.peakKiB);
    return double(peak) / 1024.0;
}
// The median of one step's seconds.
double medianStep(const std::vector<Run>& v, std::size_t step) {
    return medianOf(v, [step](const Run& r) { return step < r.steps.size() ? r.steps[step] : 0.0; });
}

// The modes one after another, round after round, so that a noisy spell falls on all of them. The
// counters are this repetition's: each start to the painted window without its password checks as a
// ratio to the reference, and the year's steps in seconds beside the reference's two (its program's
// start and its window).
void BM_Startup(benchmark::State& state) {
    std::map<std::string, std::vector<Run>> these;
    for (auto _ : state)
        for (int r = 0; r < kRounds; ++r)
            for (const std::string& m : kModes) {
                these[m].push_back(runChild(m));
                runs[m].push_back(these[m].back());
            }
    state.SetIterationTime(1);
    const double ref = medianSeconds(these["reference"], Span::Painted);
    if (ref <= 0) return;
    for (const std::string& m : kModes)
        if (m != "reference") state.counters[m + "_x"] = medianSeconds(these[m], Span::Painted) / ref;
    state.counters["reference_s"] = ref;
    state.counters["reference_program_s"] = medianStep(these["reference"], 0);
    state.counters["password_s"] = medianPasswordSeconds(these["year"]);
    for (std::size_t i = 0; i < kSteps.size(); ++i) state.counters["year_" + kSteps[i] + "_s"] = medianStep(these["year"], i);
}
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The clinic's company of `vouchers` visits in the data folder of the home at `home`, under the
// user's log-in, brought to the program's layout (as its first open does) and last closed cleanly
// by the program.
void placeCompany(const QString& home, int vouchers) {
    const QString folder = QDir(home).filePath(QStringLiteral("Data/Data 1"));
    QDir().mkpath(folder);
    QFile::copy(bench::clinicYearFile(vouchers), companyDatabaseFile(folder));
    Database db = openChecked(companyDatabaseFile(folder), bench::clinicYearKey());
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM Company"));
    db.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    db.exec(QStringLiteral("DELETE FROM Users WHERE UserID = 2"));
    db.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password) VALUES (2, ?, ?, 'SUPER USER', ?)"),
            {kUserName, kUserName, hashPassword(kPassword.toUpper())});
    t.commit();
    upgradeCompany(db, RegisterDb, PackageDb);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    selfPath = argv[0];
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) mode = argv[i] + 8;
        if (std::strncmp(argv[i], "--home=", 7) == 0) homePath = argv[i] + 7;
        if (std::strncmp(argv[i], "--grab=", 7) == 0) grabPath = argv[i] + 7;
    }
    if (!mode.empty()) return child(mode, 1, argv);

    // A laid-out home, as every start after the first finds it, and one each for the two companies,
    // all made by a child: this process stays small, and a child's peak memory counts the memory of
    // the process that spawned it.
    QTemporaryDir home, yearHome, twoYearsHome;
    homePath = home.path().toStdString();
    homes["year"] = homes["year_due"] = yearHome.path().toStdString();
    homes["two_years"] = twoYearsHome.path().toStdString();
    homes["setup"] = homePath + "|" + homes["year"] + "|" + homes["two_years"];
    if (runChild("setup").seconds <= 0) return 2;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ref = medianSeconds(runs["reference"], Span::Painted);
    const double refEnd = medianSeconds(runs["reference"], Span::Process), refCpu = medianSeconds(runs["reference"], Span::Processor);
    if (ref <= 0) return 0;
    std::printf("reference  painted at %.3f s (process %.3f s, cpu %.3f s), peak %.0f MiB; the password check alone %.3f s\n", ref, refEnd,
                refCpu, peakMiB(runs["reference"]), medianPasswordSeconds(runs["year"]));
    for (const char* m : {"program", "stretched"})
        std::printf("%-10s painted at %.3f s = %.2fx the minimal window (process %.2fx, cpu %.2fx), peak %.0f MiB\n", m,
                    medianSeconds(runs[m], Span::Painted), medianSeconds(runs[m], Span::Painted) / ref,
                    medianSeconds(runs[m], Span::Process) / refEnd, medianSeconds(runs[m], Span::Processor) / refCpu, peakMiB(runs[m]));
    const double year = medianSeconds(runs["year"], Span::Painted);
    for (const char* m : {"year", "two_years", "year_due"}) {
        const double s = medianSeconds(runs[m], Span::Painted);
        std::printf("%-10s painted at %.3f s without the password check = %.2fx the minimal window (process %.2fx, cpu %.2fx), %.2fx the"
                    " year, peak %.0f MiB, %.0f MiB without the hash's 64 MiB\n",
                    m, s, s / ref, medianSeconds(runs[m], Span::Process) / refEnd, medianSeconds(runs[m], Span::Processor) / refCpu, s / year,
                    peakMiB(runs[m]), peakMiB(runs[m]) - 64);
        const auto [checks, hashes] = mostHashing(runs[m]);
        std::printf("%-10s steps:", m);
        for (std::size_t i = 0; i < kSteps.size(); ++i) std::printf(" %s %.3f s", kSteps[i].c_str(), medianStep(runs[m], i));
        std::printf(" (the reference's program %.3f s, its window %.3f s)\n", medianStep(runs["reference"], 0), medianStep(runs["reference"], 1));
        std::printf("%-10s painted at %.3f s with one password check = %.2fx the minimal window; as it ran %.3f s = %.2fx, a run"
                    " checking %d password(s) and making %d hash(es)\n",
                    m, medianWithOneCheck(runs[m]), medianWithOneCheck(runs[m]) / ref, medianAsRun(runs[m]), medianAsRun(runs[m]) / ref,
                    checks, hashes);
    }
    return 0;
}
