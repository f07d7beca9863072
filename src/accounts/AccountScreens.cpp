/*
 * Gives the account master screens their shared helpers and makes the module's screens known to
 * the program. registerAccountScreens has to run before a screen or voucher of this module can be
 * opened through the registries: it registers the window classes, then one opener for each voucher
 * kind, which takes a voucher id and loads it into the matching window. TabSettings keeps pairs of
 * tick box and field and touches the fields only when Apply is pressed.
 */
#include "accounts/AccountScreens.h"

#include "accounts/BankEntry.h"
#include "books/MasterChecks.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmAddressBook.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmStateList.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmUpdateMasterBalance.h"
#include "accounts/frmVoucherNumbering.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace vantrel {


// isAncestorOf() does not count a widget as its own ancestor, hence the separate comparison. A
// target that is null or no widget gives false.
bool within(QObject* target, const QWidget* box) {
    auto* t = qobject_cast<QWidget*>(target);
    return t && (t == box || box->isAncestorOf(t));
}

void refreshCaller(const QWidget* master, const QString& tag, const QStringList& table) {
    // The tag must match in its exact case. One that is not in the table means no list is waiting,
    // and nothing is refreshed.
    if (!table.contains(tag, Qt::CaseSensitive)) return;
    try {
        MasterRefresh::notify(tag, rowAddedFor(master, tag));
    } catch (...) {
        // A loader that fails leaves its list as it was; closing goes on.
        logCaught(QStringLiteral("refreshing the lists of '%1'").arg(tag));
    }
}

// The boxes fill the grid row by row: with 3 columns the fifth one (i = 4) lands in row 1, column
// 1. `columns` is a divisor and must be above 0. The fields belong to the screen and are only
// pointed to here.
TabSettings::TabSettings(QWidget* screen, const std::vector<Field>& fields, int columns)
    : QGroupBox(QStringLiteral("Tab Settings"), screen) {
    setObjectName(QStringLiteral("fraSettings"));
    auto* grid = new QGridLayout(this);
    int i = 0;
    for (const auto& [caption, field] : fields) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QStringLiteral("chkTab(%1)").arg(i));
        box->setChecked(true);
        boxes_.emplace_back(box, field);
        grid->addWidget(box, i / columns, i % columns);
        ++i;
    }
    auto* apply = newScreenButton(QStringLiteral("&Apply"), this);
    apply->setObjectName(QStringLiteral("cmdApply"));
    // Rounds up to the first row without boxes: 7 fields in 3 columns fill rows 0 to 2, and (7 +
    // 2) / 3 puts the button in row 3.
    grid->addWidget(apply, (i + columns - 1) / columns, columns - 1);
    connect(apply, &FaceButton::clicked, this, &TabSettings::apply);
    hide();
}

void TabSettings::open() {
    show();
    if (!boxes_.empty()) boxes_.front().first->setFocus();
}

// ClickFocus takes an unticked field out of the Tab order but still lets the mouse reach it, so it
// can be edited.
void TabSettings::apply() {
    for (const auto& [box, field] : boxes_)
        if (field) field->setFocusPolicy(box->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    hide();
}

void registerAccountScreens() {
    Screens::registerScreen<frmAccounts>();
    Screens::registerScreen<frmAddressBook>();
    Screens::registerScreen<frmAccountsGroup>();
    Screens::registerScreen<frmOpeningBalances>();
    Screens::registerScreen<frmStdNarration>();
    Screens::registerScreen<frmVoucherNumbering>();
    Screens::registerScreen<frmBillSundry>();
    Screens::registerScreen<frmStateList>();
    Screens::registerScreen<frmPayment>();
    Screens::registerScreen<frmBankEntry>();
    Screens::registerScreen<frmQuickPayment>();
    Screens::registerScreen<frmUpdateMasterBalance>();
    for (const QString& kind : generalVoucherKinds())
        Documents::registerOpener(kind, [](qint64 id) {
            // The voucher loader takes no focus: an open voucher window is filled where it stands.
            if (auto* open = Screens::find<frmPayment>()) open->LoadJournalVoucherForEdit(id);
            else if (auto* w = masterForEdit<frmPayment>()) w->LoadJournalVoucherForEdit(id);
        });
    // The codes come from the table of bank entry kinds, so a kind added there gets its opener
    // without a change here.
    for (const QString& code : bankEntryCodes())
        Documents::registerOpener(code, [](qint64 id) { Screens::get<frmBankEntry>()->LoadBankEntryForEdit(id); });
    for (const QString& kind : quickEntryKinds())
        Documents::registerOpener(kind, [](qint64 id) { Screens::get<frmQuickPayment>()->LoadQuickPaymentForEdit(id); });
}

} // namespace vantrel
