// The visit register as the front desk uses it: typed period, Enter from date to date to OK, the
// consultations due back listed in consultation order.
#include "DialogScript.h"
#include "OpdFixture.h"
#include "ScreenDriver.h"

#include "opd/frmVisitRegister1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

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
    static QStringList patients(const QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(4);
        return out;
    }
};

TEST_F(VisitRegisterScreenTest, APeriodTypedByKeysListsTheConsultationsDueInItInTheirOwnOrder) {
    consultation(1, "2025-06-02", "2025-06-12", "Made Later");
    consultation(2, "2025-06-01", "2025-06-20", "Due Later, Made First");
    consultation(3, "2025-06-01", "2025-06-21", "A Day Too Late");
    consultation(4, "2025-06-03", "2025-06-10", "Visit", "OPD Entry");
    consultation(5, "2025-07-05", "2025-06-10", "Due First");

    DialogScript boxes;
    frmVisitRegister1 screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* from = screen.findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
    auto* to = screen.findChild<QLineEdit*>(QStringLiteral("txtToDate"));
    auto* list = screen.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    ASSERT_TRUE(from && to && list);
    // Opens on the latest day anything was saved, with an empty list and the focus in the From date.
    EXPECT_EQ(to->text(), QStringLiteral("05-07-2025"));
    EXPECT_EQ(screen.findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->date(), QDate(2025, 7, 5));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtFromDate")));

    // Typed without a year: the year of the financial year that holds the day.
    // The shown date is selected, so what is typed replaces it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return from->selectedText() == from->text(); }));
    QTest::keyClicks(from, QStringLiteral("10-6"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtToDate"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(from->text(), QStringLiteral("10-06-2025"));
    QTest::keyClicks(to, QStringLiteral("20/6"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdOK")));
    EXPECT_EQ(to->text(), QStringLiteral("20-06-2025"));
    d.press(Qt::Key_Return);
    // Both ends count; consultation date then number decide the order, not the day due.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0; }));
    EXPECT_EQ(patients(list), (QStringList{"Due Later, Made First", "Made Later", "Due First"}));
    EXPECT_EQ(list->topLevelItem(0)->text(8), QStringLiteral("34/Female"));

    // A date that is none stays in its box with the message, and the period is unchanged.
    ASSERT_TRUE(d.focus(QStringLiteral("txtToDate")));
    QTest::keyClicks(to, QStringLiteral("31-02"));
    d.press(Qt::Key_Return);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Date not valid!!!"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtToDate")));
    EXPECT_EQ(screen.findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->date(), QDate(2025, 6, 20));
}

} // namespace
