// Every window of the program, shown inside a 1366x768 main window with long values, keeps the whole
// of each label, read-only box, button and list header.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"
#include "app/ReleaseCheck.h"
#include "app/SideBar.h"
#include "app/TabBar.h"
#include "app/frmCalender.h"
#include "app/frmSplash.h"
#include "common/ColumnWidths.h"
#include "company/CompanyFiles.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace vantrel;

namespace {

const QString LongName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hospital and Research Centre");
const QString LongYear = QStringLiteral("01-04-2026 To 31-03-2027");

bool shown(const QWidget* w, const QWidget* top) { return w->isVisibleTo(top) && w->width() > 0; }

// Width of the widest piece of `text` split at `separator` (lines, or words where text wraps).
int widest(const QFontMetrics& fm, QString text, QChar separator) {
    text.remove(QLatin1Char('&'));
    int most = 0;
    for (const QString& piece : text.split(separator)) most = std::max(most, fm.horizontalAdvance(piece));
    return most;
}

// Controls of `top` whose text does not fit, as "name: needs N px, has M".
QStringList cutTexts(QWidget* top) {
    QStringList cut;
    const auto report = [&cut](const QWidget* w, const QString& what, int need, int have) {
        if (need > have)
            cut << QStringLiteral("%1%2: needs %3 px, has %4").arg(w->objectName(), what).arg(need).arg(have);
    };
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!shown(l, top) || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
        if (l->wordWrap()) {
            // Wrapped text is cut when its lines need more height than the label has.
            report(l, QStringLiteral("(height)"), l->heightForWidth(l->width()), l->height());
            continue;
        }
        report(l, QString(), widest(l->fontMetrics(), l->text(), QLatin1Char('\n')), l->contentsRect().width());
    }
    for (QLineEdit* e : top->findChildren<QLineEdit*>()) {
        if (!shown(e, top) || !e->isReadOnly() || e->text().isEmpty()) continue;
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
        report(e, QString(), e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width());
    }
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        if (!shown(b, top) || b->text().isEmpty()) continue;
        // Face buttons wrap at spaces; other buttons keep one line.
        const QChar breakAt = qobject_cast<FaceButton*>(b) ? QLatin1Char(' ') : QLatin1Char('\n');
        report(b, QString(), widest(b->fontMetrics(), b->text(), breakAt) + 4, b->width());
    }
    for (QDateEdit* d : top->findChildren<QDateEdit*>()) {
        if (!shown(d, top)) continue;
        report(d, QString(), d->minimumSizeHint().width(), d->width());
    }
    for (QHeaderView* h : top->findChildren<QHeaderView*>()) {
        if (!shown(h, top) || h->orientation() != Qt::Horizontal || !h->model()) continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            if (text.isEmpty()) continue;
            report(h, QStringLiteral("[%1 %2]").arg(i).arg(text), h->fontMetrics().horizontalAdvance(text) + 8, h->sectionSize(i));
        }
    }
    return cut;
}

// Controls of `top` that lie outside it, lists whose columns are wider than their view, picture
// buttons that show neither a picture nor a caption, and a window larger than the desk (`desk`, the
// main window's client area, when given).
QStringList layoutFaults(QWidget* top, QWidget* desk) {
    QStringList faults;
    if (desk && top->parentWidget()) {
        const QRect frame = top->parentWidget()->geometry();
        if (frame.right() >= desk->width() || frame.bottom() >= desk->height())
            faults << QStringLiteral("%1: %2x%3 does not fit the desk of %4x%5")
                          .arg(top->objectName()).arg(frame.width()).arg(frame.height()).arg(desk->width()).arg(desk->height());
    }
    const auto inScrolledView = [top](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) return true;
        return false;
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!shown(w, top) || w->isWindow() || inScrolledView(w)) continue;
        const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
        if (!top->rect().contains(r))
            faults << QStringLiteral("%1: outside its window at %2,%3 %4x%5")
                          .arg(w->objectName(), QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
                               QString::number(r.height()));
    }
    for (QAbstractScrollArea* view : top->findChildren<QAbstractScrollArea*>()) {
        if (!shown(view, top)) continue;
        const int total = shownColumnsWidth(view);
        if (total > view->viewport()->width())
            faults << QStringLiteral("%1: columns of %2 px in a view of %3").arg(view->objectName()).arg(total).arg(view->viewport()->width());
    }
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        if (!shown(b, top) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
        const auto* face = qobject_cast<FaceButton*>(b);
        const auto* tool = qobject_cast<QToolButton*>(b);
        const bool picture = face ? !face->Picture().isNull()
                                  : !b->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow);
        if (b->text().trimmed().isEmpty() && !picture) faults << QStringLiteral("%1: a blank button").arg(b->objectName());
    }
    return faults;
}

} // namespace

class WindowTextFitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Every window the program registers is tried, not a list kept by hand.
        QSignalSpy registered(Screens::notifier(), SIGNAL(screenRegistered(QString)));
        wireProgram();
        for (const QList<QVariant>& call : registered) windowNames << call.at(0).toString();
        windowNames.removeDuplicates();
        windowNames.sort();
        // A data folder with a long, Windows-like path and one company with a long name.
        const QString root = home.file(QStringLiteral("Vantrel Clinic Data/Accounts and Billing Records/Main Branch"));
        QDir().mkpath(root);
        RegisterDb.exec(QStringLiteral("DELETE FROM Path"));
        RegisterDb.exec(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES (?)"), {root});
        const QString folder = root + QStringLiteral("/Data 1");
        QDir().mkpath(folder);
        createDatabase(companyDatabaseFile(folder), commonDbPassword(), DbKind::Company);
        Database db = Database::open(companyDatabaseFile(folder), commonDbPassword());
        db.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES (?, ?)"), {LongName, QStringLiteral("Sri Ganganagar")});
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
        CompanyDb.exec(QStringLiteral("DELETE FROM Company"));
        CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES (?, ?)"), {LongName, QStringLiteral("Sri Ganganagar")});
        CompanyDb.exec(QStringLiteral("DELETE FROM FinancialYear"));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
        CompanyFolder = folder;
        Session.CurrentCompanyName = LongName;
        Session.FYStartYear = QStringLiteral("01-04-2026");
        Session.FYEndYear = QStringLiteral("31-03-2027");
        Session.LoginUserName = QStringLiteral("RECEPTION DESK");
        Session.LoginUserPosition = QStringLiteral("Administrator");
        shots.setAutoRemove(qEnvironmentVariableIsEmpty("VANTREL_KEEP_PICTURES"));
    }
    QTemporaryDir shots;
    QStringList windowNames;
};

TEST_F(WindowTextFitTest, EveryWindowShowsItsWholeText) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1366, 768);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate) VALUES (1, '2026-12-12')"));
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2026-12-12 19:05:00'"));
    logIn(1);

    ASSERT_GT(windowNames.size(), 100);
    for (const QString& name : std::as_const(windowNames)) {
        QWidget* w = Screens::show(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        // The company list fills its path box and labels from the row picked.
        if (auto* list = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
            name == QLatin1String("frmCompanyList") && list && list->topLevelItemCount() > 0) {
            QTreeWidgetItem* row = list->topLevelItem(0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            EXPECT_EQ(row->text(0), LongName);
            EXPECT_EQ(row->text(4), LongYear);
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text(), row->text(2));
            QCoreApplication::processEvents();
        }
        // The dashboard's side panel of buttons, opened.
        if (auto* dash = qobject_cast<frmCalender*>(w)) dash->setPanelExpanded(true);
        ASSERT_TRUE(main->grab().toImage().save(shots.filePath(name + QStringLiteral(".png"))));
        EXPECT_EQ(cutTexts(w), QStringList()) << name.toStdString();
        EXPECT_EQ(layoutFaults(w, main->mdiArea()->viewport()), QStringList()) << name.toStdString();
        EXPECT_EQ(cutTexts(main->tabBar()), QStringList()) << name.toStdString();
        Screens::close(w);
        QCoreApplication::processEvents();
    }

    // The main window itself: menus, side bar and tab bar.
    main->sideBar()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->grab().toImage().save(shots.filePath(QStringLiteral("MDIForm1.png"))));
    EXPECT_EQ(cutTexts(main), QStringList());

    for (QWidget* w : {static_cast<QWidget*>(Screens::get<frmPrint1>()), static_cast<QWidget*>(Screens::get<frmPrintBill>())}) {
        Screens::showChild(w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->grab().toImage().save(shots.filePath(w->objectName() + QStringLiteral(".png"))));
        EXPECT_EQ(cutTexts(w), QStringList()) << w->objectName().toStdString();
    }

    frmSplash splash;
    ReleaseDetails release;
    release.title = QStringLiteral("Discharge summaries, OPD registers and bill printing in one step");
    release.whatsnew = QStringLiteral("Bills print in one step.\nNew discharge summary layout for long hospital names.");
    release.version = QStringLiteral("270401");
    release.askUpdate = true;
    splash.showRelease(release);
    splash.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(splash.grab().toImage().save(shots.filePath(QStringLiteral("frmSplash.png"))));
    EXPECT_EQ(cutTexts(&splash), QStringList());
    if (!shots.autoRemove()) std::cout << "pictures: " << shots.path().toStdString() << '\n';
}
