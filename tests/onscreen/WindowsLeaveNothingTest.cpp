// A window opened and closed leaves nothing behind: after the first openings, the memory held (summed
// over every allocation arena), resident memory, widgets, open handles and threads stay flat, whether
// each of the day's windows is opened alone or all of them together. Counts and bytes, never times.
#include "EveryWindowFixture.h"

#include "platform/FreedMemory.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace {

// The windows a desk opens in a day: the clinic's entries, the accounts' entries and the books read.
const char* const DayWindows[] = {"frmOPD",          "frmOPDBilling",      "frmPatientEntry",    "frmAdmissionList",
                                  "frmTreatmentRegister", "frmDischargeList", "frmAppointment", "frmQuickPayment",
                                  "frmPayment",      "frmBankEntry",       "frmDayBook",         "frmTrial",
                                  "frmCashBankBook", "frmTransactionRegister", "frmOutstanding"};

struct Use {
    qint64 held = 0;      // bytes allocated and not freed, every arena and mapped block
    qint64 resident = 0;  // bytes of the process in memory that are its own (not shared file pages)
    qint64 widgets = 0;
    qint64 handles = 0;
    qint64 threads = 0;
};

qint64 entries(const char* folder) { return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(); }

Use useNow() {
    Use u;
    const struct mallinfo2 m = mallinfo2();
    u.held = qint64(m.uordblks + m.hblkhd);
    long pages = 0, resident = 0, shared = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld %ld", &pages, &resident, &shared) != 3) resident = shared = 0;
        std::fclose(f);
    }
    u.resident = qint64(resident - shared) * sysconf(_SC_PAGESIZE);
    u.widgets = QApplication::allWidgets().size();
    u.handles = entries("/proc/self/fd");
    u.threads = entries("/proc/self/task");
    return u;
}

} // namespace

class WindowsLeaveNothingTest : public EveryWindowFixture {
protected:
    void SetUp() override {
        vantrel::keepFreedMemory();  // the allocator as the program's main sets it
        EveryWindowFixture::SetUp();
    }

    // Opens each of `names` (they stay open together), paints the main window with them, then closes
    // them all and lets the deleted go.
    void round(const QStringList& names) {
        for (const QString& name : names) {
            QWidget* w = vantrel::Screens::show(name);
            ASSERT_NE(w, nullptr) << name.toStdString();
            QCoreApplication::processEvents();
        }
        (void)main->grab();
        reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // `warm` rounds, then `rounds` more; what grew over the later ones, against `perRound` bytes a
    // round may keep (a few kB a window: a round that kept 40 kB would keep 40 kB x `rounds`).
    void expectFlat(const QStringList& names, int warm, int rounds, qint64 perRound) {
        RealWindow win(main);
        ASSERT_TRUE(win.active());
        for (int i = 0; i < warm; ++i) {
            round(names);
            if (HasFatalFailure()) return;
        }
        const Use before = useNow();
        for (int i = 0; i < rounds; ++i) {
            round(names);
            if (HasFatalFailure()) return;
        }
        const Use after = useNow();
        EXPECT_LE(after.held - before.held, perRound * rounds + 96 * 1024)
            << "held " << before.held << " -> " << after.held << " over " << rounds << " rounds";
        // What is freed goes back to the system: resident memory does not climb over what is held.
        EXPECT_LE(after.resident - before.resident, 8 * 1024 * 1024) << "resident " << before.resident << " -> " << after.resident;
        EXPECT_LE(after.resident, 2 * after.held + 20 * 1024 * 1024) << "resident " << after.resident << ", held " << after.held;
        // A pool's workers (each with its handles) start as work comes and end when idle, a few at the
        // most; one kept for each opening would show over the rounds.
        EXPECT_EQ(after.widgets, before.widgets);
        EXPECT_LE(after.handles, before.handles + 8);
        EXPECT_LE(after.threads, before.threads + 8);
    }
};

class WindowAloneLeavesNothingTest : public WindowsLeaveNothingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowAloneLeavesNothingTest, OpenedAndClosedOftenStaysFlat) {
    ASSERT_REAL_PLATFORM();
    expectFlat({QString::fromLatin1(GetParam())}, 12, 24, 4 * 1024);
}

INSTANTIATE_TEST_SUITE_P(DayWindows, WindowAloneLeavesNothingTest, ::testing::ValuesIn(DayWindows),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(WindowsLeaveNothingTest, TheDaysWindowsTogetherStayFlat) {
    ASSERT_REAL_PLATFORM();
    QStringList names;
    for (const char* name : DayWindows) names << QString::fromLatin1(name);
    expectFlat(names, 4, 8, 16 * 1024);
}

// A window left open while the desk walks its boxes: each box takes its focus colour and gives it
// back, and what the style draws for those colours is kept once, not again at every step.
class BoxColoursLeaveNothingTest : public WindowsLeaveNothingTest {
protected:
    void expectWalkFlat() {
        RealWindow win(main);
        ASSERT_TRUE(win.active());
        QWidget* w = open(QStringLiteral("frmPayment"));
        ASSERT_NE(w, nullptr);
        QList<QWidget*> boxes;
        for (QWidget* c : w->findChildren<QWidget*>())
            if ((qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c)) && !qobject_cast<QComboBox*>(c->parentWidget()) &&
                c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                boxes << c;
        ASSERT_GE(boxes.size(), 4);
        const auto walk = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                boxes[i % boxes.size()]->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                (void)w->grab();
            }
        };
        walk(2 * int(boxes.size()));
        const Use before = useNow();
        walk(200);
        const Use after = useNow();
        EXPECT_LE(after.held - before.held, 160 * 1024) << "held " << before.held << " -> " << after.held << " over 200 steps";
    }
};

TEST_F(BoxColoursLeaveNothingTest, BoxesTakingAndGivingBackTheirColoursStayFlat) {
    ASSERT_REAL_PLATFORM();
    expectWalkFlat();
}

// Colour sets met once, many of them (a list colouring its rows by what they hold, earlier in the
// day), leave room for the boxes' own.
TEST_F(BoxColoursLeaveNothingTest, AfterManyColourSetsTheBoxesStillStayFlat) {
    ASSERT_REAL_PLATFORM();
    QImage image(60, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionButton option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    for (int i = 0; i < 200; ++i) {
        option.palette = QPalette(QColor(i, 120, 255 - i));
        QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }
    painter.end();
    expectWalkFlat();
}

// A picture drawn by the style away from the window's thread (a page rendered by a worker) while the
// windows paint: neither disturbs the other's colours.
TEST_F(BoxColoursLeaveNothingTest, DrawingOnAnotherThreadWhileWindowsPaint) {
    ASSERT_REAL_PLATFORM();
    const auto draw = [](int from, int count, QPalette* seen) {
        QImage image(30, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QStyleOptionButton option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        for (int i = 0; i < count; ++i) {
            const QColor colour((from + i) % 256, (from + i) / 256 % 256, 90);
            option.palette = QPalette(colour);
            QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
            if (option.palette.color(QPalette::Button) != colour) *seen = option.palette;
        }
    };
    QPalette wrongAway, wrongHere;
    std::thread away([&] { draw(0, 20000, &wrongAway); });
    draw(30000, 20000, &wrongHere);
    away.join();
    EXPECT_EQ(wrongAway, QPalette());
    EXPECT_EQ(wrongHere, QPalette());
}
