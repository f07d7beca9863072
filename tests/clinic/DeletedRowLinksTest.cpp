/*
 * Checks what becomes of an id that other rows hold once the row it names is deleted. The first
 * test needs no rows: it holds rowLinks() and ownKeys() against the schema catalogue in both
 * directions. The fixture's tests write holder rows with plain SQL, delete the named row through
 * its own master and read the holders back. Where a row merely names another, the id is cleared
 * and the name stays, which is proved by making a new row under the same id. Where an account is
 * in use, the delete must be refused and the row must remain.
 */
#include "ClinicFixture.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "books/Posting.h"
#include "books/RowLinks.h"
#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "common/VoucherColumns.h"
#include "company/SchemaCatalogue.h"
#include "users/Rights.h"
#include "users/UserAccounts.h"

#include <functional>

using namespace vantrel;

namespace {

// Each helper returns the id of the row it adds; the tests put that id into holder rows and then
// hand it to the delete.
class DeletedRowLinksTest : public ClinicFixture {
protected:
    // addUser() and deleteUser() take the user on whose behalf they act; both are expected to
    // answer Done for this one.
    const LoginUser super{QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition};

    // A default HeldRow makes saveDoctor() add a row, while HeldRow::asItStands(id) makes the same
    // function change an existing one. The id returned is an AccountID, which is why
    // deleteAccount() can be tried on a doctor further down.
    qint64 doctorNamed(const QString& name) { return saveDoctor(db(), HeldRow(), DoctorEntry{name, {}, {}, {}, {}, {}, {}, {}}); }
    qint64 partyNamed(const QString& name) { return addAccount(db(), AccountEntry{name, {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}}); }
    // The record goes in with id 0 and the new id is read back from it, so it has to be a
    // variable. The check is an EXPECT because gtest's fatal ASSERT macros return without a value
    // and do not compile in a function that returns an id.
    qint64 userNamed(const QString& name) {
        UserRecord u{0, name, QStringLiteral("Reception"), {}, {}};
        EXPECT_EQ(addUser(db(), super, u, QStringLiteral("pw")), UserChange::Done);
        return u.userId;
    }
    // A voucher of the open year that no document screen made: the books' own delete takes it.
    qint64 bareVoucher(const QString& kind) {
        // The number is asked for on each call, so a second call after the delete can be given the
        // same id again.
        const qint64 id = db().nextNumber(QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate) VALUES (?, ?, '2025-05-01')"), {id, kind});
        return id;
    }
};

// Goes by type and name, ignoring letter case. An integer column whose name merely ends in these
// two letters counts as well and so needs an entry too; the rule NotAnId serves for that. Generic
// columns such as ON9 do not match, so the last part of the test compares them separately.
bool isIdColumn(const ColumnDef& c) {
    const QString n = c.name.toLower();
    return c.kind == ColumnKind::Integer && (n.endsWith(QLatin1String("id")) || n == QLatin1String("loginno"));
}

} // namespace

// Every id a table keeps is in the list with a rule, and every entry of the list names a column the
// files have and a table whose key it holds: a column added later is decided, not forgotten.
TEST(RowLinksList, EveryIdColumnOfTheCompanyFileHasItsRule) {
    // True when the column is the table's own key. Such a column identifies its row and needs no
    // link rule.
    const auto keyed = [](const QString& table, const QString& column) {
        for (const TableKey& k : ownKeys())
            if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0 && column.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // True when the list has an entry for this column, whatever its rule.
    const auto linked = [](const QString& table, const QString& column) {
        for (const RowLink& l : rowLinks())
            if (table.compare(QLatin1String(l.table), Qt::CaseInsensitive) == 0 && column.compare(QLatin1String(l.column), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // From the schema to the list: an id column that is neither a key nor linked fails here, and
    // the message gives it as table.column.
    for (const TableDef& t : catalogueTables(DbKind::Company))
        for (const ColumnDef& c : t.columns)
            if (isIdColumn(c)) EXPECT_TRUE(keyed(t.name, c.name) || linked(t.name, c.name)) << qPrintable(t.name + QLatin1Char('.') + c.name);
    // From the list to the schema: an entry left behind after a table or column was renamed or
    // dropped fails here.
    for (const RowLink& l : rowLinks()) {
        const TableDef* t = catalogueTable(DbKind::Company, QString::fromLatin1(l.table));
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(t, nullptr) << l.table;
        EXPECT_NE(t->column(QString::fromLatin1(l.column)), nullptr) << l.table << '.' << l.column;
        // An entry with this rule points at no row, so it has no target to look up.
        if (l.rule == LinkRule::NotAnId) continue;
        bool targetKeyed = false;
        // qstrcmp() minds letter case, unlike the two lambdas above, so a target must be spelled
        // exactly as in ownKeys().
        for (const TableKey& k : ownKeys()) targetKeyed = targetKeyed || qstrcmp(k.table, l.target) == 0;
        EXPECT_TRUE(targetKeyed) << l.table << '.' << l.column << " -> " << l.target;
    }
    // The generic columns a consultation and a discharge keep an account in.
    namespace consult = voucherColumns::consultation;
    namespace discharge = voucherColumns::discharge;
    QStringList accountColumns;
    // Picks the generic columns by the prefix ON, out of the Voucher columns that link to Account.
    for (const RowLink& l : rowLinks())
        if (qstrcmp(l.table, "Voucher") == 0 && qstrcmp(l.target, "Account") == 0 && QLatin1String(l.column).startsWith(QLatin1String("ON")))
            accountColumns << QString::fromLatin1(l.column);
    accountColumns.sort();
    // Consultation and discharge may keep an account in the same column, hence the duplicates are
    // removed. The columns taken from rowLinks() are not thinned out, so one entered twice there
    // makes the two lists differ. Sorting both leaves the order of entries free.
    QStringList named{consult::CardAccount, consult::EWalletAccount, consult::BankAccount, discharge::Card1Account,
                      discharge::Card2Account, discharge::EWalletAccount, discharge::BankAccount};
    named.removeDuplicates();
    named.sort();
    EXPECT_EQ(accountColumns, named);
}

// A deleted doctor's appointment keeps his name but not his id: the next doctor added takes the id
// again, and neither he nor his rename reaches the appointment.
TEST_F(DeletedRowLinksTest, ADeletedDoctorsAppointmentPassesToNoOne) {
    const qint64 kaur = doctorNamed(QStringLiteral("Dr. Kaur"));
    db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, PatientName, DoctorID, DoctorName)"
                             " VALUES (1, 1, 'Meena', ?, 'Dr. Kaur')"),
              {kaur});
    // An empty text from refusal() means the delete went through.
    EXPECT_EQ(refusal([&] { deleteDoctor(db(), HeldRow::asItStands(kaur)); }), QString());
    const qint64 singh = doctorNamed(QStringLiteral("Dr. Singh"));
    // The rest proves something only if the new doctor really has the old id, so the test stops
    // here otherwise.
    ASSERT_EQ(singh, kaur);
    // Renaming through the master is the step that would carry the new name to the appointment if
    // it still held the id.
    saveDoctor(db(), HeldRow::asItStands(singh), DoctorEntry{QStringLiteral("Dr. Singh Bedi"), {}, {}, {}, {}, {}, {}, {}});
    // In SQL, joining text to Null gives Null, so IFNULL puts "-" for the cleared id and keeps the
    // name readable.
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(DoctorID, '-') || '|' || DoctorName FROM Appointment")), QStringLiteral("-|Dr. Kaur"));
}

// Each row that only names another keeps the name and lets go of the id when that row is deleted;
// the row made next under the same id, renamed, reaches none of them.
TEST_F(DeletedRowLinksTest, TheRowsThatNameADeletedRowKeepTheNameAndLetGoOfItsId) {
    // One kind of link, as data for the loop below. Statements stay text because the id to put in
    // them is known only after make() has run.
    struct Case {
        const char* what;
        // Called twice for each case, before and after the delete, and must yield the same id both
        // times.
        std::function<qint64()> make;            // the named row, by its own master
        const char* before;                     // rows written before it (empty: none)
        // Split at each semicolon and filled in by text replacement, so no literal in it may
        // contain a semicolon or "?1".
        const char* holders;                    // rows naming it: ?1 is its id
        std::function<void(qint64)> remove;
        std::function<void(qint64)> renameNext;  // the row given the id next, renamed; empty: none
        const char* shown;                      // the holders' ids and names, "-" for none
        const char* expected;
    };
    // Most cases expect Null, shown as "-". The first one puts the doctor's id in both DoctorID
    // and PayeeID, and both must go: "-|Dr. Kaur|-|Dr. Kaur". The last one expects 0 instead, in
    // StockID and ON1, hence "0|Asha|0|Dressing"; its voucher 1 is written beforehand so that the
    // voucher made next takes another id.
    const Case cases[] = {
        {"a discharged patient's doctor and treating staff", [&] { return doctorNamed(QStringLiteral("Dr. Kaur")); }, "",
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, DoctorID, DoctorName, PayeeID, PayeeName, Status)"
         " VALUES (20, '1 - Meena', 56, ?1, 'Dr. Kaur', ?1, 'Dr. Kaur', 'Close')",
         [&](qint64 id) { deleteDoctor(db(), HeldRow::asItStands(id)); },
         [&](qint64 id) { saveDoctor(db(), HeldRow::asItStands(id), DoctorEntry{QStringLiteral("Dr. Singh"), {}, {}, {}, {}, {}, {}, {}}); },
         "SELECT IFNULL(DoctorID, '-') || '|' || DoctorName || '|' || IFNULL(PayeeID, '-') || '|' || PayeeName FROM Account WHERE AccountID = 20",
         "-|Dr. Kaur|-|Dr. Kaur"},
        {"a reminder's party deleted in the account master", [&] { return partyNamed(QStringLiteral("Kapoor Traders")); }, "",
         "INSERT INTO Reminder (ReminderID, AccountID, AccountName, Subject) VALUES (1, ?1, 'Kapoor Traders', 'Dues')",
         [&](qint64 id) { EXPECT_TRUE(deleteAccount(db(), HeldRow::asItStands(id))); }, {},
         "SELECT IFNULL(AccountID, '-') || '|' || AccountName FROM Reminder", "-|Kapoor Traders"},
        {"lines and references filed under a deleted group",
         [&] { return addGroup(db(), GroupEntry{QStringLiteral("Lab Suppliers"), false, {0, QStringLiteral("SUPPLIERS")}, false, {}}); }, "",
         "INSERT INTO Ledger (VoucherID, AccountID, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName)"
         " VALUES (1, 1, ?1, 'Lab Suppliers', ?1, 'Lab Suppliers');"
         "INSERT INTO Ref (RefID, VoucherID, AccountID, AccountsGroupID, AccountsGroupName) VALUES (1, 1, 1, ?1, 'Lab Suppliers')",
         [&](qint64 id) { EXPECT_TRUE(deleteGroup(db(), HeldRow::asItStands(id))); },
         [&](qint64 id) { updateGroup(db(), HeldRow::asItStands(id), GroupEntry{QStringLiteral("Staff Loans"), false, {0, QStringLiteral("SUPPLIERS")}, false, {}}); },
         "SELECT (SELECT IFNULL(AccountsGroupID, '-') || '|' || AccountsGroupName || '|' || IFNULL(UnderGroupID, '-') || '|' ||"
         " UnderGroupName FROM Ledger) || '|' || (SELECT IFNULL(AccountsGroupID, '-') || '|' || AccountsGroupName FROM Ref)",
         "-|Lab Suppliers|-|Lab Suppliers|-|Lab Suppliers"},
        {"a deleted user's log-ins and saved rows", [&] { return userNamed(QStringLiteral("nurse")); }, "",
         "INSERT INTO Login (LoginNo, UserID, LoginDateTime) VALUES (7, ?1, '2025-05-01 09:00:00');"
         "INSERT INTO Voucher (VoucherID, TransactionType, UserID, UserName) VALUES (1, 'Payment', ?1, 'nurse');"
         "INSERT INTO Ledger (VoucherID, AccountID, UserID, UserName) VALUES (1, 1, ?1, 'nurse')",
         [&](qint64 id) { EXPECT_EQ(deleteUser(db(), super, HeldRow::asItStands(id)), UserChange::Done); }, {},
         "SELECT (SELECT IFNULL(UserID, '-') FROM Login) || '|' || (SELECT IFNULL(UserID, '-') || '|' || UserName FROM Voucher)"
         " || '|' || (SELECT IFNULL(UserID, '-') || '|' || UserName FROM Ledger)",
         "-|-|nurse|-|nurse"},
        {"a medicine company's prescription lines and batches", [&] { return saveItemCompany(db(), HeldRow(), QStringLiteral("Cipla")); }, "",
         "INSERT INTO Inventory (VoucherID, ItemName, ItemCompanyID, ItemCompanyName) VALUES (1, 'Crocin', ?1, 'Cipla');"
         "INSERT INTO Batch (BatchID, ItemName, ItemCompanyID, ItemCompanyName) VALUES (1, 'Crocin', ?1, 'Cipla')",
         [&](qint64 id) { deleteItemCompany(db(), HeldRow::asItStands(id)); },
         [&](qint64 id) { saveItemCompany(db(), HeldRow::asItStands(id), QStringLiteral("Sun Pharma")); },
         "SELECT (SELECT IFNULL(ItemCompanyID, '-') || '|' || ItemCompanyName FROM Inventory) || '|' ||"
         " (SELECT IFNULL(ItemCompanyID, '-') || '|' || ItemCompanyName FROM Batch)",
         "-|Cipla|-|Cipla"},
        {"a consultation's visit and a discharge's bill line", [&] { return bareVoucher(QStringLiteral("OPD Entry")); },
         "INSERT INTO Voucher (VoucherID, TransactionType, PatientName, StockID) VALUES (1, 'Patient Entry', 'Asha', 0)",
         "UPDATE Voucher SET StockID = ?1 WHERE VoucherID = 1;"
         "INSERT INTO \"Transaction\" (VoucherID, TransactionType, ItemName, ON1) VALUES (1, 'Discharge', 'Dressing', ?1)",
         [&](qint64 id) { deleteVoucher(db(), HeldRow::asItStands(id)); }, {},
         "SELECT (SELECT StockID || '|' || PatientName FROM Voucher WHERE VoucherID = 1) || '|' ||"
         " (SELECT CAST(ON1 AS INTEGER) || '|' || ItemName FROM \"Transaction\")",
         "0|Asha|0|Dressing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (*k.before) db().exec(QString::fromLatin1(k.before));
        const qint64 id = k.make();
        // Each statement runs by itself, and every "?1" in it becomes the id, also where it stands
        // twice.
        for (const QString& statement : QString::fromLatin1(k.holders).split(QLatin1Char(';')))
            db().exec(QString(statement).replace(QStringLiteral("?1"), QString::number(id)));
        k.remove(id);
        // First reading: the delete alone must have cleared the ids.
        EXPECT_EQ(text(QString::fromLatin1(k.shown)), QString::fromLatin1(k.expected));
        const qint64 next = k.make();
        ASSERT_EQ(next, id);  // the id is given again
        // An empty std::function throws when called, so cases without a rename are skipped here.
        if (k.renameNext) k.renameNext(next);
        // Second reading: the new row and its rename must have changed nothing.
        EXPECT_EQ(text(QString::fromLatin1(k.shown)), QString::fromLatin1(k.expected));
        // The queries read whole tables through subqueries that give a single value, so rows left
        // from one case would spoil the next.
        db().execScript(QStringLiteral("DELETE FROM Account WHERE AccountID = 20; DELETE FROM Reminder; DELETE FROM Ledger; DELETE FROM Ref;"
                                       " DELETE FROM Login; DELETE FROM Voucher; DELETE FROM Inventory; DELETE FROM Batch;"
                                       " DELETE FROM \"Transaction\";"));
    }
}

// An account a document only names (no ledger line of it) is in use: the account master and the
// doctor master refuse its delete, as they refuse an account with postings. A number in the same
// column of a document that keeps no account there holds nothing.
TEST_F(DeletedRowLinksTest, AnAccountADocumentOrAMasterNamesIsNotDeleted) {
    // The two masters refuse with different texts, so comparing the full text also shows which
    // check answered.
    const QString accountUsed = QStringLiteral("This Test has been use in Transaction Can't be Deleted");
    const QString doctorUsed = QStringLiteral("This Series has been use in Transaction Can't be Deleted");
    // One way of using an account, with what the delete must then do.
    struct Case {
        const char* what;
        bool doctor;
        const char* holder;  // ?1: the account's id
        // True if the holder must block the delete, false if the number in it is no account.
        bool holds;
    };
    // Whether ON9 or ON18 holds an account depends on the kind of voucher: ON18 does in a Patient
    // Entry and ON9 in a Discharge. An OPD Entry with the same id in both blocks nothing, so that
    // account is deleted.
    const Case cases[] = {
        {"a visit's doctor, in the account master", true, "INSERT INTO Voucher (VoucherID, TransactionType, DoctorID) VALUES (1, 'OPD Entry', ?1)", true},
        {"a doctor a receipt names as its party", true, "INSERT INTO Voucher (VoucherID, TransactionType, PartyID) VALUES (1, 'Quick Receipt', ?1)", true},
        {"a quick receipt's agent", false, "INSERT INTO Voucher (VoucherID, TransactionType, BrokerID) VALUES (1, 'Quick Receipt', ?1)", true},
        {"a consultation's card account, nothing paid by card", false,
         "INSERT INTO Voucher (VoucherID, TransactionType, ON18) VALUES (1, 'Patient Entry', ?1)", true},
        {"a discharge's second card account", false, "INSERT INTO Voucher (VoucherID, TransactionType, ON9) VALUES (1, 'Discharge', ?1)", true},
        {"the same number on a visit, where it is no account", false,
         "INSERT INTO Voucher (VoucherID, TransactionType, ON9, ON18) VALUES (1, 'OPD Entry', ?1, ?1)", false},
        {"a bill sundry posting to it", false, "INSERT INTO BillSundry (BillSundryID, BillSundryName, AccountID) VALUES (90, 'Freight', ?1)", true},
        {"a trading title reading it", false, "INSERT INTO TradingSettings (TitleID, TitleName, AccountID) VALUES (1, 'Drugs', ?1)", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 id = k.doctor ? doctorNamed(QStringLiteral("Dr. Mehta")) : partyNamed(QStringLiteral("Mehta Lab"));
        db().exec(QString::fromLatin1(k.holder).replace(QStringLiteral("?1"), QString::number(id)));
        // The account master is tried on doctors as well, since a doctor is a row of Account.
        EXPECT_EQ(refusal([&] { deleteAccount(db(), HeldRow::asItStands(id)); }), k.holds ? accountUsed : QString());
        // The row is still there for this second attempt, because both doctor cases expect the
        // first delete to be refused.
        if (k.doctor) {
            EXPECT_EQ(refusal([&] { deleteDoctor(db(), HeldRow::asItStands(id)); }), doctorUsed);
        }
        // Looks at the row itself: a refusal must leave it, and a delete without one must have
        // removed it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = ?"), {id}), k.holds ? 1 : 0);
        db().execScript(QStringLiteral("DELETE FROM Voucher; DELETE FROM BillSundry WHERE BillSundryID = 90; DELETE FROM TradingSettings;"));
        // Plain SQL, as the master has just refused this delete in the cases that hold. Where the
        // account is already gone it removes nothing.
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {id});
    }
}
