#pragma once
// Bill sundries (other charges): named charges and deductions the OPD and treatment bills add to a
// bill and post to an account of their own. A change rewrites the row in place, so the message
// template columns (OM1, ON2) that share the table survive.

#include "accounts/VoucherEntry.h"
#include "books/HeldRows.h"
#include "platform/Database.h"
#include "platform/Names.h"
#include "platform/RowPick.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantrel {

const QStringList& applyOnChoices();

struct BillSundryEntry {
    QString name;
    QString printName;
    RowPick account;       // the posting account, as picked from postingAccounts(), by id
    bool additive = true;  // "+" / "-"
    QString type;          // BillSundryType as stored ("+", "-", or empty on a message-template row); read only
    QString symbol = QStringLiteral("0");  // "0" absolute, "%" percentage, "1" qty, "2" bags, "3" weight
    QString percentage;    // default value, as typed
    QString applyOnPercentage;
    QString applyOn = QStringLiteral("Net");
    bool gst = false;
    RowPick vatSlab;       // as picked from vatSlabs(), by id
    QString hsnCode;
    QString costing = QStringLiteral("N.A.");  // OT1
};

struct BillSundryRow {
    qint64 id = 0;
    BillSundryEntry entry;
};

std::vector<AccountRef> postingAccounts(Database& db);  // groups 11, 24, 25, 27, 18, by name
std::vector<AccountRef> vatSlabs(Database& db);         // by name
std::vector<BillSundryRow> listBillSundries(Database& db);  // by name
std::optional<BillSundryRow> loadBillSundry(Database& db, qint64 id);

// Bill sundries by name, by the one name rule (platform/Names.h); the slabs by name likewise.
NameLookup billSundryNames();
NameLookup vatSlabNamesLookup();
// The one bill sundry a name names (books/MasterChecks.h namedRow): spelt as given, else the one by
// the rule; none when no row has it; refused in words, naming `focus`, when it names several.
std::optional<NamedRow> namedBillSundry(Database& db, const QString& name, const QString& focus = QStringLiteral("cboBillSundryName"));

// A name another bill sundry has by the rule is refused ("Charges Name Already Exits"), a row saved
// under its own stored name is not (refuseTwin). id 0 adds a row with the next key; otherwise the row
// is rewritten in place, only as it was loaded (books/HeldRows.h): one gone or saved again meanwhile
// is refused, never written again. Returns the key, and into `saved` the row as the screen now holds it.
qint64 saveBillSundry(Database& db, const HeldRow& row, const BillSundryEntry& entry, HeldRow* saved = nullptr);
void checkBillSundryDeletable(Database& db, qint64 id);
// Whether a row was there to delete; refused when its key holds another since it was loaded.
bool deleteBillSundry(Database& db, const HeldRow& row);

} // namespace vantrel
