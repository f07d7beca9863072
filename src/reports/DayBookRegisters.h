#pragma once
// The voucher registers: general vouchers of one kind line by line, quick entries and bank entries
// one row per voucher. The kind comes from the window's opener; every filter text is bound.

#include "reports/CashBook.h"
#include "reports/DayBook.h"

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

// ---- general vouchers -----------------------------------------------------------------------------
// The register's header for a kind ("Payment" -> "PAYMENT REGISTER") and back; empty for none.
QString voucherRegisterHeader(const QString& kind);
QString voucherRegisterKind(const QString& header);

// A register line is a day book line without its narration.
using RegisterLine = DayBookLine;
struct VoucherRegisterResult {
    std::vector<RegisterLine> lines;
    double totalDr = 0, totalCr = 0;
};
VoucherRegisterResult loadVoucherRegister(Database& db, const QString& kind, const QDate& from, const QDate& to);

// ---- quick payments and receipts ------------------------------------------------------------------
// "Quick Payment" <-> "Simple Payment", "Quick Receipt" <-> "Simple Receipt" (F9); others unchanged.
QString quickTwinKind(const QString& kind);
QString quickRegisterHeader(const QString& kind);  // "QUICK PAYMENT REGISTER"

struct QuickFilter {
    QString kind;
    QDate from, to;
    QString mode, party, group, number, agent;  // starts of the values
};
struct QuickRow {
    qint64 voucherId = 0;
    QDate date;
    QString mode, number, party, chequeNo, chequeDate, bank, remarks, agent;
    double total = 0, discount = 0, cash = 0;
};
struct QuickRegisterResult {
    QString title;
    QDate from, to;
    std::vector<QuickRow> rows;
    double total = 0, discount = 0, cash = 0;
};
QuickRegisterResult loadQuickRegister(Database& db, const QuickFilter& filter);
void stageQuickRegister(Database& companyDb, Database& registerDb, const QuickRegisterResult& list);

// ---- bank entries ---------------------------------------------------------------------------------
inline const QString kAllBanks = QStringLiteral("---All Bank---");
inline const QString kAllEntries = QStringLiteral("---All Entries---");
// "---All Entries---" then the kinds' captions in the bank entry screen's order, drafts left out.
QStringList bankRegisterEntryChoices();
// The kinds a choice lists: the whole list the six kinds offered (the register never lists drafts),
// a caption its own kind; none for any other text.
QStringList bankRegisterKinds(const QString& caption);
// The bank accounts offered: those of group 12 itself, by name. The whole list covers every bank.
std::vector<AccountChoice> bankRegisterBanks(Database& db);

struct BankRow {
    qint64 voucherId = 0;
    QDate date;
    QString bank, kind, party, chequeNo, chequeDate, remarks;
    double amount = 0, expenses = 0, net = 0;
};
struct BankRegisterResult {
    QDate from, to;
    std::vector<BankRow> rows;
    double amount = 0, expenses = 0, net = 0;
};
// `bankId` empty: every bank; else the entries that keep that bank's id (saved under its former
// name too; a twin bank's never). `caption` an entry of bankRegisterEntryChoices().
BankRegisterResult loadBankRegister(Database& db, const std::optional<qint64>& bankId, const QString& caption,
                                    const QDate& from, const QDate& to);
void stageBankRegister(Database& companyDb, Database& registerDb, const BankRegisterResult& list, const QString& title);

} // namespace vantrel
