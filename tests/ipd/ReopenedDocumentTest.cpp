// A saved in-patient document reopened in its screen: saved again with nothing changed it leaves
// every row it owns as it was (numbers typed with leading zeros or letters, names, amounts); printed
// it stages what is stored, not a box changed and not saved.
#include "Books.h"
#include "DialogScript.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/Session.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "ui/FaceButton.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

using namespace vantrel;

namespace {

// Saves in-patient documents directly, opens them in their screens, and compares what the database
// holds afterwards. One test dumps the cells of a document's rows as text, saves the document
// unchanged from its screen and lists the cells that differ. The other types over a box without
// saving, prints, and reads the staged row. Both run a table of cases over one patient, so the
// order of the cases matters: the discharge comes last.
class ReopenedDocumentTest : public IpdScreenFixture<SettlementFixture> {
protected:
    // The base set-up must come first, as it prepares the user read here. The screens save under
    // the session's user while the tests save with user(); making them the same keeps a change of
    // user from showing up as a changed cell.
    void SetUp() override {
        IpdScreenFixture<SettlementFixture>::SetUp();
        Session.LoginUserName = user().name;
        Session.LoginUserID = user().id;
        Session.LoginUserPosition = user().position;
    }
    // Every cell of the rows of `table` whose `column` is `id`, as "Table[row].Column=value".
    QStringList rowsOfDocument(const char* table, const char* column, qint64 id) {
        QStringList out;
        // The table name is quoted because Transaction is a keyword in SQL. The order by rowid is
        // needed because two dumps are compared cell by cell by position.
        Recordset rs = db().query(QStringLiteral("SELECT * FROM \"%1\" WHERE %2 = ? ORDER BY rowid").arg(QLatin1String(table), QLatin1String(column)),
                                  {id});
        // The row number goes into the text, so equal values in different rows stay distinct. A
        // null is written as the word null, so a cell that turns from null to empty text counts as
        // a change.
        for (int row = 0; rs.next(); ++row)
            for (int i = 0; i < rs.columnCount(); ++i)
                out << QStringLiteral("%1[%2].%3=%4").arg(QLatin1String(table)).arg(row).arg(rs.columnName(i), rs.isNull(i) ? QStringLiteral("null") : rs.text(i));
        return out;
    }
    // The cells that differ, "before -> after", and the rows that came or went.
    static QStringList changes(const QStringList& before, const QStringList& after) {
        QStringList out;
        // Runs to the longer list, and value() gives an empty text past the end of the shorter
        // one. A row that came shows as " -> Ledger[2]..." and a row that went as "Ledger[2]... ->
        // ".
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            // Every save writes its row a new stamp; that is how another desk's save is told apart.
            if (before.value(i) != after.value(i) && !before.value(i).contains(QStringLiteral(".RowStamp=")))
                out << before.value(i) + QStringLiteral(" -> ") + after.value(i);
        return out;
    }
};

TEST_F(ReopenedDocumentTest, AReopenedDocumentSavedUnchangedKeepsEveryRow) {
    TreatmentBillInput typedNumber = bill({line("Dressing", 2, 200)}, {charge("Room Rent", "+", 100)});
    // A number with a leading zero: a screen that read it as a number and wrote it back would
    // store 12, and the comparison would show it.
    typedNumber.billNo = QStringLiteral("012");
    const qint64 billId = saveTreatmentBill(db(), typedNumber, user()).voucherId;
    // The discharge, saved as its screen saves one (every picker naming its account), settles the
    // patient last.
    qint64 dischargeId = 0;
    // Kept as a function so that the discharge is saved only when its own case is reached; saved
    // earlier, it would be part of the patient's state in the admission and treatment cases.
    const auto settle = [&] {
        DischargeInput settlement = discharge(0, 6000, 4400);
        settlement.slipNo = QStringLiteral("D-07");
        settlement.pay.card2Account = settlement.pay.eWalletAccount = settlement.pay.bankAccount = RowPick{0, QStringLiteral("Card Bank")};
        settlement.pay.chequeDate = QDate(2025, 6, 9);
        settlement.narration = QStringLiteral("Stable");
        // The case below captures this id by reference, so its functions see the value set here
        // and not the 0 from the start.
        dischargeId = saveDischarge(db(), settlement, user()).voucherId;
    };

    const struct {
        const char* document;
        // Makes the document just before its case; it is empty where the document already exists.
        std::function<void()> saved;
        // Called twice, before and after the screen's save, so it must query the database each
        // time and not keep an earlier result.
        std::function<QStringList()> rows;
        std::function<void(DialogScript&)> reopenAndUpdate;
    } cases[] = {
        {"admission numbered 007",
         [] {},
         [&] {
             return rowsOfDocument("Account", "AccountID", ids.accountId) + rowsOfDocument("Voucher", "VoucherID", ids.voucherId) +
                    rowsOfDocument("Ledger", "VoucherID", ids.voucherId);
         },
         [&](DialogScript& dialogs) {
             auto* s = new frmAdmission;
             ScreenDriver d(s);
             // A failed assertion here leaves only this function; the loop goes on to compare the
             // rows, but the test is already marked as failed.
             ASSERT_TRUE(d.active());
             s->LoadAdmissionForEdit(ids.accountId);
             s->cmdSave->click();
             // Checks that the save went through, since a refused save would also leave the rows
             // unchanged. value(0) gives an empty text if no box was shown, so that fails as a
             // plain mismatch.
             EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("New Patient Registration Saved "));
             s->close();
             delete s;
         }},
        {"treatment bill numbered 012",
         [] {},
         [&] {
             // The bill's lines and charges have tables of their own, so they are compared along
             // with the voucher and its ledger entries.
             return rowsOfDocument("Voucher", "VoucherID", billId) + rowsOfDocument("Ledger", "VoucherID", billId) +
                    rowsOfDocument("Inventory", "VoucherID", billId) + rowsOfDocument("BillSundryTransaction", "VoucherID", billId);
         },
         [&](DialogScript& dialogs) {
             auto* t = new frmTreatment;
             ScreenDriver d(t);
             ASSERT_TRUE(d.active());
             t->LoadTreatmentForEdit(billId);
             t->cmdNew_Click();
             EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Treatment Entry Saved"));
             t->close();
             delete t;
         }},
        {"discharge slip D-07",
         settle,
         [&] {
             // The patient's account row is included because the discharge belongs to him too and
             // its save could change it.
             return rowsOfDocument("Account", "AccountID", ids.accountId) + rowsOfDocument("Voucher", "VoucherID", dischargeId) +
                    rowsOfDocument("Ledger", "VoucherID", dischargeId) + rowsOfDocument("Transaction", "VoucherID", dischargeId);
         },
         [&](DialogScript& dialogs) {
             auto* s = new frmDischarge;
             ScreenDriver d(s);
             ASSERT_TRUE(d.active());
             s->LoadDischargeForEdit(dischargeId);
             s->GetSaveRecord();
             EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Discharge Saved"));
             s->close();
             delete s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        c.saved();
        // Taken after the document is made and before its screen opens, so only the screen's save
        // lies between the two dumps.
        const QStringList before = c.rows();
        // With a wrong id both dumps would be empty and the comparison would pass without testing
        // anything.
        ASSERT_FALSE(before.isEmpty());
        DialogScript dialogs;
        // The answers are queued before the screen runs, as its boxes come up during the save: the
        // first gets OK, the second No.
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        c.reopenAndUpdate(dialogs);
        EXPECT_EQ(changes(before, c.rows()), QStringList());
    }
    expectBooksBalanced(db());
}

TEST_F(ReopenedDocumentTest, APrintOfAReopenedDocumentStagesWhatIsStored) {
    TreatmentBillInput typedNumber = bill({line("Dressing", 2, 200)});
    typedNumber.billNo = QStringLiteral("012");
    const qint64 billId = saveTreatmentBill(db(), typedNumber, user()).voucherId;
    const qint64 dischargeId = saveDischarge(db(), discharge(100, 10300), user()).voucherId;
    // The staged row is in the register database, not in the one that holds the documents. Only
    // the first row is read.
    const auto staged = [](const char* column) {
        return RegisterDb.scalar(QStringLiteral("SELECT %1 FROM Printing ORDER BY rowid LIMIT 1").arg(QLatin1String(column))).toString();
    };
    // Sets the text through the box's object name and saves nothing, so screen and database differ
    // when the print starts.
    const auto typeOver = [](QWidget* screen, const char* box, const char* text) {
        screen->findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(text));
    };

    const struct {
        const char* document;
        std::function<QWidget*()> reopen;  // the screen with the saved document, a box typed over
        std::function<void(QWidget*)> print;
        // The staging column in which the value typed over would turn up.
        const char* column;
        // The value as saved, in the form the staging holds: 5000 for the advance against 7000
        // typed, 012 for the bill number against 77, 100 for the discount against 600.
        const char* stored;
    } cases[] = {
        {"admission",
         [&] {
             auto* s = new frmAdmission;
             s->LoadAdmissionForEdit(ids.accountId);
             typeOver(s, "txtAdvance", "7000");
             return s;
         },
         [](QWidget* s) { static_cast<frmAdmission*>(s)->cmdPrint->click(); }, "ON5", "5000"},
        {"treatment bill",
         [&] {
             auto* t = new frmTreatment;
             t->LoadTreatmentForEdit(billId);
             typeOver(t, "txtVchNo", "77");
             return t;
         },
         [](QWidget* t) { static_cast<frmTreatment*>(t)->cmdPrint_Click(); }, "T10", "012"},
        {"discharge",
         [&] {
             auto* s = new frmDischarge;
             s->LoadDischargeForEdit(dischargeId);
             typeOver(s, "txtDiscount", "600");
             return s;
         },
         [](QWidget* s) { static_cast<frmDischarge*>(s)->cmdPrint_Click(); }, "ON4", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        DialogScript dialogs;  // a preview that cannot open says so; the staging is done by then
        QWidget* screen = c.reopen();
        ScreenDriver d(screen);
        ASSERT_TRUE(d.active());
        // Emptied after the screen is open and right before the print, so the row read next can
        // only come from this print and not from the case before.
        RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));
        c.print(screen);
        EXPECT_EQ(staged(c.column), QLatin1String(c.stored));
        screen->close();
        delete screen;
    }
    expectBooksBalanced(db());
}

} // namespace
