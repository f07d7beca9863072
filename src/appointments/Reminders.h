#pragma once
// Reminders: dated notes about parties, written by the reminder window, read by the reminder list
// and the month scheduler.

#include "accounts/VoucherEntry.h"
#include "platform/Database.h"
#include "platform/RowPick.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

struct ReminderEntry {
    QString subject;
    RowPick account;  // the party picked in "Contact", by id; may be empty
    QString notes;
    QDate reminderDate;
    bool completed = false;
};

struct ReminderListRow {
    qint64 id = 0;
    QString subject;
    QDate reminderDate;
    QString accountName;
    QString mobile;
    QString notes;
    QString status;  // "Pending" or "Complete"
};

struct MonthReminder {
    QDate reminderDate;
    QString subject;
    QString notes;
};

// The parties "Contact" offers: accounts of the customers' and suppliers' groups and of the groups
// filed directly under them (no deeper), by name.
std::vector<AccountRef> reminderParties(Database& db);

// Adds one reminder under a new ReminderID taken inside the transaction; returns that id. The contact
// is kept as the account picked (its id and name; books/MasterChecks.h pickedRow: one deleted or
// renamed since is refused in words); a name with no pick as the one account it names (several are
// refused), or as typed when no account has it.
qint64 addReminder(Database& db, const ReminderEntry& entry);

// Reminders due in from..to (both days included), by date, with each party's name and mobile number
// as its account (by the id kept) holds them now; a contact that is no account shows as typed.
std::vector<ReminderListRow> listReminders(Database& db, const QDate& from, const QDate& to);

// What the list shows of them: the view ("Upcoming Reminders" from today on, "Past Reminders" before
// today, "All Reminders") and the two boxes, "Completed" and "Pending", each letting its rows through.
enum class ReminderView { Upcoming, Past, All };
std::vector<ReminderListRow> shownReminders(std::vector<ReminderListRow> rows, ReminderView view, bool completed, bool pending,
                                            const QDate& today);

// The pending reminders of a month, by subject: one query.
std::vector<MonthReminder> pendingRemindersOfMonth(Database& db, int year, int month);

// The staged rows of "CallList.rpt": one per list row, with the range title and the company header.
std::vector<QVariantMap> callListRows(const std::vector<ReminderListRow>& rows, const QDate& from, const QDate& to,
                                      const QVariantMap& companyHeader);

} // namespace vantrel
