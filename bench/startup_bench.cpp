// Start-up to a painted main window, each run a fresh process (keys are made once per process):
//   reference  a minimal window with the main window's menus;
//   program    the program's start (opening the home's shared files) and the same window;
//   stretched  the same, after two stretched key derivations: what the two shipped passwords cost
//              each start while their keys were stretched like a user's password.
// Each figure is a ratio to the reference of the same run; the peak memory is the child's.
#include <benchmark/benchmark.h>

#include "app/MDIForm1.h"
#include "app/Startup.h"
#include "platform/Database.h"
#include "platform/ProgramHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace vantrel;

namespace {

std::string selfPath;
std::string homePath;

// The main window's menus on a plain window, shown and painted.
void paintWindowWithMenus(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : mainMenuEntries()) {
        const QString parent = QString::fromLatin1(e.parent);
        QMenu*& menu = menus[parent];
        if (!menu) menu = w.menuBar()->addMenu(parent);
        menu->addAction(QString::fromUtf8(e.caption));
    }
    w.resize(1366, 723);
    w.show();
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) app.processEvents();
    w.repaint();
    app.processEvents();
}

int child(const std::string& mode, int argc, char** argv) {
    ProgramHome::set(QString::fromStdString(homePath));
    if (mode == "stretched") {
        rawKeyText(QStringLiteral("a password a user set"));
        rawKeyText(QStringLiteral("another password a user set"));
    }
    if (mode != "reference" && RunStartup() != StartupOutcome::GoOn) return 2;
    paintWindowWithMenus(argc, argv);
    return 0;
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;
};
std::map<std::string, Run> totals;

// One child process to its end: its wall time and its peak resident memory.
Run runChild(const std::string& mode) {
    std::string arg = "--child=" + mode;
    std::string home = "--home=" + homePath;
    char* args[] = {selfPath.data(), arg.data(), home.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, selfPath.c_str(), nullptr, nullptr, args, environ) != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s child failed\n", mode.c_str());
    return {s, usage.ru_maxrss};
}

void startup(benchmark::State& state, const std::string& mode) {
    Run sum;
    for (auto _ : state) {
        const Run r = runChild(mode);
        state.SetIterationTime(r.seconds);
        sum.seconds += r.seconds;
        sum.peakKiB = std::max(sum.peakKiB, r.peakKiB);
    }
    sum.seconds /= double(state.iterations());
    totals[mode] = sum;
    state.counters["peak_MiB"] = double(sum.peakKiB) / 1024.0;
}

void BM_Reference(benchmark::State& s) { startup(s, "reference"); }
void BM_Program(benchmark::State& s) { startup(s, "program"); }
void BM_ProgramStretchedKeys(benchmark::State& s) { startup(s, "stretched"); }
BENCHMARK(BM_Reference)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Program)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStretchedKeys)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    selfPath = argv[0];
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) mode = argv[i] + 8;
        if (std::strncmp(argv[i], "--home=", 7) == 0) homePath = argv[i] + 7;
    }
    if (!mode.empty()) return child(mode, 1, argv);

    // A laid-out home, as every start after the first finds it.
    QTemporaryDir home;
    homePath = home.path().toStdString();
    ProgramHome::set(home.path());
    QFile updater(ProgramHome::file(QStringLiteral("AutoUp.exe")));
    updater.open(QIODevice::WriteOnly);
    updater.close();
    {
        int n = 1;
        QApplication app(n, argv);
        if (RunStartup() != StartupOutcome::GoOn) return 2;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ref = totals["reference"].seconds;
    if (ref > 0)
        for (const char* m : {"program", "stretched"})
            std::printf("%-10s %.3f s = %.2fx the minimal window (%.3f s), peak %.0f MiB (window alone %.0f MiB)\n", m,
                        totals[m].seconds, totals[m].seconds / ref, ref, double(totals[m].peakKiB) / 1024.0,
                        double(totals["reference"].peakKiB) / 1024.0);
    return 0;
}
