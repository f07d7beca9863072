// A long book's Print: staging and laying out its pages go on while the window keeps painting, and
// Escape gives the print up.

#include "DayBookFixture.h"
#include "DialogScript.h"

#include "printing/ReportViewer.h"
#include "printing/frmPrint1.h"
#include "reports/frmCashBankBook.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

using namespace vantrel;

namespace {

class LongListPrintTest : public DayBookFixture {
protected:
    static constexpr int kLines = 60000;

    void SetUp() override {
        DayBookFixture::SetUp();
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        // A busy year's cash lines, written straight into the ledger: the book reads nothing else.
        Transaction tx(db());
        for (int i = 0; i < kLines; ++i)
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, OT5, OM6)"
                                     " VALUES (?, ?, 'Receipt', 1, ?, ?, ?, 'fee')"),
                      {1000 + i, day(1, 4).addDays(i % 360).toString(Qt::ISODate), 10.0 + i % 90, i % 3 ? QStringLiteral("D") : QStringLiteral("C"),
                       QStringLiteral("Patient %1").arg(i)});
        tx.commit();
        book = Screens::get<frmCashBankBook>(false);
        book->setPeriod(day(1, 4), QDate(2026, 3, 31));
        auto* account = book->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        account->setCurrentIndex(account->findText(QStringLiteral("Cash")));
        book->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    }

    // How often the window's thread turned to its timers while `act` ran: counted, not timed, so a
    // busy machine cannot fail it; work done in one go on that thread lets it turn not once.
    static int turnsWhile(const std::function<void()>& act) {
        int turns = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&turns] { ++turns; });
        tick.start(5);
        act();
        return turns;
    }

    frmCashBankBook* book = nullptr;
    DialogScript boxes;
};

TEST_F(LongListPrintTest, ThePrintIsPreparedWhileTheWindowPaints) {
    const int turns = turnsWhile([&] { book->findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click(); });
    frmPrint1* preview = Screens::find<frmPrint1>();
    ASSERT_TRUE(preview) << boxes.texts().join(QLatin1Char(';')).toStdString();
    const Report& report = preview->CRViewer1->report();
    ASSERT_EQ(report.rows().size(), static_cast<size_t>(kLines));
    EXPECT_GT(report.pageCount(), 1000);
    // The company header, staged once, heads the last page as it heads the first.
    EXPECT_EQ(report.rows().back().value(QStringLiteral("C1")).toString(), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(report.rows().back().value(QStringLiteral("N1")).toLongLong(), kLines);
    EXPECT_GE(turns, 5) << "the window's thread ran nothing while the print was prepared";
}

TEST_F(LongListPrintTest, EscapeGivesThePrintUp) {
    QTimer::singleShot(150, [] {
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!keys) keys = QApplication::topLevelWidgets().value(0);
        QTest::keyClick(keys, Qt::Key_Escape);
    });
    book->findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(Screens::find<frmPrint1>(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The print was given up.")});
    // Nothing of it is left staged.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);
}

} // namespace
