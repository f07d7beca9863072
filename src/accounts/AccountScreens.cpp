#include "accounts/AccountScreens.h"

#include "accounts/BankEntry.h"
#include "accounts/MasterChecks.h"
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
#include "accounts/frmVoucherNumbering.h"
#include "common/Documents.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"

#include <QLabel>

namespace vantrel {

QLabel* headerLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblHeader"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void refreshCaller(const QString& tag, const QStringList& table) {
    if (!table.contains(tag, Qt::CaseSensitive)) return;
    try {
        MasterRefresh::notify(tag);
    } catch (...) {
        // A loader that fails leaves its list as it was; closing goes on.
    }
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
    for (const QString& kind : generalVoucherKinds())
        Documents::registerOpener(kind, [](qint64 id) { Screens::get<frmPayment>()->LoadJournalVoucherForEdit(id); });
    for (const QString& code : bankEntryCodes())
        Documents::registerOpener(code, [](qint64 id) { Screens::get<frmBankEntry>()->LoadBankEntryForEdit(id); });
    for (const QString& kind : quickEntryKinds())
        Documents::registerOpener(kind, [](qint64 id) { Screens::get<frmQuickPayment>()->LoadQuickPaymentForEdit(id); });
}

} // namespace vantrel
