// Opening the main window's largest popup offscreen (shown, painted, hidden): drawn from its
// captions' markup beside a plain QMenu with the same actions, and the ratio of the two printed at
// the end. "cold" makes a new popup each time, so every caption is read and measured again.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "app/MDIForm1.h"
#include "ui/OwnerMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace vantrel;

namespace {

// The parent name of the popup with the most entries.
QString largestPopup() {
    std::map<std::string, int> counts;
    for (const MenuEntry& e : mainMenuEntries()) ++counts[e.parent];
    std::string best;
    for (const auto& [name, n] : counts)
        if (best.empty() || n > counts[best]) best = name;
    return QString::fromStdString(best);
}

// The entries as the main window adds them: plain text on the action, markup beside it.
void fill(QMenu& menu, const QString& parent) {
    static const QRegularExpression icon(QStringLiteral("^\\{IMG:\\d+\\}"));
    for (const MenuEntry& e : mainMenuEntries()) {
        if (QString::fromLatin1(e.parent) != parent) continue;
        const QString caption = QString::fromUtf8(e.caption);
        QAction* a = nullptr;
        if (caption.startsWith(QLatin1Char('-'))) {
            a = caption.size() > 1 ? menu.addSection(caption.mid(1)) : menu.addSeparator();
        } else {
            a = menu.addAction(QString(caption).remove(icon));
            if (MenuCaption::isSideBar(caption)) a->setVisible(false);
        }
        a->setProperty(OwnerMenu::MarkupProperty, caption);
        if (*e.key) a->setShortcut(QKeySequence(QString::fromLatin1(e.key)));
    }
}

// Shown, painted and hidden, and the menu loop let to end as it does between two openings.
void open(QMenu& menu) {
    menu.popup(QPoint(20, 20));
    QPixmap shot = menu.grab();
    benchmark::DoNotOptimize(shot);
    menu.hide();
    QCoreApplication::sendPostedEvents();
}

// A window registered with the menu engine, as the main window is.
struct MenuWindow {
    OwnerMenuStyle style;
    QWidget window;
    MenuWindow() { InitOwnerDrawnMenus(&window, new MenuImageList(64, &window)); }
};

void BM_OwnerMenuOpen(benchmark::State& state) {
    MenuWindow host;
    OwnerMenu menu(QStringLiteral("&Display"), &host.style, &host.window);
    fill(menu, largestPopup());
    for (auto _ : state) open(menu);
    state.counters["items"] = double(menu.actions().size());
}
BENCHMARK(BM_OwnerMenuOpen)->Unit(benchmark::kMicrosecond);

void BM_PlainMenuOpen(benchmark::State& state) {
    QMenu menu(QStringLiteral("&Display"));
    fill(menu, largestPopup());
    for (auto _ : state) open(menu);
}
BENCHMARK(BM_PlainMenuOpen)->Unit(benchmark::kMicrosecond);

void BM_OwnerMenuOpenCold(benchmark::State& state) {
    MenuWindow host;
    for (auto _ : state) {
        OwnerMenu menu(QStringLiteral("&Display"), &host.style, &host.window);
        fill(menu, largestPopup());
        open(menu);
    }
}
BENCHMARK(BM_OwnerMenuOpenCold)->Unit(benchmark::kMicrosecond);

void BM_PlainMenuOpenCold(benchmark::State& state) {
    for (auto _ : state) {
        QMenu menu(QStringLiteral("&Display"));
        fill(menu, largestPopup());
        open(menu);
    }
}
BENCHMARK(BM_PlainMenuOpenCold)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time so that the owner-drawn popup's can be set against the plain one's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio(const char* what, const std::string& ours, const std::string& theirs) const {
        const auto a = times.find(ours), b = times.find(theirs);
        if (a == times.end() || b == times.end() || b->second <= 0) return;
        std::printf("ratio %-20s owner-drawn / plain QMenu = %.2f\n", what, a->second / b->second);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("open", "BM_OwnerMenuOpen", "BM_PlainMenuOpen");
    reporter.printRatio("open, new popup", "BM_OwnerMenuOpenCold", "BM_PlainMenuOpenCold");
    benchmark::Shutdown();
    return 0;
}
