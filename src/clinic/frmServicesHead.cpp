/*
 * Keeps the priced services, each with a name, an account and charges. A double-click in Lv1 loads
 * one into the boxes and its state into held_, and cmdSave then rewrites it instead of adding. The
 * button's caption decides which: "&Save" adds, "&Update" rewrites. After a save or delete,
 * CleanBox brings back "&Save" and Lvwload reads the list again, so the two belong together when
 * stored rows change.
 */
#include "clinic/frmServicesHead.h"

#include "accounts/AccountScreens.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/SharedRoutines.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SystemColours.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmServicesHead::frmServicesHead(QWidget* parent)
    : ClinicMasterScreen(QStringLiteral("frmServicesHead"), QStringLiteral("SERVICES"),
                         {QStringLiteral("PatientEntry"), QStringLiteral("Treatment"), QStringLiteral("PatientReg"), QStringLiteral("OPDBilling")},
                         parent) {
    txtServiceID = hiddenBox(QStringLiteral("txtServiceID"));
    hiddenBox(QStringLiteral("txtAccountID"));
    txtServiceName = box(QStringLiteral("txtServiceName"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    txtCharges = box(QStringLiteral("txtCharges"));
    // Columns 0 and 2 have no width: the id is there for the double-click, and the account is
    // filled in but not shown. Charges remain column 3, which Lvwload counts on when it aligns
    // them.
    Lv1 = reportList(QStringLiteral("Lv1"), {QStringLiteral("ID"), QStringLiteral("Series Name"), QStringLiteral("Account"), QStringLiteral("Charges")},
                     {0, 4200, 0, 2000});
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdSave->setBackColor(qColorToOle(QColor(0, 128, 0)));
    cmdDelete->setBackColor(qColorToOle(QColor(192, 0, 0)));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Service Name"), txtServiceName);
    form->addRow(QStringLiteral("Account Name"), cboAccountName);
    form->addRow(QStringLiteral("Charges"), txtCharges);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("CREATE NEW SERVICES")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(Lv1, 1);

    connect(cmdSave, &FaceButton::clicked, this, &frmServicesHead::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmServicesHead::cmdDelete_Click);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmServicesHead::Lv1_DblClick);
    // The "Service" tag is also the one F3 passes to the account master below.
    MasterRefresh::listen(QStringLiteral("Service"), this, [this] { AccountLoad(); }, cboAccountName);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() == Qt::Key_F3 && target == cboAccountName) {
            openAccountMaster(QStringLiteral("Service"));
            return true;
        }
        // Enter in the name box checks the name before the focus moves on. The caption tells the
        // check whether the service is new or being rewritten, and a failed check answers true,
        // which holds the key back.
        if (target == txtServiceName && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
            return !runGuarded(this, [this] {
                checkMasterName(CompanyDb, serviceHeadShape(), txtServiceName->text(), isNewCaption(cmdSave->text()));
            });
        return false;
    });
    keys->setEnterOrder({QStringLiteral("txtServiceName"), QStringLiteral("cboAccountName"), QStringLiteral("txtCharges"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });
    cmdDelete->setEnabled(false);
    resize(520, 460);
    centreOnShow(this);
    AccountLoad();
    Lvwload();
}

void frmServicesHead::AccountLoad(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboAccountName, keyedRows(seriesAccounts(CompanyDb)), start);
    });
}

// The rows go into a local vector first, so an error leaves the old list standing. The list shows
// the price through money::text, while the edit box gets it through numberText.
void frmServicesHead::Lvwload() {
    std::vector<ServiceHeadRow> rows;
    if (!runGuarded(this, [&] { rows = serviceHeadList(CompanyDb); }, errorBoxWithoutIcon())) return;
    Lv1->clear();
    for (const ServiceHeadRow& r : rows) {
        auto* item = new QTreeWidgetItem({QString::number(r.id), r.name, r.accountName, money::text(r.price)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        Lv1->addTopLevelItem(item);
    }
}

// Returns to adding: the caption and the Delete button change with the boxes. The account pick,
// the id and held_ are left alone, so startNewEntry, which must forget the row, clears the last
// two itself. The list is not reread here.
void frmServicesHead::CleanBox() {
    txtServiceName->clear();
    txtCharges->clear();
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtServiceName->setFocus();
    shownAsLoaded(this);
}

// When adding, an id left over in the box is ignored and an empty HeldRow goes down; when
// updating, the id box and held_ together stand for the row. A refusal refills the accounts and
// leaves the name and charges as typed.
void frmServicesHead::cmdSave_Click() {
    const bool newMode = isNewCaption(cmdSave->text());
    qint64 id = 0;
    if (!runGuarded(this, [&] {
            id = saveServiceHead(CompanyDb, newMode ? HeldRow() : heldForBox(txtServiceID->text().toLongLong(), held_), txtServiceName->text(),
                                 shownPick(cboAccountName), txtCharges->text());
        }, errorBoxWithoutIcon())) {
        AccountLoad(ListStart::None);  // a pick changed at another desk: offered again under its name now
        return;
    }
    txtServiceID->setText(QString::number(id));
    if (newMode) masterAddedRow(this, id, txtServiceName->text());
    showMessageBox(QMessageBox::Information, QString(),
                   newMode ? QStringLiteral("New Service has been Added") : QStringLiteral("Service has been Updated"));
    // Must come after masterAddedRow, which takes the name that this clears.
    CleanBox();
    Lvwload();
}

// No list reload is needed, as nothing stored has changed.
void frmServicesHead::startNewEntry() {
    held_ = {};
    txtServiceID->clear();
    CleanBox();
}

// Three gates stand before the reset: the check, the user's Yes and the guarded delete. Stopping
// at one of them leaves the boxes, caption and list unchanged.
void frmServicesHead::cmdDelete_Click() {
    const qint64 id = txtServiceID->text().toLongLong();
    if (!runGuarded(this, [&] { checkServiceHeadDeletable(CompanyDb, id); })) return;
    if (!askYesNo(QStringLiteral("Series"),
                  QStringLiteral("Are you sure to Delete this Series\rSeries Name : ") + txtServiceName->text() +
                      QStringLiteral("\rCharges : ") + txtCharges->text(),
                  QMessageBox::Information))
        return;
    if (!runGuarded(this, [&] { deleteServiceHead(CompanyDb, heldForBox(id, held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Series Delete"));
    CleanBox();
    Lvwload();
}

void frmServicesHead::Lv1_DblClick() {
    if (Lv1->currentItem()) LoadServiceHeadForEdit(selectedKey(Lv1));
}

// held_ is taken first, so that a later save or delete can present the row as it was at opening.
// The account goes to showPick as id and name together. The switch to "&Update" follows after the
// guard.
void frmServicesHead::LoadServiceHeadForEdit(qint64 id) {
    runGuarded(this, [&] {
        held_ = heldMasterRow(CompanyDb, serviceHeadShape(), id);
        const std::optional<ServiceHeadRow> s = loadServiceHead(CompanyDb, id);
        if (!s) return;
        txtServiceID->setText(QString::number(s->id));
        txtServiceName->setText(s->name);
        txtCharges->setText(numberText(s->price));
        showPick(cboAccountName, {s->accountId, s->accountName});
    });
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    txtServiceName->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
