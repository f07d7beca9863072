/*
 * Lists a period's bank entries for the chosen bank and kind of entry, with totals of amount,
 * expenses and net. OK loads them off the window's thread into one read-only result, which the
 * list draws its cells from and last_ keeps for Print. Print therefore gives the rows last loaded,
 * whatever the boxes say by then. The bank box must have a choice before OK loads anything;
 * without one the register comes out empty.
 */
#include "reports/frmBankEntryRegister.h"

#include "accounts/VoucherLoaders.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/GuardedAction.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/RegisterWindows.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// Makes a cell's text from its entry. The case numbers follow the order of the columns given to
// addRows in the constructor, so a column added or moved there must be added or moved here too. A
// number outside 0 to 10 gives an empty text.
QString bankCell(const BankRow& b, int column) {
    switch (column) {
    case 0: return QString::number(b.voucherId);
    case 1: return typedDate(b.date);
    case 2: return b.bank;
    case 3: return b.kind;
    case 4: return b.party;
    case 5: return b.chequeNo;
    case 6: return b.chequeDate;
    case 7: return b.remarks;
    case 8: return money::text(b.amount);
    case 9: return money::text(b.expenses);
    case 10: return money::text(b.net);
    default: return {};
    }
}
} // namespace

frmBankEntryRegister::frmBankEntryRegister(QWidget* parent)
    : BookScreen(QStringLiteral("frmBankEntryRegister"), QStringLiteral("BANK ENTRY REGISTER"), QStringLiteral("BANK ENTRY REGISTER"),
                 parent) {
    auto* choice = new QHBoxLayout;
    cboAccountName1 = new QComboBox(this);
    cboAccountName1->setObjectName(QStringLiteral("cboAccountName1"));
    cboAccountName1->setMinimumWidth(200);
    cboEntryType = new QComboBox(this);
    cboEntryType->setObjectName(QStringLiteral("cboEntryType"));
    fillList(cboEntryType, bankRegisterEntryChoices());
    cboEntryType->setCurrentIndex(0);
    choice->addWidget(new QLabel(QStringLiteral("Select Bank"), this));
    choice->addWidget(cboAccountName1);
    choice->addWidget(new QLabel(QStringLiteral("Entry"), this));
    choice->addWidget(cboEntryType);
    choice->addStretch(1);
    body->insertLayout(1, choice);
    addDates(QStringLiteral("txtDate"));
    for (const auto& [picker, box] : {std::pair{dtpFromDate, txtFromDate}, std::pair{dtpToDate, txtToDate}})
        registerDateBox(picker, box, RegisterBoxes::ShowWhenLeft);
    addButtons(true, true);
    LV1 = addRows(QStringLiteral("LV1"), {{"ID", 0}, {"Date", 1349}, {"Bank", 1300}, {"Entry", 1300}, {"Account Name", 2000},
                                          {"Chq No", 1400}, {"Chq Dt.", 1400}, {"Remarks", 1500}, {"Amount", 1500, true},
                                          {"Exp.", 1500, true}, {"Net Amt.", 1500, true}});
    auto* totals = new QHBoxLayout;
    txtV1 = readOnlyBox(this, QStringLiteral("txtV1"));
    txtV2 = readOnlyBox(this, QStringLiteral("txtV2"));
    txtV3 = readOnlyBox(this, QStringLiteral("txtV3"));
    totals->addStretch(1);
    const std::pair<const char*, QLineEdit*> sums[] = {{"Amount", txtV1}, {"Exp.", txtV2}, {"Net Amt.", txtV3}};
    for (const auto& [label, box] : sums) {
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(QLatin1String(label), this));
        totals->addWidget(box);
    }
    body->addLayout(totals);
    connect(cmdOK, &FaceButton::clicked, this, &frmBankEntryRegister::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmBankEntryRegister::cmdPrint_Click);
    // A double-click on an empty list says there is no row to open.
    LV1->setOpener([this](int) { LV1_DblClick(); }, RowsList::WhenNone::SayNoRow, RowsList::OpensOn::DoubleClick);
    LoadAllBank();
    setDefaultDates(false);
}

// Puts the row for all banks first and the banks after it. cmdOK_Click relies on that order: index
// 0 means all, 1 is the first bank, and -1 means nothing is chosen.
void frmBankEntryRegister::LoadAllBank() {
    guarded([this] {
        const std::vector<AccountChoice> banks = bankRegisterBanks(CompanyDb);
        std::vector<ListRow> rows{{kAllBanks}};
        for (const ListRow& a : keyedRows(banks)) rows.push_back(a);
        fillList(cboAccountName1, rows);
        // The whole list is chosen once a bank follows it; alone it stays unchosen and lists nothing.
        cboAccountName1->setCurrentIndex(banks.empty() ? -1 : 0);
    });
}

void frmBankEntryRegister::cmdOK_Click() {
    // A failing load says what failed and nothing more: its description alone, without an icon.
    const auto report = [](const Failure& f) {
        showMessageBox(QMessageBox::NoIcon, QString(), f.refusal ? f.refusal->text() : f.description);
    };
    runGuarded([this] {
        // A bank is matched by the id its entries keep: the one the list offered.
        std::optional<qint64> bank;
        // At index 0 the bank stays unset, which stands for all banks; above 0 the item's data is
        // the account id.
        if (cboAccountName1->currentIndex() > 0) bank = cboAccountName1->currentData().toLongLong();
        // Dates and caption are read here and captured by value, because the load runs on another
        // thread and must not touch widgets.
        const QDate from = fromDate(), to = toDate();
        const QString caption = cboEntryType->currentText();
        // Begins as an empty result that already has its period. With no bank chosen it is shown
        // as it is, so OK then clears the list and sets the totals to "0".
        BankRegisterResult r{.from = from, .to = to};
        if (cboAccountName1->currentIndex() >= 0)
            r = readOffThread<BankRegisterResult>(
                [bank, caption, from, to](Database& company) { return loadBankRegister(company, bank, caption, from, to); });
        // The result moves into shared ownership before the list gets it, so the rows the list
        // reads stay in place while the list and last_ both refer to them.
        auto load = std::make_shared<const BankRegisterResult>(std::move(r));
        LV1->setRowsOf(load, load->rows, bankCell);
        const bool none = load->rows.empty();
        txtV1->setText(none ? QStringLiteral("0") : money::text(load->amount));
        txtV2->setText(none ? QStringLiteral("0") : money::text(load->expenses));
        txtV3->setText(none ? QStringLiteral("0") : money::text(load->net));
        // Replaced at the very end: a load that throws leaves Print with the earlier result.
        last_ = std::move(load);
    }, report);
}

// last_ starts out as an empty result and is never null, so Print before the first OK stages a
// register without rows.
void frmBankEntryRegister::cmdPrint_Click() {
    guarded([this] {
        stageBankRegister(CompanyDb, RegisterDb, *last_, lblHeader->text());
        preview(QStringLiteral("BankEntryRegister.rpt"));
    });
}

// An id of 0 or less stands for no voucher, and the double-click then ends without a message.
void frmBankEntryRegister::LV1_DblClick() {
    const qint64 id = LV1->currentId();
    if (id <= 0) return;
    guarded([id] { OpenVoucherForEdit(CompanyDb, id); });
}

} // namespace vantrel
