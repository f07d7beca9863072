#include "reports/frmDepriciation.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmDepriciation::frmDepriciation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDepriciation"));
    setWindowTitle(QStringLiteral("DEPRICIATION CHART"));
    QLabel* header = headerLabel(this, QStringLiteral("DEPRICIATION CHART"));
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->hide();
    dtpCheckDate = new QDateEdit(this);
    dtpCheckDate->setObjectName(QStringLiteral("dtpCheckDate"));
    dtpCheckDate->hide();
    Lvw1 = new QTreeWidget(this);
    Lvw1->setObjectName(QStringLiteral("Lvw1"));
    Lvw1->setRootIsDecorated(false);
    Lvw1->setHeaderLabels({QString(), QStringLiteral("Account"), QStringLiteral("Op Bal"), QStringLiteral("Purchase Bef."),
                           QStringLiteral("Purchase Aft."), QStringLiteral("Total"), QStringLiteral("Sold"), QStringLiteral("Net"),
                           QStringLiteral("Dep. @"), QStringLiteral("Dep. Amt"), QStringLiteral("Balance")});
    Lvw1->setColumnHidden(7, true);
    SetListViewStripes(Lvw1, 16777215, kListStripeColour);
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    lblPost = new QLabel(QStringLiteral("<a href=\"#\">Post Depriciation Journal Entry to Accounts</a>"), this);
    lblPost->setObjectName(QStringLiteral("lblPost"));
    txtdepriciation = new QLineEdit(this);
    txtdepriciation->setObjectName(QStringLiteral("txtdepriciation"));
    txtdepriciation->setReadOnly(true);
    txtbalance = new QLineEdit(this);
    txtbalance->setObjectName(QStringLiteral("txtbalance"));
    txtbalance->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("As on Date"), this));
    top->addWidget(txtDate);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) top->addWidget(b);
    auto* totals = new QHBoxLayout;
    totals->addWidget(lblPost, 1);
    totals->addWidget(new QLabel(QStringLiteral("Depriciation"), this));
    totals->addWidget(txtdepriciation);
    totals->addWidget(new QLabel(QStringLiteral("Balance"), this));
    totals->addWidget(txtbalance);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lvw1, 1);
    outer->addLayout(totals);

    datepickaa(CompanyDb, {dtpDate});
    if (const auto year = financialYearBounds(CompanyDb)) setPickerDate(dtpDate, year->end);
    dtpCheckDate->setDate(depreciationCheckDate(CompanyDb));
    txtDate->setText(dtpDate->date().toString(QStringLiteral("dd-MM-yyyy")));
    connect(txtDate, &QLineEdit::returnPressed, this, [this] {
        if (acceptTypedDate(dtpDate, txtDate)) cmdOK->setFocus();
    });
    connect(cmdOK, &FaceButton::clicked, this, &frmDepriciation::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDepriciation::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lblPost, &QLabel::linkActivated, this, &frmDepriciation::lblPost_Click);
}

void frmDepriciation::cmdOK_Click() {
    runGuarded([this] {
        asOn_ = dtpDate->date();
        rows_ = depreciationChart(CompanyDb, asOn_, dtpCheckDate->date());
        Lvw1->clear();
        double dep = 0, bal = 0;
        for (const DepreciationRow& r : rows_) {
            auto* item = new QTreeWidgetItem(Lvw1, {QString::number(r.accountId), r.account, r.opText(), money::text(r.before), money::text(r.after),
                                                    money::text(r.total), money::text(r.sold), money::text(r.net), numberText(r.rate), money::text(r.depreciation),
                                                    money::text(r.balance)});
            item->setCheckState(0, Qt::Unchecked);
            dep += r.depreciation;
            bal += r.balance;
        }
        txtdepriciation->setText(money::text(dep));
        txtbalance->setText(money::text(bal));
    });
}

void frmDepriciation::lblPost_Click() {
    std::vector<DepreciationRow> ticked;
    for (int i = 0; i < Lvw1->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
        if (Lvw1->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(rows_[static_cast<size_t>(i)]);
    runGuarded([&] {
        const int n = postDepreciation(CompanyDb, depreciationEntries(ticked), asOn_, loggedInUser());
        showMessageBox(QMessageBox::Information, {}, QString::number(n) + kDepreciationPosted);
    });
}

std::vector<QVariantMap> frmDepriciation::printRows() const {
    const QVariantMap header = companyHeader(readCompanyRow(CompanyDb));
    std::vector<QVariantMap> out;
    int serial = 0;
    for (const DepreciationRow& r : rows_) {
        if (r.depreciation <= 0) continue;
        QVariantMap m = header;
        const QStringList cells{r.account, r.opText(), money::text(r.before), money::text(r.after), money::text(r.total), money::text(r.sold), money::text(r.net),
                                numberText(r.rate), money::text(r.depreciation), money::text(r.balance)};
        for (int c = 0; c < cells.size(); ++c) m.insert(QStringLiteral("T%1").arg(c + 1), cells[c]);
        m.insert(QStringLiteral("T16"), QStringLiteral("DEPRICIATION CHART AS ON "));
        m.insert(QStringLiteral("T17"), asOn_.toString(QStringLiteral("dd-MM-yyyy")));
        m.insert(QStringLiteral("N1"), ++serial);
        out.push_back(m);
    }
    return out;
}

void frmDepriciation::cmdPrint_Click() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(QStringLiteral("depriciationchart.rpt")));
    });
}

} // namespace vantrel
