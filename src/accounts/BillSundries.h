#pragma once
// Bill sundries (other charges): named charges and deductions the OPD and treatment bills add to a
// bill and post to an account of their own. A change rewrites the row in place, so the message
// template columns (OM1, ON2) that share the table survive.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantrel {

const QStringList& applyOnChoices();

struct BillSundryEntry {
    QString name;
    QString printName;
    QString accountName;   // the posting account, chosen from postingAccountNames()
    bool additive = true;  // "+" / "-"
    QString type;          // BillSundryType as stored ("+", "-", or empty on a message-template row); read only
    QString symbol = QStringLiteral("0");  // "0" absolute, "%" percentage, "1" qty, "2" bags, "3" weight
    QString percentage;    // default value, as typed
    QString applyOnPercentage;
    QString applyOn = QStringLiteral("Net");
    bool gst = false;
    QString vatSlabName;
    QString hsnCode;
    QString costing = QStringLiteral("N.A.");  // OT1
};

struct BillSundryRow {
    qint64 id = 0;
    BillSundryEntry entry;
};

QStringList postingAccountNames(Database& db);  // groups 11, 24, 25, 27, 18, by name
QStringList vatSlabNames(Database& db);
std::vector<BillSundryRow> listBillSundries(Database& db);  // by name
std::optional<BillSundryRow> loadBillSundry(Database& db, qint64 id);

// id 0 adds a row with the next key; otherwise the row is rewritten in place, or written again under
// its key when it is gone. Returns the key.
qint64 saveBillSundry(Database& db, qint64 id, const BillSundryEntry& entry);
void checkBillSundryDeletable(Database& db, qint64 id);
// Whether a row was there to delete.
bool deleteBillSundry(Database& db, qint64 id);

} // namespace vantrel
