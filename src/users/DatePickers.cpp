/*
 * Limits date pickers to the financial year read from the database and fills them with a saved
 * date or the latest voucher day. Bounds belong first, since setPickerDate() tests a date against
 * the range the picker has at that moment. Both filling functions go through it: showSavedDate()
 * turns a refusal into an exception, pickLatestVoucherDay() ignores it.
 */
#include "users/DatePickers.h"

#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Log.h"

#include <QDateEdit>
#include <QLineEdit>

namespace vantrel {

void datepickaa(Database& db, const QList<QDateEdit*>& pickers, BoundFailures failures) {
    std::optional<YearBounds> year;
    try {
        year = financialYearBounds(db);
    } catch (const DbError&) {
        if (failures == BoundFailures::Raise) throw;
        return;
    }
    if (!year) return;
    auto fail = [&](const char* what) {
        // Under Raise, pickers earlier in the list stay bounded when this throws.
        if (failures == BoundFailures::Raise) throw DbError(0, QString::fromLatin1(what));
    };
    for (QDateEdit* p : pickers) {
        if (!p) continue;
        // Setting both bounds together keeps the old range out of the way: going from 2023 to 2025
        // singly, the new start would exceed the old maximum.
        if (year->start.isValid() && year->end.isValid() && year->start <= year->end) {
            p->setDateRange(year->start, year->end);
            continue;
        }
        // Each bound on its own: one that cannot be set leaves the picker's own bound in place.
        if (year->start.isValid() && year->start <= p->maximumDate()) p->setMinimumDate(year->start);
        else fail("The first day of the financial year cannot be set.");
        // Tests against the minimum possibly just set above.
        if (year->end.isValid() && year->end >= p->minimumDate()) p->setMaximumDate(year->end);
        else fail("The last day of the financial year cannot be set.");
    }
}

bool setPickerDate(QDateEdit* picker, const QDate& date) {
    if (!picker || !date.isValid() || date < picker->minimumDate() || date > picker->maximumDate()) return false;
    picker->setDate(date);
    return true;
}

void showSavedDate(QDateEdit* picker, const QDate& date, QLineEdit* box) {
    if (!setPickerDate(picker, date)) throw AppError(380, QStringLiteral("Invalid property value"));
    if (box) box->setText(typedDate(date));
}

QDate latestVoucherDay(Database& db) {
    return fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toString());
}

QDate latestVoucherDayOrToday(Database& db) {
    const QDate d = latestVoucherDay(db);
    return d.isValid() ? d : QDate::currentDate();
}

void pickLatestVoucherDay(Database& db, const QList<QDateEdit*>& pickers) {
    QDate latest;
    try {
        latest = latestVoucherDay(db);
    } catch (const std::exception&) {
        // The date stays invalid here, which selects today below.
        logCaught(QStringLiteral("the latest voucher day"));
    }
    for (QDateEdit* p : pickers) setPickerDate(p, latest.isValid() ? latest : QDate::currentDate());
}

} // namespace vantrel
