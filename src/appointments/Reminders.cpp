/*
 * Stores reminders and prepares them for the list, the month grid and the printed call list. For
 * the list, listReminders reads a date range and turns the stored flag into a status word,
 * shownReminders then thins those rows by status and date without asking the database again, and
 * callListRows turns rows into report fields. The month grid takes its own path through
 * pendingRemindersOfMonth, whose order decides how dayTexts stacks the subjects of a day.
 */
#include "appointments/Reminders.h"

#include "accounts/AccountMaster.h"
#include "accounts/GroupAccounts.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

std::vector<AccountRef> reminderParties(Database& db) {
    // Takes accounts of the debtor and creditor groups themselves and of groups directly under
    // either; the two ids are bound twice, once for each test.
    Recordset r = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (SELECT AccountsGroupID FROM AccountsGroup"
                                          " WHERE AccountsGroupID IN (?, ?) OR UnderGroupID IN (?, ?)) ORDER BY AccountName COLLATE NOCASE, AccountID"),
                           {kSundryDebtorsGroup, kSundryCreditorsGroup, kSundryDebtorsGroup, kSundryCreditorsGroup});
    std::vector<AccountRef> out;
    while (r.next()) out.push_back({r.integer(0), r.text(1)});
    return out;
}

qint64 addReminder(Database& db, const ReminderEntry& e) {
    Transaction t(db);
    const qint64 id = db.nextNumber(QStringLiteral("Reminder"), QStringLiteral("ReminderID"));
    // The contact is the account picked, kept by its id and its name as the account spells it; a
    // name no account has is kept as typed.
    const std::optional<NamedRow> account = pickedRow(db, accountNames(), e.account, accountRows(), QStringLiteral("cboAccountName"));
    // Without a matching account the id is stored as NULL, and listReminders then falls back on
    // the name kept in the reminder.
    const QVariant accountId = account ? QVariant(account->key) : QVariant();
    db.insert(QStringLiteral("Reminder"), {{QStringLiteral("ReminderID"), id},
                                           {QStringLiteral("AccountID"), accountId},
                                           {QStringLiteral("AccountName"), account ? account->name : e.account.name},
                                           {QStringLiteral("Subject"), e.subject},
                                           {QStringLiteral("ReminderDate"), e.reminderDate},
                                           {QStringLiteral("Notes"), e.notes},
                                           {QStringLiteral("Completed"), e.completed ? QStringLiteral("1") : QStringLiteral("0")}});
    t.commit();
    return id;
}

std::vector<ReminderListRow> listReminders(Database& db, const QDate& from, const QDate& to) {
    // The LEFT JOIN keeps reminders that have no account; where there is one, its present name
    // wins over the stored one, so a renamed account shows its new name.
    Recordset r = db.query(
        QStringLiteral("SELECT r.ReminderID, r.Subject, r.ReminderDate, IFNULL(a.AccountName, r.AccountName) AS AccountName, r.Notes,"
                       " r.Completed, a.mobile AS mobile FROM Reminder r LEFT JOIN Account a ON a.AccountID = r.AccountID"
                       " WHERE r.ReminderDate >= ? AND r.ReminderDate < ? ORDER BY r.ReminderDate"),
        {from, to.addDays(1)});
    std::vector<ReminderListRow> out;
    while (r.next()) {
        ReminderListRow row;
        row.id = r.integer(QStringLiteral("ReminderID"));
        row.subject = r.text(QStringLiteral("Subject"));
        row.reminderDate = r.date(QStringLiteral("ReminderDate"));
        row.accountName = r.text(QStringLiteral("AccountName"));
        row.mobile = r.text(QStringLiteral("mobile"));
        row.notes = r.text(QStringLiteral("Notes"));
        // shownReminders compares against the word "Complete", so the two must change together.
        row.status = r.number(QStringLiteral("Completed")) == 0 ? QStringLiteral("Pending") : QStringLiteral("Complete");
        out.push_back(row);
    }
    return out;
}

std::vector<ReminderListRow> shownReminders(std::vector<ReminderListRow> rows, ReminderView view, bool completed, bool pending,
                                            const QDate& today) {
    std::erase_if(rows, [&](const ReminderListRow& r) {
        const bool done = r.status == QLatin1String("Complete");
        // A row needs the switch of its own status: with `completed` off, done rows go; with both
        // off the list is empty.
        if (done ? !completed : !pending) return true;
        // Today counts as upcoming: on 10 March a reminder for the 10th stays in Upcoming and is
        // dropped from Past. Any other view keeps all dates.
        if (view == ReminderView::Upcoming) return r.reminderDate < today;
        if (view == ReminderView::Past) return r.reminderDate >= today;
        return false;
    });
    return rows;
}

std::vector<MonthReminder> pendingRemindersOfMonth(Database& db, int year, int month) {
    const QDate first(year, month, 1);
    // Sorted by subject because dayTexts puts each reminder in front of the earlier ones: subjects
    // A then B on one day show B first. The end is exclusive, so December runs up to 1 January of
    // the next year.
    Recordset r = db.query(QStringLiteral("SELECT ReminderDate, Subject, Notes FROM Reminder WHERE Completed = '0'"
                                          " AND ReminderDate >= ? AND ReminderDate < ? ORDER BY Subject"),
                           {first, first.addMonths(1)});
    std::vector<MonthReminder> out;
    while (r.next()) {
        const QDate d = r.date(QStringLiteral("ReminderDate"));
        // dayTexts files reminders by day of the month, and an invalid date would land under day
        // 0, which the grid uses for cells outside the month.
        if (!d.isValid()) continue;
        out.push_back({d, r.text(QStringLiteral("Subject")), r.text(QStringLiteral("Notes"))});
    }
    return out;
}

std::vector<QVariantMap> callListRows(const std::vector<ReminderListRow>& rows, const QDate& from, const QDate& to,
                                      const QVariantMap& companyHeader) {
    const QString range = from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" TO : ") + to.toString(QStringLiteral("dd-MM-yyyy"));
    std::vector<QVariantMap> out;
    out.reserve(rows.size());
    for (const ReminderListRow& r : rows) {
        // Each row starts as a copy of the company header, so it carries the heading fields
        // itself; a header key with the same name as a T field below is replaced. No reminders
        // give no rows, and so no heading either.
        QVariantMap m = companyHeader;
        m.insert(QStringLiteral("T1"), r.reminderDate.toString(QStringLiteral("dd-MM-yyyy")));
        m.insert(QStringLiteral("T2"), r.accountName);
        m.insert(QStringLiteral("T3"), r.mobile);
        m.insert(QStringLiteral("T4"), r.notes);
        m.insert(QStringLiteral("T5"), r.status);
        m.insert(QStringLiteral("T16"), QStringLiteral("REMINDER LIST FROM : "));
        m.insert(QStringLiteral("T17"), range);
        out.push_back(m);
    }
    return out;
}

} // namespace vantrel
