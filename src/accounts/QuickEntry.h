#pragma once
// The logic of the quick payment and receipt screen: one party settled against one cash or bank
// account, with a discount, bill-wise adjustments (Ref rows) and attachments (Barcode rows keyed by
// kind and id). Save, rewrite and delete go through the posting service in one transaction together
// with the entry's Ref, Barcode and TimeLine rows. Refusals are PostingRefused with the screen's texts.

#include "accounts/VoucherEntry.h"
#include "books/BalanceService.h"
#include "books/Posting.h"
#include "common/LoginUser.h"
#include "common/Worker.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

namespace vantrel {

// The four kinds; the first two are the main book, the Simple twins the second book (book flag 1).
inline const QString QuickPaymentKind = QStringLiteral("Quick Payment");
inline const QString QuickReceiptKind = QStringLiteral("Quick Receipt");
inline const QString SimplePaymentKind = QStringLiteral("Simple Payment");
inline const QString SimpleReceiptKind = QStringLiteral("Simple Receipt");
const QStringList& quickEntryKinds();
bool isQuickPaymentSide(const QString& kind);   // "Quick Payment", "Simple Payment"
// A bank account of the payment mode (own group 12 or 28): only its entries keep cheque details.
bool isQuickBankGroup(qint64 groupId);
int quickBookFlag(const QString& kind);         // 0 for the Quick kinds, 1 otherwise
QString quickBookMode(const QString& kind);     // the balance service's book: "1", or "2" for the second book
Book quickBook(const QString& kind);            // the same as a Book


// The fixed discount account.
// The agent's entry in the agent list that means "none".
inline const QString NoAgent = QStringLiteral("--Select Agent--");

// One row of the pending-bill list.
struct QuickBill {
    qint64 refId = 0;
    QString refNo;
    QString billNo;             // OT1 of the bill
    QDate billDate;
    QString billKind;           // TransactionType of the bill
    double pending = 0;         // before this entry
    double adjusted = 0;        // set against the bill by this entry
};

// One attachment: its title (file name) and full path, at its place in the list.
struct QuickAttachment {
    int position = 0;
    QString title;
    QString path;
};

// What the screen's boxes hold at the save; amounts as typed.
struct QuickEntryInput {
    QString kind = QuickReceiptKind;
    QDate date;
    QString vchNo;              // the receipt number as typed
    // The number box still holds the screen's proposal: a new entry takes the next number of its
    // mode at the save, inside the save's write lock (none under "Manual" and "Not Required").
    bool takeNumber = false;
    // A number typed at the screen: under "Automatic" the kind holds it once, and the save refuses one
    // it holds already. A workbook's rows keep the numbers they bring.
    bool numberOnce = false;
    QString cashName;           // "Payment Mode": the cash or bank account
    QString partyName;
    AccountPick cash, party;    // the accounts the boxes hold: as saved, or as picked since (resolveAccountOf)
    QString amount;             // total, discount included
    QString discount;
    QString cashAmount;         // empty: total less discount
    QString remarks;
    // Kept only when the payment mode is a bank account; a cheque date that is no date is refused.
    QString chequeNo, chequeDate, bankName;
    QString agentName;          // recorded only when the agent frame is in use and an agent is chosen
    bool recordAgent = false;
    std::vector<QuickBill> bills;           // written only when the party is settled bill by bill
    std::vector<QuickAttachment> attachments;
    HeldRow held;                           // the saved entry as the loader read it
};

// The party's name, mobile and bill-by-bill flag, resolved by name.
struct QuickParty {
    qint64 id = 0;
    QString name;
    QString mobile;
    bool billByBill = false;
    qint64 groupId = 0;
};
// `box` is the account the box holds (picked from the list, or as saved); on a reopened entry
// (`voucherId`) a name means the account the entry posts to (resolveAccountOf).
QuickParty quickParty(Database& db, const QString& typedName, const AccountPick& box, const QString& focus = QStringLiteral("txtAccountName"),
                      qint64 voucherId = 0);

// The texts the save writes into OM6 of the party and cash rows, of the discount row, and into the
// party row's bills column (voucherColumns::quickEntryLedger::Bills).
QString quickLedgerNarration(bool bankAccount, const QString& vchNo, const QString& remarks, const QString& chequeNo,
                             const QString& chequeDate);
QString quickDiscountNarration(bool paymentSide, const QString& vchNo, const QString& remarks);
QString quickBillsText(const std::vector<QuickBill>& bills, const QDate& entryDate);  // empty when no bill is adjusted

// The document the entry posts; refuses as the save does (zero cash amount, a discount below 0,
// amounts that do not add up, an unknown or ambiguous name, an adjustment of another party's bill).
VoucherDocument quickEntryDocument(Database& db, const QuickEntryInput& in, const LoginUser& user);

// What a save wrote that the screen did not know: the party and the cash or bank account (with its
// own group) the entry was posted to, and the receipt number it was saved under.
struct QuickSaved {
    QuickParty party;
    QString vchNo;
    qint64 cashId = 0;
    qint64 cashGroup = 0;
    HeldRow held;               // the entry as the screen now holds it
};

// Saves a new entry (returns its VoucherID) or rewrites the held `update`. With `activity` the
// TimeLine row ("New" or "Modify") is written in the same transaction. The add right is checked for
// both (the screen checks no other).
qint64 saveQuickEntry(Database& db, const QuickEntryInput& in, const LoginUser& user, std::optional<HeldRow> update = {},
                      bool activity = true, QuickSaved* saved = nullptr);
// Deletes the held entry with its Ref and Barcode rows; with `activity` writes the "Delete" row (only
// the Delete button's delete of the open entry does). The delete password is the screen's guard.
void deleteQuickEntry(Database& db, const HeldRow& voucher, bool activity = true);
// A saved entry as the screen shows it again, with its agent, attachments and adjustments (each
// bill's pending amount without this entry). nullopt when there is no such quick entry.
std::optional<QuickEntryInput> loadQuickEntry(Database& db, qint64 voucherId);

// The delete password the Delete button asks for (a setting).
QString quickEntryDeletePassword();

// The party's open bills, oldest first, pending amounts without `exceptVoucher`'s adjustments.
std::vector<QuickBill> pendingBills(Database& db, qint64 partyId, qint64 exceptVoucher = 0);
// Spreads `total` over the bills from the oldest on.
void spreadOverBills(std::vector<QuickBill>& bills, double total);

// The day's list: one kind, one day, one cash or bank account, highest number first. Each row as
// saved: its kind, date and cash or bank account, the cheque date as the screen shows it.
struct QuickDayRow {
    qint64 voucherId = 0;
    HeldRow held;               // the entry as the list read it
    QString kind;
    QDate date;
    QString cashName;
    QString vchNo, partyName, chequeNo, chequeDate, bankName;
    double total = 0, discount = 0, cash = 0;
    QString remarks;
};
// The day's entries of a kind on the cash or bank account `cashId` (by the id the entries keep).
std::vector<QuickDayRow> quickDayList(Database& db, const QString& kind, const QDate& date, qint64 cashId);
// The same on the one account `cashName` names (none for a name no account has; several refused in words).
std::vector<QuickDayRow> quickDayList(Database& db, const QString& kind, const QDate& date, const QString& cashName);
// The date the four date buttons move to; nullopt when there is none.
enum class QuickStep { First, Prev, Next, Last };
struct QuickStepTarget {
    QDate date;
    qint64 cashId = 0;
    QString cashName;
};
std::optional<QuickStepTarget> quickStepDate(Database& db, const QString& kind, QuickStep step, const QDate& from);

// How the kind numbers under the company's mode for payments or receipts: per kind, and per kind and
// day under "Daily" and "Daily Continuous"; none under "Manual" and "Not Required".
std::optional<NumberRule> quickNumbering(Database& db, const QString& kind, const QDate& date);
// The receipt number proposed for a new entry; empty under "Manual" and "Not Required".
QString proposedQuickNumber(Database& db, const QString& kind, const QDate& date);
// Whether the typed number may stand: false only in "Automatic" when the kind already has it (on an
// entry other than `except`).
bool quickNumberFree(Database& db, const QString& kind, const QString& typed, qint64 except = 0);

// The party's text message: the template of the kind and mode with its placeholders filled; empty
// when the messages are off or no template is on.
struct QuickSmsValues {
    QDate date;
    QString partyName, cashName, vchNo, remarks, chequeNo, chequeDate, bankName;
    double total = 0, discount = 0, cash = 0;
    double partyBalance = 0;
    QString companyName;
    QDate today = QDate::currentDate();
};
bool quickSmsSwitch(Database& db);
QString quickSmsTemplate(Database& db, const QString& kind, bool cashAccount);
QString fillQuickSms(QString text, const QuickSmsValues& v);

// Stages the ticked rows for Receipt.rpt / Payment.rpt / QuickCheque.rpt as they were saved: one
// Printing row each. Returns what the last staged entry leaves on the screen: its party's mobile
// (when the party was found) and its balance caption (when any entry was staged).
struct QuickPrintStaged {
    std::optional<QString> partyMobile;
    std::optional<QString> balanceCaption;
};
QuickPrintStaged stageQuickPrint(Database& company, Database& reg, const std::vector<QuickDayRow>& rows, const std::vector<bool>& ticked,
                                 const QString& userName);
// The layout file a voucher print opens: Payment.rpt for a quick payment, Receipt.rpt otherwise.
QString quickVoucherReport(const QString& kind);
inline const QString QuickChequeReport = QStringLiteral("QuickCheque.rpt");

// The Excel import: each sheet row from row 2 to row `rows` + 1 one entry of `kind`, saved on its
// own; a row without any cell is no entry. The first row that cannot be read or saved (a date cell
// that is no date, an amount that is no amount, a name that is no account, amounts that do not add
// up) ends the import: the rows before it stay saved, and `failure` holds why, its row named. A
// workbook that cannot be read, or a user without the add right, saves nothing and throws.
// `progress` hears the share of the rows done.
struct QuickImportResult {
    int saved = 0;
    std::optional<QuickEntryInput> last;  // the last row saved, as the screen takes it afterwards
    int failedRow = 0;                    // the sheet's row that ended the import, 0 when none did
    std::exception_ptr failure;           // a Refused or an Error, to be shown as such
};
QuickImportResult importQuickEntries(Database& db, const QString& xlsxPath, const QString& kind, int rows,
                                     const LoginUser& user, const WorkProgress& progress = {});

} // namespace vantrel
