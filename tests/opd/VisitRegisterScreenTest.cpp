// The visit register as the front desk uses it: the period typed into its two pickers, Enter from
// date to date to OK, the consultations due back listed in consultation order.
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdFixture.h"
#include "ScreenDriver.h"

#include "opd/frmVisitRegister1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeView>

using namespace vantrel;

namespace {

class VisitRegisterScreenTest : public OpdFixture {
protected:
    // A consultation as its screen saves it: made on `made`, due back on `due`.
    void consultation(qint64 id, const char* made, const char* due, const char* name, const char* kind = "Patient Entry") {
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName, Age, Gender)"
                                 " VALUES (?, ?, ?, ?, ?, ?, '34', 'Female')"),
                  {id, QLatin1String(made), QLatin1String(due), id, QLatin1String(kind), QLatin1String(name)});
    }
    static QStringList patients(const QTreeView* list) {
        QStringList out;
        for (int i = 0; i < listRows(list); ++i) out << listCell(list, i, 4);
        return out;
    }
};

TEST_F(VisitRegisterScreenTest, APeriodTypedIntoThePickersListsTheConsultationsDueInItInTheirOwnOrder) {
    consultation(1, "2025-06-02", "2025-06-12", "Made Later");
    consultation(2, "2025-06-01", "2025-06-20", "Due Later, Made First");
    consultation(3, "2025-06-01", "2025-06-21", "A Day Too Late");
    consultation(4, "2025-06-03", "2025-06-10", "Visit", "OPD Entry");
    consultation(5, "2025-07-05", "2025-06-10", "Due First");

    DialogScript boxes;
    frmVisitRegister1 screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* from = screen.findChild<QDateEdit*>(QStringLiteral("dtpFromDate"));
    auto* to = screen.findChild<QDateEdit*>(QStringLiteral("dtpToDate"));
    auto* list = screen.findChild<QTreeView*>(QStringLiteral("LV1"));
    ASSERT_TRUE(from && to && list);
    // The period is the two pickers; no typed box stands in front of them.
    EXPECT_EQ(screen.findChildren<QLineEdit*>().size(), from->findChildren<QLineEdit*>().size() + to->findChildren<QLineEdit*>().size());
    EXPECT_EQ(from->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    // Opens on the latest day anything was saved, with an empty list and the focus in the From date.
    EXPECT_EQ(to->date(), QDate(2025, 7, 5));
    EXPECT_EQ(listRows(list), 0);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("dtpFromDate")));

    // The dates typed into the pickers, day, month and year; Enter goes From, To, OK.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10062025"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("dtpToDate")));
    EXPECT_EQ(from->date(), QDate(2025, 6, 10));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20062025"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdOK")));
    EXPECT_EQ(to->date(), QDate(2025, 6, 20));
    d.press(Qt::Key_Return);
    // Both ends count; consultation date then number decide the order, not the day due.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listRows(list) > 0; }));
    EXPECT_EQ(patients(list), (QStringList{"Due Later, Made First", "Made Later", "Due First"}));
    EXPECT_EQ(listCell(list, 0, 8), QStringLiteral("34/Female"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
