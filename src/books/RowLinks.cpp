#include "books/RowLinks.h"

#include "books/MasterChecks.h"
#include "platform/Errors.h"

#include <QStringList>

#include <map>

namespace vantrel {

namespace {

using R = LinkRule;

// The generic columns that hold an account on a consultation and a discharge (common/VoucherColumns.h
// names them: card, e-wallet and bank accounts; the discharge's second card).
constexpr const char* kPaidIntoBoth = "TransactionType IN ('Patient Entry', 'Discharge')";

// A patient in bed: an account of the patients' group (56) not yet closed by a discharge.
constexpr const char* kAdmitted = "AccountsGroupID = 56 AND IFNULL(Status, '') <> 'Close'";
constexpr const char* kNotAdmitted = "NOT (AccountsGroupID = 56 AND IFNULL(Status, '') <> 'Close')";

QString quoted(const char* table) { return Database::quoteIdentifier(QString::fromLatin1(table)); }

QString holderCondition(const RowLink& l) {
    QString c = QString::fromLatin1(l.column) + QStringLiteral(" = ?");
    if (l.holders) c += QStringLiteral(" AND (%1)").arg(QString::fromLatin1(l.holders));
    return QLatin1Char('(') + c + QLatin1Char(')');
}

QString emptyValue(const RowLink& l) { return l.empty ? QString::fromLatin1(l.empty) : QStringLiteral("NULL"); }

bool aimsAt(const RowLink& l, const QString& target) { return target.compare(QLatin1String(l.target), Qt::CaseInsensitive) == 0; }

// The column by which rows of `table` belong to a voucher (the Voucher table's own key), if they do.
QString voucherColumnOf(const QString& table) {
    if (table.compare(QLatin1String("Voucher"), Qt::CaseInsensitive) == 0) return QStringLiteral("VoucherID");
    for (const RowLink& l : rowLinks())
        if (l.rule == LinkRule::OwnRows && !l.holders && aimsAt(l, QStringLiteral("Voucher")) && table == QLatin1String(l.table))
            return QString::fromLatin1(l.column);
    return {};
}

const char* keyOf(const char* target) {
    for (const TableKey& k : ownKeys())
        if (qstrcmp(k.table, target) == 0) return k.key;
    return nullptr;
}

} // namespace

const std::vector<RowLink>& rowLinks() {
    static const std::vector<RowLink> links = {
        // An account's postings, the documents naming it and the masters that post to it hold it.
        {"Ledger", "AccountID", "Account", R::Holds},
        {"Voucher", "AccountID", "Account", R::Holds},
        {"Voucher", "PartyID", "Account", R::Holds},
        {"Voucher", "DoctorID", "Account", R::Holds},
        {"Voucher", "BrokerID", "Account", R::Holds},
        {"Voucher", "ON9", "Account", R::Holds, "TransactionType = 'Discharge'"},
        {"Voucher", "ON10", "Account", R::Holds, kPaidIntoBoth},
        {"Voucher", "ON11", "Account", R::Holds, kPaidIntoBoth},
        {"Voucher", "ON18", "Account", R::Holds, kPaidIntoBoth},
        {"Inventory", "AccountID", "Account", R::Holds},
        {"Inventory", "TransactionAccountID", "Account", R::Holds},
        {"Transaction", "TransactionAccountID", "Account", R::Holds},
        {"Ref", "AccountID", "Account", R::Holds},
        {"SaleType", "AccountID", "Account", R::Holds},
        {"ServiceHead", "ON1", "Account", R::Holds},
        {"PartyRates", "PartyID", "Account", R::Holds},
        {"BillSundry", "AccountID", "Account", R::Holds},
        {"TradingSettings", "AccountID", "Account", R::Holds},
        {"Items", "SaleAccountID", "Account", R::Holds},
        {"Items", "PurchaseAccountID", "Account", R::Holds},
        // An admitted patient keeps his doctor and treating staff by id; once discharged, as an
        // appointment's doctor and a reminder's party, the name stays on the row and the id goes with
        // the account.
        {"Account", "DoctorID", "Account", R::Holds, kAdmitted},
        {"Account", "PayeeID", "Account", R::Holds, kAdmitted},
        {"Account", "DoctorID", "Account", R::Released, kNotAdmitted},
        {"Account", "PayeeID", "Account", R::Released, kNotAdmitted},
        {"Appointment", "DoctorID", "Account", R::Released},
        {"Reminder", "AccountID", "Account", R::Released},
        // An older file's cheque books and leaves, by their bank.
        {"ChequeBook", "AccountID", "Account", R::Released},
        {"ChequeStatus", "AccountID", "Account", R::Released},
        {"Barcode", "ItemID", "Account", R::OwnRows, "OT2 = 'Admission'"},
        {"Account", "LastYearID", "Account", R::OtherYear},

        {"Account", "AccountsGroupID", "AccountsGroup", R::Holds},
        {"Account", "UnderGroupID", "AccountsGroup", R::Holds},
        {"AccountsGroup", "UnderGroupID", "AccountsGroup", R::Holds, "AccountsGroupID <> UnderGroupID"},
        // The group a line or a reference was filed under when it was saved.
        {"Ledger", "AccountsGroupID", "AccountsGroup", R::Released},
        {"Ledger", "UnderGroupID", "AccountsGroup", R::Released},
        {"Ref", "AccountsGroupID", "AccountsGroup", R::Released},
        {"Ref", "UnderGroupID", "AccountsGroup", R::Released},

        {"Ledger", "VoucherID", "Voucher", R::OwnRows},
        {"Inventory", "VoucherID", "Voucher", R::OwnRows},
        {"Transaction", "VoucherID", "Voucher", R::OwnRows},
        {"BillSundryTransaction", "VoucherID", "Voucher", R::OwnRows},
        {"Ref", "VoucherID", "Voucher", R::OwnRows},
        {"Barcode", "ItemID", "Voucher", R::OwnRows, "OT2 <> 'Admission'"},
        {"Account", "ON7", "Voucher", R::OwnRows, "AccountsGroupID = 56"},
        // A visit and the consultation that took it point at each other; a discharge's line names
        // the bill it came from.
        {"Voucher", "StockID", "Voucher", R::Released, "TransactionType = 'OPD Entry'", "0"},
        {"Voucher", "StockID", "Voucher", R::Released, "TransactionType = 'Patient Entry'", "0"},
        {"Transaction", "ON1", "Voucher", R::Released, "TransactionType = 'Discharge'", "0"},
        {"TimeLine", "VoucherID", "Voucher", R::History},

        {"Voucher", "SaleTypeID", "SaleType", R::Holds},
        {"PartyRates", "ItemCOmpanyID", "SaleType", R::Holds},
        // A patient's ward and bed; the roll-over carries both with their ids, as it carries him.
        {"Account", "WardID", "Ward", R::Holds},
        {"Account", "BedID", "Bed", R::Holds},
        {"Inventory", "MasterPlanID", "ServiceHead", R::Holds},
        {"Account", "ServiceID", "ServiceHead", R::Holds, kAdmitted},
        {"Account", "ServiceID", "ServiceHead", R::Released, kNotAdmitted},
        {"Voucher", "ItemId", "ServiceHead", R::Released, "TransactionType = 'Admission'"},
        {"Transaction", "ItemId", "ServiceHead", R::Released},
        {"Inventory", "ItemID", "Items", R::Holds},
        {"Items", "ItemCompanyID", "ItemCompany", R::Holds},
        {"Inventory", "ItemCompanyID", "ItemCompany", R::Released},
        {"Batch", "ItemCompanyID", "ItemCompany", R::Released},
        {"BillSundryTransaction", "BillSundryID", "BillSundry", R::Holds},

        // Who wrote a row: the name stays beside the id.
        {"Login", "UserID", "Users", R::Released},
        {"TimeLine", "UserID", "Users", R::Released},
        {"Voucher", "UserID", "Users", R::Released},
        {"Ledger", "UserID", "Users", R::Released},
        {"Inventory", "UserID", "Users", R::Released},

        {"Voucher", "SupplierID", "Patient", R::NeverDeleted},
        {"TimeLine", "LoginNo", "Login", R::NeverDeleted},
        {"Voucher", "ChequeBookID", "ChequeBook", R::NeverDeleted},
        {"Voucher", "ChequeStatusID", "ChequeStatus", R::NeverDeleted},
        {"ChequeStatus", "ChequeBookID", "ChequeBook", R::NeverDeleted},
        {"BillSundry", "VatSlabID", "VatSlab", R::NeverDeleted},
        {"Items", "VatSlabID", "VatSlab", R::NeverDeleted},
        {"Ref", "RefID", "Ref", R::NeverDeleted},

        {"Voucher", "TagID", "", R::NotAnId},
        {"Items", "DivisionID", "", R::NotAnId},
        {"TradingSettings", "TitleID", "", R::NotAnId},

        {"Barcode", "VoucherID", "Voucher", R::Unwritten},
        {"Barcode", "AccountID", "Account", R::Unwritten},
        {"ServiceHead", "AccountID", "Account", R::Unwritten},
        {"PartyRates", "AccountID", "Account", R::Unwritten},
        {"PartyRates", "SaleTypeID", "SaleType", R::Unwritten},
        {"Tran", "AccountID", "Account", R::Unwritten},
        {"Vat", "VoucherID", "Voucher", R::Unwritten},
        {"Inventory", "BatchID", "Batch", R::Unwritten},
        {"Transaction", "MasterPlanID", "ServiceHead", R::Unwritten},
    };
    return links;
}

const std::vector<TableKey>& ownKeys() {
    static const std::vector<TableKey> keys = {
        {"Account", "AccountID"},         {"AccountsGroup", "AccountsGroupID"}, {"Voucher", "VoucherID"},
        {"Users", "UserID"},              {"Login", "LoginNo"},                 {"UserProfile", "PositionID"},
        {"Patient", "PatientID"},         {"BillSundry", "BillSundryID"},       {"Items", "ItemID"},
        {"ItemCompany", "ItemCompanyID"}, {"Batch", "BatchID"},                 {"ServiceHead", "ServiceHeadID"},
        {"SaleType", "SaleTypeID"},       {"StdNarration", "StdNarrationID"},   {"Pack", "PackID"},
        {"Reminder", "ReminderID"},       {"VatSlab", "VatSlabID"},             {"ChequeBook", "ChequeBookID"},
        {"ChequeStatus", "ChequeStatusID"}, {"Serials", "SerialID"},            {"State", "StateID"},
        {"Ward", "WardID"},               {"Bed", "BedID"},                     {"Appointment", "AppointmentID"},
        {"Ref", "RefID"},
    };
    return keys;
}

void refuseWhileLinked(Database& db, const QString& target, qint64 id, const QString& message, const QString& focus,
                       qint64 exceptVoucher) {
    // One look per table, its links to the row joined by OR.
    std::map<QString, std::pair<QStringList, Params>> byTable;
    for (const RowLink& l : rowLinks()) {
        if (l.rule != LinkRule::Holds || !aimsAt(l, target)) continue;
        auto& [conditions, params] = byTable[QString::fromLatin1(l.table)];
        conditions << holderCondition(l);
        params.push_back(id);
    }
    for (auto& [table, where] : byTable) {
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE (%2)").arg(Database::quoteIdentifier(table), where.first.join(QStringLiteral(" OR ")));
        const QString own = exceptVoucher > 0 ? voucherColumnOf(table) : QString();
        if (!own.isEmpty()) {
            sql += QStringLiteral(" AND IFNULL(%1, 0) <> ?").arg(own);
            where.second.push_back(exceptVoucher);
        }
        refuseWhenUsed(db, sql + QStringLiteral(" LIMIT 1"), where.second, message, focus);
    }
}

void refuseAccountDelete(Database& db, qint64 accountId, const AccountDelete& rule, const LastYearFile& lastYear) {
    if (isFixedAccount(accountId))
        throw MasterRefused(QStringLiteral("This is pre-defined master and you can not delete if"), QStringLiteral("Can Not Delete"),
                            Refused::Critical);
    for (const InUseCheck& c : rule.ownChecks) refuseWhenUsed(db, c.sql, {accountId}, c.message, rule.focus);
    // A document that names it (a visit's doctor, a receipt's agent, a card account) or a master
    // that posts to it holds it too.
    refuseWhileLinked(db, QStringLiteral("Account"), accountId, rule.linkedMessage, rule.focus, rule.ownVoucher);
    // Last year's closing balance, carried as its opening, is in no voucher of this year.
    if (carriesLastYearsBalance(db, accountId, lastYear))
        throw MasterRefused(rule.carriedMessage, QStringLiteral("Can't be Delete"), Refused::Critical, rule.focus);
}

QString usedByAdmittedSql(const QString& column) {
    Database::requireIdentifier(column);
    return QStringLiteral("SELECT 1 FROM Account WHERE %1 = ? AND %2 LIMIT 1").arg(column, QString::fromLatin1(kAdmitted));
}

QString usedByAdmittedMessage(const QString& what) { return what + QStringLiteral(" is used by an admitted patient and can't be deleted"); }

void releaseLinks(Database& db, const QString& target, qint64 id) {
    if (!db.inTransaction()) throw ProgramError(QStringLiteral("the links to a row of '%1' are released only inside its delete").arg(target));
    for (const RowLink& l : rowLinks()) {
        if (l.rule != LinkRule::Released || !aimsAt(l, target)) continue;
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(quoted(l.table), QString::fromLatin1(l.column), emptyValue(l), holderCondition(l)),
                {id});
    }
}

int releaseDanglingLinks(Database& db) {
    int emptied = 0;
    for (const RowLink& l : rowLinks()) {
        if (l.rule != LinkRule::Released) continue;
        const char* key = keyOf(l.target);
        const QString table = QString::fromLatin1(l.table), column = QString::fromLatin1(l.column);
        if (!key || !db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive)) continue;
        if (!db.tableExists(QString::fromLatin1(l.target))) continue;
        // 0 is no id anywhere; a link that names no row any more is emptied.
        QString where = QStringLiteral("%1 IS NOT NULL AND %1 <> 0 AND %1 NOT IN (SELECT %2 FROM %3 WHERE %2 IS NOT NULL)")
                            .arg(column, QString::fromLatin1(key), quoted(l.target));
        if (l.holders) where += QStringLiteral(" AND (%1)").arg(QString::fromLatin1(l.holders));
        emptied += db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(quoted(l.table), column, emptyValue(l), where));
    }
    return emptied;
}

} // namespace vantrel
