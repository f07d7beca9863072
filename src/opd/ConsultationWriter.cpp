#include "opd/ConsultationWriter.h"

#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "accounts/VoucherLoaders.h"
#include "clinic/Medicines.h"
#include "clinic/ServiceHeads.h"
#include "common/VoucherColumns.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "users/Rights.h"

#include <QHash>

#include <map>

namespace vantrel {

namespace consultCol = voucherColumns::consultation;
namespace patientCol = voucherColumns::patient;
namespace visitCol = voucherColumns::opdVisit;

namespace {

const QString kOpdEntry = QStringLiteral("OPD Entry");

// Visit columns a consultation keeps as the visit stored them.
const char* const kVisitColumns[] = {"address", "city", "ContactNo1", "Age", "Year", "Gender", "MaritalStatus",
                                     "DoctorID", "DoctorName", "PatientType", "BloodGroup"};

// The account a payment box picked (books/MasterChecks.h pickedRow); a name no account bears is refused.
qint64 pickedAccount(Database& db, const RowPick& pick, const char* focus) {
    const auto a = pickedRow(db, accountNames(), pick, accountRows(), QLatin1String(focus));
    if (!a) throw PostingRefused(QStringLiteral("Account not found: %1").arg(pick.name), QLatin1String(focus));
    return a->key;
}

struct ResolvedService {
    qint64 id;
    QString name;
    double amount;
    qint64 accountId;
    QString accountName;
};

struct Resolved {
    std::vector<std::pair<PrescriptionLine, std::optional<MedicineRow>>> medicines;
    std::vector<ResolvedService> services;
    ColumnValues visit;
    bool visitFound = false;
    qint64 cardAccount = 0, eWalletAccount = 0, bankAccount = 0, creditAccount = 0;
};

// The patient's columns as a visit holds them, and as a consultation keeps its copy of them.
ColumnValues patientColumns(const Recordset& v) {
    ColumnValues out = {{patientCol::Title, v.text(patientCol::Title)},
                        {QStringLiteral("PatientName"), v.text(QStringLiteral("PatientName"))},
                        {patientCol::GuardianTitle, v.text(patientCol::GuardianTitle)},
                        {QStringLiteral("FatherName"), v.text(QStringLiteral("FatherName"))}};
    for (const char* col : kVisitColumns) {
        const QString name = QString::fromLatin1(col);
        out.emplace_back(name, v.value(name));
    }
    return out;
}

Resolved resolveConsultation(Database& db, const Consultation& c, qint64 existingId) {
    Resolved r;
    // The visit gives its patient only while it is the one this consultation took (it names the
    // consultation back) or one of the consultation's patient: a visit that was deleted and whose id
    // a new visit took belongs to someone else. A new consultation whose visit is gone saves without
    // the patient's columns; a saved one keeps the patient it copied.
    if (Recordset v = documentVoucher(db, c.visitId, kOpdEntry); c.visitId != 0 && v.next()) {
        const qint64 holder = v.integer(visitCol::Consultation);
        const bool takenHere = existingId != 0 && holder == existingId;
        if (takenHere || v.integer(patientCol::Id) == c.patientId) {
            r.visitFound = true;
            r.visit = patientColumns(v);
        }
        // Read under the save's write lock: a visit another consultation took since this one picked
        // it (another desk) would be consulted and charged twice. A copy takes its source's visit over.
        if (r.visitFound && holder != 0 && holder != existingId && holder != c.copiedFrom) {
            const QVariant number = db.scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                                              {holder, kPatientEntry});
            throw PostingRefused(QStringLiteral("This visit was taken by another consultation (Vch No. %1)").arg(numberText(number.toDouble())),
                                 QStringLiteral("cboOPDNoDetail"));
        }
    }
    if (!r.visitFound && existingId != 0)
        if (Recordset own = documentVoucher(db, existingId, kPatientEntry); own.next()) r.visit = patientColumns(own);
    // The lines as this consultation was saved: a line kept as it was keeps its row though renamed since.
    struct SavedLine {
        RowPick pick;
        double amount = 0;
        bool used = false;  // answered a line of this save
    };
    const auto savedLines = [&](const char* table, const char* key, const char* amount) {
        std::vector<SavedLine> out;
        if (existingId == 0) return out;
        Recordset rs = db.query(QStringLiteral("SELECT %1, ItemName, %3 FROM \"%2\" WHERE VoucherID = ? ORDER BY rowid")
                                    .arg(QLatin1String(key), QLatin1String(table), QLatin1String(amount)),
                                {existingId});
        while (rs.next()) out.push_back({{rs.integer(0), rs.text(1)}, rs.number(2)});
        return out;
    };
    std::vector<SavedLine> savedMedicines = savedLines("Inventory", "ItemID", "0"), savedServices = savedLines("Transaction", "ItemId", "Price");
    const auto picks = [](const std::vector<SavedLine>& saved) {
        std::vector<RowPick> out;
        for (const SavedLine& l : saved) out.push_back(l.pick);
        return out;
    };
    const std::vector<RowPick> savedMedicinePicks = picks(savedMedicines), savedServicePicks = picks(savedServices);
    // A saved line with no row (a typed name, a head deleted since) left as loaded keeps its name and
    // no row, never a namesake made since: each such saved line answers one line of the save, the one
    // of the same amount first (the desk may have removed another of its name), else the first in the
    // order stored. Answers which saved line of that name it is (0: the first), none when not kept.
    const auto keptUnkeyed = [](std::vector<SavedLine>& saved, const RowPick& pick, double amount) -> std::optional<int> {
        const auto answer = [&](bool sameAmount) -> std::optional<int> {
            int nth = 0;
            for (SavedLine& l : saved) {
                if (!keptReleased(pick, l.pick)) continue;
                if (!l.used && (!sameAmount || money::same(l.amount, amount))) {
                    l.used = true;
                    return nth;
                }
                ++nth;
            }
            return std::nullopt;
        };
        const std::optional<int> same = answer(true);
        return same ? same : answer(false);
    };
    for (const PrescriptionLine& l : c.prescription) {
        // A name that is no item is stored as typed, never under another item's ID.
        PrescriptionLine line = l;
        const RowPick pick = keptPick(db, {QStringLiteral("Items"), QStringLiteral("ItemID"), QStringLiteral("ItemName")}, {l.itemId, l.medicine}, savedMedicinePicks);
        line.itemId = keptUnkeyed(savedMedicines, pick, 0) ? 0 : pickedItemId(db, pick, ItemKinds::All, QStringLiteral("cboItemName")).value_or(0);
        // The name stays as the list held it; the master's row gives only its other columns.
        const auto medicine = line.itemId != 0 ? loadMedicine(db, line.itemId, ItemKinds::All) : std::nullopt;
        r.medicines.emplace_back(line, medicine);
    }
    for (const ServiceLine& s : c.charges.services) {
        const RowPick pick = keptPick(db, serviceHeadNames(), {s.serviceId, s.name}, savedServicePicks);
        // A head deleted since: the line posts where its stored line posted, the head's account gone with it.
        qint64 headId = 0, income = 0;
        QString named = s.name;
        if (const std::optional<int> nth = keptUnkeyed(savedServices, pick, s.amount)) {
            income = storedIncomeAccount(db, HeadLineOf::ConsultationService, existingId, s.name, *nth).value_or(0);
        } else {
            const auto head = pickedServiceHead(db, pick, QStringLiteral("cboServiceName"));
            if (!head) throw PostingRefused(QStringLiteral("Service not found: %1").arg(s.name), QStringLiteral("cboServiceName"));
            headId = head->id;
            income = head->accountId;
            named = head->name;
        }
        const auto account = income != 0 ? loadAccount(db, income) : std::nullopt;
        if (!account) throw PostingRefused(QStringLiteral("Service %1 has no income account").arg(named), QStringLiteral("cboServiceName"));
        // The name as the line shows it; the head found by it gives the identifier and the account.
        r.services.push_back({headId, s.name, s.amount, account->accountId, account->name});
    }
    const PaymentSplit& p = c.charges.split;
    if (!p.cardAccount.name.isEmpty()) r.cardAccount = pickedAccount(db, p.cardAccount, "cboCardAccountName1");
    if (!p.eWalletAccount.name.isEmpty()) r.eWalletAccount = pickedAccount(db, p.eWalletAccount, "cboeWalletAccountName");
    if (!p.bankAccount.name.isEmpty()) r.bankAccount = pickedAccount(db, p.bankAccount, "cboBankAccountName");
    if (!p.creditAccount.name.isEmpty()) r.creditAccount = pickedAccount(db, p.creditAccount, "cboPaymentMode");
    return r;
}

VoucherDocument consultationDocument(const Consultation& c, const Resolved& r, const ChargeTotals& t) {
    const PaymentSplit& p = c.charges.split;
    VoucherDocument doc;
    // Nothing charged and nothing paid (medicines only): the voucher stands alone; a service charged
    // at nothing alone keeps its income line of 0.
    doc.mayCarryNoLines = true;
    doc.mayCarryOneNilLine = true;
    doc.header.kind = kPatientEntry;
    doc.header.vchNo = c.vchNo;
    doc.header.entryDate = c.date;
    doc.header.longNarration = c.remarks;
    doc.header.user = c.user;
    ColumnValues& x = doc.header.extra;
    x = r.visit;
    x.emplace_back(patientCol::Id, c.patientId);
    x.emplace_back(patientCol::IdText, c.patientIdText);
    for (int i = 0; i < 6; ++i) x.emplace_back(consultCol::history(i), c.history.value(i));
    x.emplace_back(consultCol::Visit, c.visitId);
    x.emplace_back(consultCol::VisitLine, c.visitLine);
    x.emplace_back(consultCol::Photo, c.photo);
    x.emplace_back(QStringLiteral("DueDate"), c.nextVisit.isValid() ? QVariant(isoDate(c.nextVisit)) : QVariant());
    x.emplace_back(QStringLiteral("TotalAmount"), t.total);
    x.emplace_back(QStringLiteral("Subtotal"), t.subtotal);
    x.emplace_back(QStringLiteral("MarginDiscountPercentage"), c.charges.discountPercentage);
    x.emplace_back(QStringLiteral("MarginDiscount"), c.charges.discount);
    for (int i = 0; i < 5; ++i) x.emplace_back(consultCol::vital(i), c.vitals.value(i));
    // The card's reference has a column of its own: the weight is one of the vitals.
    x.emplace_back(consultCol::CardReference, p.cardReference);
    x.emplace_back(consultCol::EWalletReference, p.eWalletReference);
    x.emplace_back(consultCol::BankReference, p.bankReference);
    x.emplace_back(consultCol::EWallet, p.eWallet);
    x.emplace_back(consultCol::Cash, p.cash);
    x.emplace_back(consultCol::Card, p.card);
    x.emplace_back(consultCol::Cheque, p.cheque);
    x.emplace_back(consultCol::Credit, p.credit);
    if (r.cardAccount) x.emplace_back(consultCol::CardAccount, r.cardAccount);
    if (r.eWalletAccount) x.emplace_back(consultCol::EWalletAccount, r.eWalletAccount);
    if (r.bankAccount) x.emplace_back(consultCol::BankAccount, r.bankAccount);
    x.emplace_back(consultCol::Adjusted, t.adjusted);
    x.emplace_back(consultCol::Balance, t.balance);
    if (c.admission.isValid()) {
        x.emplace_back(consultCol::AdmissionDate, isoDate(c.admission.date()));
        x.emplace_back(consultCol::Admission, isoDateTime(c.admission));
    }
    if (c.discharge.isValid()) {
        x.emplace_back(consultCol::DischargeDate, isoDate(c.discharge.date()));
        x.emplace_back(consultCol::Discharge, isoDateTime(c.discharge));
    }
    if (r.creditAccount) {
        x.emplace_back(QStringLiteral("AccountID"), r.creditAccount);
        x.emplace_back(QStringLiteral("AccountName"), p.creditAccount.name);
        x.emplace_back(QStringLiteral("PartyID"), r.creditAccount);
        x.emplace_back(QStringLiteral("PartyName"), p.creditAccount.name);
    }

    const QString narration = QStringLiteral("Bill No. = %1 Value: %2").arg(c.vchNo).arg(money::plain(t.total));
    // A line below nothing stands on the other side of the same account, so what was typed as a
    // negative amount still reaches the books and they balance.
    auto add = [&](Side side, qint64 account, double amount, const QString& subType, bool evenNothing = false) {
        amount = money::round(amount);
        if (amount == 0 && !evenNothing) return;
        if (amount < 0) {
            side = side == Side::Debit ? Side::Credit : Side::Debit;
            amount = -amount;
        }
        PostingLine line = side == Side::Debit ? PostingLine::debit(account, amount) : PostingLine::credit(account, amount);
        line.withNarration(narration).withOtherSide(QStringLiteral("Sales")).withColumns({{QStringLiteral("SubType"), subType}});
        doc.lines.push_back(line);
    };
    const QString quick = QStringLiteral("Quick"), commodity = QStringLiteral("Commodity");
    // A negative amount whose account was left empty has nowhere to go: like nothing paid, it stays
    // in the rest below.
    auto paid = [](double amount, qint64 account) { return account != 0 || amount > 0 ? amount : 0.0; };
    const double card = paid(p.card, r.cardAccount), eWallet = paid(p.eWallet, r.eWalletAccount);
    const double cheque = paid(p.cheque, r.bankAccount), credit = paid(p.credit, r.creditAccount);
    // The rest of the charges nobody has paid stands on the credit account; change given back comes
    // out of the till.
    const double rest = money::sum({t.subtotal, -c.charges.discount, -p.cash, -card, -eWallet, -cheque, -credit});
    add(Side::Debit, 1, money::sum({p.cash, rest < 0 ? rest : 0}), quick);
    add(Side::Debit, r.cardAccount, card, quick);
    add(Side::Debit, r.eWalletAccount, eWallet, quick);
    add(Side::Debit, r.bankAccount, cheque, quick);
    add(Side::Debit, 42, c.charges.discount, quick);
    add(Side::Debit, r.creditAccount, money::sum({credit, rest > 0 ? rest : 0}), commodity);
    std::map<qint64, money::Total> income;
    for (const ResolvedService& s : r.services) income[s.accountId] += s.amount;
    // Every income account of the services gets its line, one at nothing included.
    for (const auto& [account, sum] : income) add(Side::Credit, account, sum.value(), commodity, true);
    return doc;
}

void writeOwnRows(Database& db, qint64 id, const Consultation& c, const Resolved& r) {
    const QString date = isoDate(c.date);
    for (const auto& [l, m] : r.medicines) {
        ColumnValues row{{QStringLiteral("VoucherID"), id},        {QStringLiteral("EntryDate"), date},
                         {QStringLiteral("VchNo"), c.vchNo},       {QStringLiteral("TransactionType"), kPatientEntry},
                         {QStringLiteral("ItemID"), l.itemId},     {QStringLiteral("ItemName"), l.medicine}};
        if (m) {
            row.emplace_back(QStringLiteral("UnitName"), m->medicineType);
            row.emplace_back(QStringLiteral("ItemCompanyID"), m->companyId);
            row.emplace_back(QStringLiteral("ItemCompanyName"), m->companyName);
            row.emplace_back(QStringLiteral("SaltName"), m->saltName);
        }
        row.insert(row.end(), {{QStringLiteral("Specification"), l.dosage()}, {QStringLiteral("Cases"), l.days},
                               {QStringLiteral("OurPrice"), l.total},     {QStringLiteral("OM1"), l.remarks},
                               {QStringLiteral("ON2"), l.morning},        {QStringLiteral("ON3"), l.afternoon},
                               {QStringLiteral("ON4"), l.evening},        {QStringLiteral("ON5"), l.night}});
        db.insert(QStringLiteral("Inventory"), row);
    }
    for (const ResolvedService& s : r.services)
        // "Transaction" is a keyword of the engine: the table name is quoted here.
        db.exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, ItemId, ItemName, Price, Subtotal, TransactionAccountID,"
                               " TransactionAccountName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, s.id != 0 ? QVariant(s.id) : QVariant(), s.name, s.amount, s.amount, s.accountId, s.accountName});
    for (const Attachment& a : c.attachments) {
        if (a.title.isEmpty()) continue;
        db.insert(QStringLiteral("Barcode"), {{QStringLiteral("ItemID"), id}, {QStringLiteral("OT1"), a.title},
                                              {QStringLiteral("ON1"), a.row}, {QStringLiteral("OM1"), a.path},
                                              {QStringLiteral("OT2"), kPatientEntry}});
    }
    // The visit is taken while pending, kept while its own, or taken over from the consultation this
    // one is a copy of (resolveConsultation refused any other).
    if (c.visitId != 0)
        db.exec(QStringLiteral("UPDATE Voucher SET %1 = ? WHERE VoucherID = ? AND TransactionType = ? AND (%1 IS NULL OR %1 IN (0, ?, ?))").arg(visitCol::Consultation),
                {id, c.visitId, kOpdEntry, id, c.copiedFrom});
}

void removeOwnRows(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM Inventory WHERE VoucherID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM \"Transaction\" WHERE VoucherID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM Barcode WHERE ItemID = ? AND OT2 = ?"), {id, kPatientEntry});
}

// Frees the visit only while it is still taken by this consultation.
void unlinkVisit(Database& db, qint64 visitId, qint64 id) {
    if (visitId == 0) return;
    db.exec(QStringLiteral("UPDATE Voucher SET %1 = 0 WHERE VoucherID = ? AND TransactionType = ? AND %1 = ?").arg(visitCol::Consultation),
            {visitId, kOpdEntry, id});
}

qint64 storedVisit(Database& db, qint64 id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?").arg(consultCol::Visit), {id, kPatientEntry})
        .toLongLong();
}

// Consultations answer to the "Purchase" rights, as their buttons do.
void requireConsultationRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    if (!mayDo(db, RightArea::Purchase, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 consultations").arg(QLatin1String(what)));
}

void requireConsultation(Database& db, qint64 id) {
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {id, kPatientEntry}).isValid())
        throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(id));
}

} // namespace

qint64 nextConsultationNo(Database& db) { return proposedNumber(db, {kPatientEntry}); }

qint64 saveConsultation(Database& db, const Consultation& typed, const HeldRow& existing, qint64* savedVchNo, HeldRow* saved) {
    const qint64 existingId = existing.id;
    if (const auto problem = checkSplit(typed.charges)) throw PostingRefused(problem->text, problem->focus);
    const ChargeTotals totals = chargeTotals(typed.charges);
    if (existingId != 0) requireConsultationRight(db, typed.user, RightAction::Modify, "modify");
    else requireConsultationRight(db, typed.user, RightAction::Add, "add");
    Transaction t(db);
    if (existingId != 0) {
        if (existing.loaded) requireHeldVoucher(db, existing, RowUse::Save);
        requireConsultation(db, existingId);
    }
    Consultation c = typed;
    if (existingId == 0 && c.takeNumber) c.vchNo = takeNumber(db, {kPatientEntry});
    const Resolved r = resolveConsultation(db, c, existingId);
    // No link to a visit that is gone: a later document given its number would pass for it.
    if (!r.visitFound) c.visitId = 0;
    const VoucherDocument doc = consultationDocument(c, r, totals);
    const qint64 oldVisit = existingId != 0 ? storedVisit(db, existingId) : 0;
    auto own = [&](Database& db, qint64 id) {
        if (existingId != 0) {
            removeOwnRows(db, id);
            if (oldVisit != c.visitId) unlinkVisit(db, oldVisit, id);
        }
        writeOwnRows(db, id, c, r);
    };
    HeldRow held;
    if (existingId != 0) held = rewriteVoucher(db, existing, doc, own);
    else postVoucher(db, doc, own, &held);
    t.commit();
    if (savedVchNo) *savedVchNo = c.vchNo;
    if (saved) *saved = held;
    return held.id;
}

void deleteConsultation(Database& db, const HeldRow& voucher, const LoginUser& user) {
    requireConsultationRight(db, user, RightAction::Delete, "delete");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    requireConsultation(db, voucherId);
    const qint64 visit = storedVisit(db, voucherId);
    deleteVoucher(db, voucher, [&](Database& db, qint64 id) {
        removeOwnRows(db, id);
        unlinkVisit(db, visit, id);
    });
    t.commit();
}

std::optional<StoredConsultation> loadConsultation(Database& db, qint64 voucherId) {
    Recordset v = documentVoucher(db, voucherId, kPatientEntry);
    if (!v.next()) return std::nullopt;
    StoredConsultation s;
    s.held = heldFrom(v, kVoucherRows);
    // An account the consultation holds, by its id under its name now.
    auto accountName = [&](qint64 id) {
        if (id == 0) return RowPick{};
        const QVariant name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
        if (!name.isValid() || name.isNull()) s.accountGone = true;
        return RowPick{id, name.toString()};
    };
    s.voucherId = voucherId;
    Consultation& c = s.c;
    c.vchNo = v.integer(QStringLiteral("VchNo"));
    s.noVchNo = v.isNull(QStringLiteral("VchNo"));
    c.date = v.date(QStringLiteral("EntryDate"));
    c.visitId = v.integer(consultCol::Visit);
    // The link stands only while the visit names this consultation back: a visit given the id of
    // one deleted before deletes let go of it, or taken by another consultation since, is not this one's.
    if (c.visitId != 0 &&
        db.scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?").arg(visitCol::Consultation),
                  {c.visitId, kOpdEntry})
                .toLongLong() != voucherId)
        c.visitId = 0;
    c.visitLine = v.text(consultCol::VisitLine);
    c.patientId = v.integer(patientCol::Id);
    s.noPatientNo = v.isNull(patientCol::Id);
    c.patientIdText = v.text(patientCol::IdText);
    for (int i = 0; i < 6; ++i) c.history << v.text(consultCol::history(i));
    for (int i = 0; i < 5; ++i) c.vitals << v.text(consultCol::vital(i));
    c.photo = v.text(consultCol::Photo);
    c.nextVisit = v.date(QStringLiteral("DueDate"));
    c.remarks = v.text(QStringLiteral("LongNarration"));
    c.admission = v.dateTime(consultCol::Admission);
    c.discharge = v.dateTime(consultCol::Discharge);
    ChargesEntry& ch = c.charges;
    ch.discountPercentage = v.number(QStringLiteral("MarginDiscountPercentage"));
    ch.discount = v.amount(QStringLiteral("MarginDiscount")).value();
    PaymentSplit& p = ch.split;
    p.cash = v.amount(consultCol::Cash).value();
    p.card = v.amount(consultCol::Card).value();
    p.cardAccount = accountName(v.integer(consultCol::CardAccount));
    p.eWallet = v.amount(consultCol::EWallet).value();
    p.eWalletAccount = accountName(v.integer(consultCol::EWalletAccount));
    p.cardReference = v.text(consultCol::CardReference);
    p.eWalletReference = v.text(consultCol::EWalletReference);
    p.cheque = v.amount(consultCol::Cheque).value();
    p.bankAccount = accountName(v.integer(consultCol::BankAccount));
    p.bankReference = v.text(consultCol::BankReference);
    p.credit = v.amount(consultCol::Credit).value();
    // The credit account by its number, as it is named now.
    p.creditAccount = accountName(v.integer(QStringLiteral("PartyID")));
    s.totals = {v.amount(QStringLiteral("Subtotal")).value(), v.amount(QStringLiteral("TotalAmount")).value(), v.amount(consultCol::Adjusted).value(),
                v.amount(consultCol::Balance).value(), 0};

    // Type and company are the medicine's as the master holds them now; a medicine gone from the
    // master leaves both empty.
    Recordset inv = db.query(QStringLiteral("SELECT i.*, m.UnitName AS MasterUnit, m.ItemCompanyName AS MasterCompany FROM Inventory i"
                                            " LEFT JOIN Items m ON m.ItemID = i.ItemID WHERE i.VoucherID = ? ORDER BY i.rowid"),
                             {voucherId});
    while (inv.next()) {
        PrescriptionLine l;
        l.itemId = inv.integer(QStringLiteral("ItemID"));
        l.medicine = inv.text(QStringLiteral("ItemName"));
        l.type = inv.text(QStringLiteral("MasterUnit"));
        l.company = inv.text(QStringLiteral("MasterCompany"));
        l.days = inv.number(QStringLiteral("Cases"));
        l.total = inv.number(QStringLiteral("OurPrice"));
        l.remarks = inv.text(QStringLiteral("OM1"));
        // Rows written before the dosage text had its own column kept it in Dosage.
        l.specification = inv.text(QStringLiteral("Specification"));
        if (l.specification.isEmpty() && inv.hasColumn(QStringLiteral("Dosage"))) l.specification = inv.text(QStringLiteral("Dosage"));
        l.morning = inv.number(QStringLiteral("ON2"));
        l.afternoon = inv.number(QStringLiteral("ON3"));
        l.evening = inv.number(QStringLiteral("ON4"));
        l.night = inv.number(QStringLiteral("ON5"));
        c.prescription.push_back(l);
    }
    Recordset tr = db.query(QStringLiteral("SELECT * FROM \"Transaction\" WHERE VoucherID = ? ORDER BY rowid"), {voucherId});
    while (tr.next())
        ch.services.push_back({tr.integer(QStringLiteral("ItemId")), tr.text(QStringLiteral("ItemName")), tr.number(QStringLiteral("Price"))});
    s.totals.count = static_cast<int>(ch.services.size());
    Recordset bc = db.query(QStringLiteral("SELECT * FROM Barcode WHERE ItemID = ? AND OT2 = ? ORDER BY ON1"), {voucherId, kPatientEntry});
    while (bc.next())
        c.attachments.push_back({static_cast<int>(bc.integer(QStringLiteral("ON1"))), bc.text(QStringLiteral("OT1")), bc.text(QStringLiteral("OM1"))});
    return s;
}

} // namespace vantrel
