/*
 * Builds and runs the entry screen for charge heads, with a form on the left and a grid of saved
 * heads on the right. The caption of cmdNew is the screen's mode: under "&New" a click only opens
 * the form, under "&Save" it adds a head, and under "&Update" it rewrites the one whose id is in
 * the hidden txtBillSundryID. A double click in the grid loads a head into update mode. Saving and
 * deleting pass on held_, the row as it was loaded, then empty the form and fill the grid again.
 * Closing the window refreshes the screen named by the caller's tag.
 */
#include "accounts/frmBillSundry.h"

#include "accounts/AccountScreens.h"
#include "accounts/BillSundries.h"
#include "accounts/frmAccounts.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// Qt makes radio buttons exclusive among those with the same parent, so the parent given here
// decides the group. The two type buttons and the five amount buttons sit in different boxes, and
// a choice in one leaves the other alone.
QRadioButton* option(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QRadioButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

// The treatment bill's list alone: the OPD bill's tag reloads nothing here.
const QStringList& frmBillSundry::tagTable() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList t = {QStringLiteral("Treatment")};
    return t;
}

frmBillSundry::frmBillSundry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBillSundry"));
    setWindowTitle(QStringLiteral("OTHER CHARGES HEAD"));

    fraInformation = new QGroupBox(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    txtBillSundryName = namedBox(fraInformation, QStringLiteral("txtBillSundryName"));
    txtPrintName = namedBox(fraInformation, QStringLiteral("txtPrintName"));
    cboAccountName = new QComboBox(fraInformation);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    auto* typeBox = new QGroupBox(QStringLiteral("Type of Charges"), fraInformation);
    optAdditive = option(typeBox, "optAdditive", "Plus (+)");
    optSubtractive = option(typeBox, "optSubtractive", "Minus (-)");
    optAdditive->setChecked(true);
    auto* tl = new QHBoxLayout(typeBox);
    tl->addWidget(optAdditive);
    tl->addWidget(optSubtractive);
    auto* fedBox = new QGroupBox(QStringLiteral("Amount of Charges to be fed as"), fraInformation);
    optAbsoluteAmount = option(fedBox, "optAbsoluteAmount", "Absolute Amount");
    optPercentage = option(fedBox, "optPercentage", "Percentage");
    optOnQty = option(fedBox, "optOnQty", "On Qty");
    optOnBags = option(fedBox, "optOnBags", "On Bags");
    optOnWeightNugs = option(fedBox, "optOnWeightNugs", "On Weight / Nugs");
    optAbsoluteAmount->setChecked(true);
    auto* fl = new QGridLayout(fedBox);
    int at = 0;
    for (QRadioButton* b : {optAbsoluteAmount, optPercentage, optOnQty, optOnBags, optOnWeightNugs}) {
        // Two buttons to a row: the third has at = 2 and goes to row 1, column 0, and the fifth
        // has at = 4 and stands alone in row 2.
        fl->addWidget(b, at / 2, at % 2);
        ++at;
    }
    txtPercentage = namedBox(fraInformation, QStringLiteral("txtPercentage"));
    fraApplyOn = new QWidget(fraInformation);
    fraApplyOn->setObjectName(QStringLiteral("fraApplyOn"));
    txtApplyOnPercentage = namedBox(fraApplyOn, QStringLiteral("txtApplyOnPercentage"));
    cboApplyOn = new QComboBox(fraApplyOn);
    cboApplyOn->setObjectName(QStringLiteral("cboApplyOn"));
    fillList(cboApplyOn, applyOnChoices());
    auto* al = new QFormLayout(fraApplyOn);
    al->addRow(QStringLiteral("% of"), txtApplyOnPercentage);
    al->addRow(QStringLiteral("Apply On"), cboApplyOn);
    // Hidden by hand to match the unchecked optPercentage, since the signal that shows and hides
    // this frame is connected further down and fires only on a change.
    fraApplyOn->hide();
    chkRoundOff = new QCheckBox(QStringLiteral("Round off Value of charges"), fraInformation);
    chkRoundOff->setObjectName(QStringLiteral("chkRoundOff"));
    chkGSTApplicable = new QCheckBox(QStringLiteral("GST Applicable"), fraInformation);
    chkGSTApplicable->setObjectName(QStringLiteral("chkGSTApplicable"));
    fraVATSlab = new QWidget(fraInformation);
    fraVATSlab->setObjectName(QStringLiteral("fraVATSlab"));
    cboVatSlabName = new QComboBox(fraVATSlab);
    cboVatSlabName->setObjectName(QStringLiteral("cboVatSlabName"));
    txtHSNCode = namedBox(fraVATSlab, QStringLiteral("txtHSNCode"));
    auto* vl = new QFormLayout(fraVATSlab);
    vl->addRow(QStringLiteral("Tax Slab"), cboVatSlabName);
    vl->addRow(QStringLiteral("HSN / SAC Code"), txtHSNCode);
    // Same starting state as for the percentage frame: GST begins unticked, so its slab and HSN
    // boxes begin hidden.
    fraVATSlab->hide();

    auto* form = new QFormLayout(fraInformation);
    form->addRow(QStringLiteral("Charges Heading"), txtBillSundryName);
    form->addRow(QStringLiteral("Print As"), txtPrintName);
    form->addRow(QStringLiteral("Account Head to Post"), cboAccountName);
    form->addRow(typeBox);
    form->addRow(fedBox);
    form->addRow(QStringLiteral("Calculate @ (Default Value)"), txtPercentage);
    form->addRow(fraApplyOn);
    form->addRow(chkRoundOff);
    form->addRow(chkGSTApplicable);
    form->addRow(fraVATSlab);

    // The frame that is never shown: the key, the caller tag, the costing (always "N.A." here), the
    // inclusive/exclusive list and two boxes nothing reads.
    auto* hiddenFrame = new QWidget(this);
    hiddenFrame->hide();
    txtBillSundryID = namedBox(hiddenFrame, QStringLiteral("txtBillSundryID"));
    txtEntryFocus = namedBox(hiddenFrame, QStringLiteral("txtEntryFocus"));
    cboCosting = pickOnlyList(hiddenFrame, "cboCosting", {QStringLiteral("N.A."), QStringLiteral("Our Cost"), QStringLiteral("Party Cost")});
    cboIE = pickOnlyList(hiddenFrame, "cboIE", {QStringLiteral("Inclusive"), QStringLiteral("Exclusive")});
    namedBox(hiddenFrame, QStringLiteral("txtBillSundryType"));
    namedBox(hiddenFrame, QStringLiteral("txtSymbol"));

    LV1 = new EditGrid(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    // The id must stay in column 0, because LV1_DblClick reads it back from there to find the head
    // to load.
    LV1->AddColumn(QStringLiteral("Id"), 0, 6, 1, QStringLiteral("0.00"));
    LV1->AddColumn(QStringLiteral("Charges Head"), 5000);
    LV1->AddColumn(QStringLiteral("Account"), 4000);
    LV1->AddColumn(QStringLiteral("Type"), 2300, 5);
    LV1->setRedraw(true);
    LV1->setThemeStyle(2);
    LV1->setMinimumWidth(420);

    cmdNew = newScreenButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdDelete = newScreenButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdNew, cmdDelete, cmdClose}) buttons->addWidget(b);

    auto* left = new QVBoxLayout;
    left->addWidget(fraInformation);
    left->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(LV1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("OTHER CHARGES HEAD")));
    outer->addLayout(body, 1);

    // These use toggled and not clicked, so they also fire when code changes the state. Loading a
    // head or running Clean therefore shows or hides the frames with no further call.
    connect(chkGSTApplicable, &QCheckBox::toggled, fraVATSlab, &QWidget::setVisible);
    connect(optPercentage, &QRadioButton::toggled, fraApplyOn, &QWidget::setVisible);
    connect(LV1, &EditGrid::DblClick, this, &frmBillSundry::LV1_DblClick);
    connect(cmdNew, &FaceButton::clicked, this, &frmBillSundry::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmBillSundry::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);

    // The account master has no refresh for this tag: the list is filled again when this window loads.
    masterOnF3(cboAccountName, Screens::nameOf<frmAccounts>(), QStringLiteral("BILLSUNDRY"));
    // Enter moves by what is chosen. From optPercentage it goes to the "% of" box, which is
    // visible just then, while the other four amount buttons go straight to txtPercentage. From
    // the GST tick it goes to the slab list when ticked and otherwise to cmdNew, as a hidden list
    // could not take the focus.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        QWidget* next = nullptr;
        if (target == optAdditive || target == optSubtractive) next = optAbsoluteAmount;
        else if (target == optAbsoluteAmount || target == optOnQty || target == optOnBags || target == optOnWeightNugs) next = txtPercentage;
        else if (target == optPercentage) next = txtApplyOnPercentage;
        else if (target == txtApplyOnPercentage) next = cboApplyOn;
        else if (target == txtPercentage) next = chkRoundOff;
        else if (target == chkRoundOff) next = chkGSTApplicable;
        else if (target == cboVatSlabName) next = txtHSNCode;
        else if (target == chkGSTApplicable) next = chkGSTApplicable->isChecked() ? static_cast<QWidget*>(cboVatSlabName) : cmdNew;
        // Controls without a successor in the chain above report the key as not handled.
        if (!next) return false;
        next->setFocus();
        return true;
    });
    // The strings repeat the object names set above, so the two must be changed together. This
    // order ends at optAdditive, where the chain in the key handler takes over.
    keys->setEnterOrder({QStringLiteral("txtBillSundryName"), QStringLiteral("txtPrintName"), QStringLiteral("cboAccountName"),
                         QStringLiteral("optAdditive")});
    keys->setEscape([this] { close(); });

    // Disabling the group box disables each control in it, which fits the "&New" caption the
    // button starts with.
    fraInformation->setEnabled(false);
    cmdDelete->setEnabled(false);
    cboApplyOn->setCurrentIndex(0);
    cboCosting->setCurrentIndex(0);
    resize(1000, 620);
    thirdOnShow(this);
    LoadAccount();
    TaxSlabLoad();
    Lvwload();
}

// The tag is read only when the window closes, so a caller can set it at any time before that.
void frmBillSundry::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

// Leaves the boxes and the id as they are. An id left from an earlier head does no harm, since
// cmdNew_Click looks at it only under "&Update".
void frmBillSundry::StartNew() {
    cmdNew->setCaption(QStringLiteral("&Save"));
    // Must come before setFocus, because a disabled box cannot take the focus.
    fraInformation->setEnabled(true);
    txtBillSundryName->setFocus();
}

// Drops the held row and the id along with the form's contents, then enters save mode, so nothing
// ties the new head to the one shown before.
void frmBillSundry::startNewEntry() {
    held_ = {};
    txtBillSundryID->clear();
    Clean();
    StartNew();
}

// The start value goes on to fillList. The default is used when the window loads, and
// ListStart::None after a failed save.
void frmBillSundry::LoadAccount(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboAccountName, keyedRows(postingAccounts(CompanyDb)), start);
    });
}

void frmBillSundry::TaxSlabLoad(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboVatSlabName, keyedRows(vatSlabs(CompanyDb)), start);
    });
}

// Replaces the whole list and so can be called again after each change without doubling rows.
// Redrawing is off while the rows go in.
void frmBillSundry::Lvwload() {
    runGuarded(this, [this] {
        LV1->setRedraw(false);
        LV1->Clear();
        for (const BillSundryRow& r : listBillSundries(CompanyDb)) {
            const int row = LV1->AddItem(QString::number(r.id));
            LV1->setCellText(row, 1, r.entry.name);
            LV1->setCellText(row, 2, r.entry.account.name);
            LV1->setCellText(row, 3, r.entry.type);
        }
        LV1->setRedraw(true);
        LV1->Refresh();
        LV1->ColForceFit();
    });
}

// Unticking GST also hides the tax slab frame through its toggled signal. The id box and held_ are
// not touched here; startNewEntry resets them itself.
void frmBillSundry::Clean() {
    txtBillSundryName->clear();
    txtPrintName->clear();
    txtPercentage->clear();
    chkGSTApplicable->setChecked(false);
    chkRoundOff->setChecked(false);
    // Comes last, as it does in LoadBillSundryForEdit, when the boxes already have their final
    // contents.
    shownAsLoaded(this);
}

void frmBillSundry::LV1_DblClick() {
    // A double click with no rows or no current row has no id to read.
    if (LV1->Rows() == 0 || LV1->Row() < 0) return;
    LoadBillSundryForEdit(wholeValue(LV1->CellText(LV1->Row(), 0)));
}

// Reads the held row and the record in one guarded call, then shows the record and turns the
// screen to update mode.
void frmBillSundry::LoadBillSundryForEdit(qint64 id) {
    std::optional<BillSundryRow> r;
    runGuarded(this, [&] {
        held_ = heldRow(CompanyDb, {QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), QStringLiteral("record")}, id);
        r = loadBillSundry(CompanyDb, id);
    });
    if (r) {
        const BillSundryEntry& e = r->entry;
        txtBillSundryID->setText(QString::number(r->id));
        txtBillSundryName->setText(e.name);
        txtPercentage->setText(e.percentage);
        (e.additive ? optAdditive : optSubtractive)->setChecked(true);
        // A saved text that is not among the choices leaves the list where it stands.
        if (cboApplyOn->findText(e.applyOn) >= 0) cboApplyOn->setCurrentText(e.applyOn);
        showPick(cboAccountName, e.account);
        txtApplyOnPercentage->setText(e.applyOnPercentage);
        chkGSTApplicable->setChecked(e.gst);
        if (e.gst) {
            showPick(cboVatSlabName, e.vatSlab);
            txtHSNCode->setText(e.hsnCode);
        }
        txtPrintName->setText(e.printName);
        // The reverse of the symbol choice in cmdNew_Click, and the two must agree: "2" ticks On
        // Bags here and On Bags is saved as "2" there. Ticking one button unticks the rest of its
        // group.
        const struct {
            const char* symbol;
            QRadioButton* button;
        } symbols[] = {{"0", optAbsoluteAmount}, {"%", optPercentage}, {"1", optOnQty}, {"2", optOnBags}, {"3", optOnWeightNugs}};
        for (const auto& s : symbols)
            if (e.symbol == QLatin1String(s.symbol)) s.button->setChecked(true);
    }
    fraInformation->setEnabled(true);
    txtBillSundryName->setFocus();
    cmdNew->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    shownAsLoaded(this);
}

// One button serves three modes, told apart by caption. The comparison includes the ampersand, so
// a caption changed in any setCaption call must be changed here as well.
void frmBillSundry::cmdNew_Click() {
    const QString caption = cmdNew->text();
    if (caption == QLatin1String("&New")) {
        StartNew();
        return;
    }
    BillSundryEntry e;
    e.name = txtBillSundryName->text();
    e.printName = txtPrintName->text();
    e.account = shownPick(cboAccountName);
    e.additive = optAdditive->isChecked();
    // Absolute Amount is the fallback: "0" is stored when none of the other four is ticked.
    e.symbol = optPercentage->isChecked() ? QStringLiteral("%")
               : optOnQty->isChecked()    ? QStringLiteral("1")
               : optOnBags->isChecked()   ? QStringLiteral("2")
               : optOnWeightNugs->isChecked() ? QStringLiteral("3")
                                              : QStringLiteral("0");
    e.percentage = txtPercentage->text();
    e.applyOnPercentage = txtApplyOnPercentage->text();
    e.applyOn = cboApplyOn->currentText();
    e.gst = chkGSTApplicable->isChecked();
    e.vatSlab = shownPick(cboVatSlabName);
    e.hsnCode = txtHSNCode->text();
    e.costing = cboCosting->currentText();
    // With 17 in the id box, "&Update" gives 17 and "&Save" gives 0, and 0 means a new head in
    // everything below.
    const qint64 id = caption == QLatin1String("&Update") ? txtBillSundryID->text().toLongLong() : 0;
    qint64 saved = 0;
    // A new head goes in with an empty HeldRow, a changed one with the row held for its id. On
    // failure the method returns early, keeping the mode and the typed text for another try.
    if (!runGuarded(this, [&] { saved = saveBillSundry(CompanyDb, id > 0 ? heldForBox(id, held_) : HeldRow(), e, &held_); })) {
        // An account or slab changed at another desk: offered again under its name now.
        LoadAccount(ListStart::None);
        TaxSlabLoad(ListStart::None);
        return;
    }
    txtBillSundryID->setText(QString::number(saved));
    // Only a newly added head is announced, under the id the save returned.
    if (id <= 0) masterAddedRow(this, saved, e.name);
    showMessageBox(QMessageBox::Information, QString(),
                   id > 0 ? QStringLiteral("BillSundry has been Updated.") : QStringLiteral("New BillSundry has been Added."));
    Clean();
    fraInformation->setEnabled(false);
    cmdNew->setCaption(QStringLiteral("&New"));
    Lvwload();
}

void frmBillSundry::cmdDelete_Click() {
    // An empty id box converts to 0.
    const qint64 id = txtBillSundryID->text().toLongLong();
    // Checked before the question, so the user is not asked to confirm a deletion that would be
    // refused.
    if (!runGuarded(this, [&] { checkBillSundryDeletable(CompanyDb, id); })) return;
    if (!askYesNo(QStringLiteral("Bill Sundry"), QStringLiteral("Are You Sure To Delete Bill Sundry"))) {
        txtBillSundryName->setFocus();
        return;
    }
    bool deleted = false;
    // Passes the row as loaded and not just its id.
    if (!runGuarded(this, [&] { deleted = deleteBillSundry(CompanyDb, heldForBox(id, held_)); })) return;
    if (!deleted) return;  // gone already: nothing was deleted here
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("BillSundry Deleted"));
    // Back to the starting state: nothing to delete, form disabled, and the next click on cmdNew
    // opens a new head.
    cmdDelete->setEnabled(false);
    cmdNew->setCaption(QStringLiteral("&New"));
    fraInformation->setEnabled(false);
    cmdNew->setFocus();
    Clean();
    Lvwload();
}

void frmBillSundry::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    LV1->ColForceFit();  // the grid has its real width only now
}

void frmBillSundry::closeEvent(QCloseEvent* e) {
    // Done before the base class handles the close, while the tag box still exists.
    refreshCaller(this, txtEntryFocus->text(), tagTable());
    QWidget::closeEvent(e);
}

} // namespace vantrel
