/*
 * Starts the period boxes of the final-accounts windows, pairs two lists into print rows and opens
 * other screens on a chosen account or group. Both drill-downs only fill a map of values;
 * openDrillDown then shows the screen, hands the values over as properties and lets it load. The
 * keys in those maps must therefore match the property names the target screen reads.
 */
#include "reports/FinalAccountsWindows.h"

#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMetaObject>
#include <QTreeWidget>

#include <algorithm>

namespace vantrel {

void openDrillDown(const QString& screen, const QVariantMap& values) {
    if (!Screens::isAvailable(screen)) {
        showMessageBox(QMessageBox::Information, {}, screen + QStringLiteral(" is not available in this installation."));
        return;
    }
    QWidget* w = Screens::show(screen);
    if (!w) return;
    // Every value must be set before loadFromDrillDown() runs, since the slot takes no arguments
    // and can find them only as properties.
    for (auto it = values.cbegin(); it != values.cend(); ++it) w->setProperty(it.key().toUtf8().constData(), it.value());
    if (w->metaObject()->indexOfMethod("loadFromDrillDown()") >= 0) QMetaObject::invokeMethod(w, "loadFromDrillDown");
}

namespace finals {

void startPeriod(const PeriodBoxes& b, QWidget* ok, const QDate& to, const QDate& orElse, const QString& messageTitle) {
    datepickaa(CompanyDb, {b.dtpFromDate, b.dtpToDate});
    if (const auto year = financialYearBounds(CompanyDb)) setPickerDate(b.dtpFromDate, year->start);
    // `orElse` is tried only when setPickerDate returns false for `to`; the result of that second
    // try is not looked at.
    if (!setPickerDate(b.dtpToDate, to)) setPickerDate(b.dtpToDate, orElse);
    b.showDates();
    typedPeriod(b, ok, {.messageTitle = messageTitle});
}

std::vector<QVariantMap> sideBySideRows(const QVariantMap& common, const QTreeWidget* left, const CellMap& leftCells,
                                        const QTreeWidget* right, const CellMap& rightCells) {
    std::vector<QVariantMap> rows;
    const int n = std::max(left->topLevelItemCount(), right->topLevelItemCount());
    for (int i = 0; i < n; ++i) {
        QVariantMap r = common;
        // With 3 rows on the left and 5 on the right, the last two rows carry `common` and the
        // right cells only. A field named in both maps keeps the right list's text.
        for (const auto& [list, cells] : {std::pair{left, &leftCells}, std::pair{right, &rightCells}}) {
            if (i >= list->topLevelItemCount()) continue;
            for (const auto& [column, field] : *cells) r.insert(field, list->topLevelItem(i)->text(column));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

void openAccountLedger(qint64 accountId, const QString& name, const QDate& from, const QDate& to) {
    openDrillDown(QStringLiteral("frmLogBook"), {{QStringLiteral("AccountID"), accountId},
                                                 {QStringLiteral("AccountName"), name},
                                                 {QStringLiteral("FromDate"), from},
                                                 {QStringLiteral("ToDate"), to}});
}

void openGroupDetails(qint64 groupId, const QString& name, const QDate& from, const QDate& to, const QVariantMap& extra) {
    // `extra` goes in first, so the four keys below replace entries of the same name.
    QVariantMap v = extra;
    v.insert(QStringLiteral("GroupID"), groupId);
    v.insert(QStringLiteral("GroupName"), name);
    v.insert(QStringLiteral("FromDate"), from);
    v.insert(QStringLiteral("ToDate"), to);
    openDrillDown(QStringLiteral("frmAccountsGroupDetails"), v);
}

} // namespace finals
} // namespace vantrel
