// The company list and the delete window's picker read the company files off the window's thread:
// the window paints and takes keys while the list grows, so its longest stillness at 200 company
// files is that at 20, not ten times it. On a full disk the list says so once, not once a file.
#include "CompanyWindowFixture.h"
#include "SmallDisk.h"

#include "company/frmCompanyList.h"
#include "company/frmDeleteCompany.h"
#include "platform/DiskFull.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

using namespace vantrel;

namespace {

class CompanyListManyFilesTest : public CompanyWindowFixture {
protected:
    // `count` company folders under the data root, Data 1 to Data `count`, each a copy of one company.
    void layCompanies(const QString& root, int count) {
        const QString first = root + QStringLiteral("/Data 1");
        if (!QFileInfo::exists(first)) placeCompany(first, QStringLiteral("Clinic")).close();
        for (int k = 2; k <= count; ++k) {
            const QString folder = root + QStringLiteral("/Data %1").arg(k);
            if (QFileInfo::exists(folder)) continue;
            QDir().mkpath(folder);
            ASSERT_TRUE(QFile::copy(companyDatabaseFile(first), companyDatabaseFile(folder)));
        }
    }

    struct Filling {
        qint64 still = 0;  // the longest time the window's thread went without turning its event loop, in ms
        int partTurns = 0;  // turns of its event loop that found the list part filled
        qint64 took = 0;  // from the window's making until its list was filled, in ms
    };

    // How the window's thread fared from the window's making until its list was filled with `rows`
    // rows; the window goes afterwards.
    template <class W>
    Filling fill(int rows) {
        QElapsedTimer clock;
        qint64 last = 0;
        Filling f;
        W* w = nullptr;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            f.still = std::max(f.still, clock.elapsed() - last);
            last = clock.elapsed();
            const int shown = w ? w->list()->topLevelItemCount() : 0;
            if (shown > 0 && shown < rows) ++f.partTurns;
        });
        tick.start(0);
        clock.start();
        w = Screens::get<W>();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->filled(); }, 60000));
        f.still = std::max(f.still, clock.elapsed() - last);
        f.took = clock.elapsed();
        EXPECT_EQ(w->list()->topLevelItemCount(), rows);
        Screens::close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f;
    }

public:
    // The least of three fillings' measures: a moment the machine gave another process is not the
    // window's.
    template <class W>
    Filling filling(int rows) {
        Filling least{std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max()};
        for (int i = 0; i < 3; ++i) {
            const Filling f = fill<W>(rows);
            least.still = std::min(least.still, f.still);
            least.partTurns = std::min(least.partTurns, f.partTurns);
            least.took = std::min(least.took, f.took);
        }
        return least;
    }
};

} // namespace

TEST_F(CompanyListManyFilesTest, TheWindowStaysLiveWhileTwoHundredCompanyFilesAreRead) {
    const struct {
        const char* window;
        std::function<Filling(CompanyListManyFilesTest*, int)> measure;
    } windows[] = {
        {"company list", [](CompanyListManyFilesTest* t, int rows) { return t->filling<frmCompanyList>(rows); }},
        {"delete window's picker", [](CompanyListManyFilesTest* t, int rows) { return t->filling<frmListCompany>(rows); }},
    };
    layCompanies(dataRoot(), 20);
    Filling at20[2];
    for (int i = 0; i < 2; ++i) at20[i] = windows[i].measure(this, 20);
    layCompanies(dataRoot(), 200);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(windows[i].window);
        const Filling at200 = windows[i].measure(this, 200);
        // The list grows while the window turns: read in one go, it goes from none to all in one turn.
        EXPECT_GE(at200.partTurns, 50);
        // Read in one go, the window is still for the whole of its filling, and 200 files take ten
        // times the filling of 20 (three is the bound); read apart, its longest stillness is a moment
        // of that, at any count and on a busy machine (whose pauses lengthen the filling of 20 alike).
        EXPECT_LT(at200.still, 3 * std::max<qint64>(at20[i].took, 1))
            << at200.still << " ms still at 200 files; 20 files filled in " << at20[i].took << " ms, " << at20[i].still << " ms still";
    }
}

// Eight company files on a full disk: one box says the disk holding the data folder is full.
TEST_F(CompanyListManyFilesTest, AFullDiskIsSaidOnceForAllTheFiles) {
    SmallDisk disk(dataRoot(), "size=8m");
    if (!disk.mounted()) GTEST_SKIP() << "no memory disk can be mounted here";
    // Each file as the program leaves it, keeping its write-ahead log: a reading makes the log's index.
    placeCompany(dataRoot() + QStringLiteral("/Data 1"), QStringLiteral("Clinic")).execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    layCompanies(dataRoot(), 8);
    disk.fill();
    auto* w = Screens::get<frmCompanyList>();
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->filled(); }));
    QTest::qWait(50);
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(diskFullText(dataRoot()))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(w->list()->topLevelItemCount(), 0);

    // With room again the list fills.
    disk.unfill();
    dialogs.shown.clear();
    w->GetLoadAllCompany();
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->filled() && w->list()->topLevelItemCount() == 8; }));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('/')).toStdString();
}
