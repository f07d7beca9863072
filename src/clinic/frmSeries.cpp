/*
 * Adds, rewrites and deletes series, each with an account, charges and ticks for O.P.D and I.P.D.
 * The buttons carry the state: idle shows "&New", a click turns that button into "&Save", and
 * opening a row from the list disables it and enables Update and Delete instead. Adding and
 * updating both go through save, and on success backToIdle reloads the list and resets the
 * buttons. The state kept in held_ when a series is opened goes along with its update or delete.
 */
#include "clinic/frmSeries.h"

#include "accounts/AccountScreens.h"
#include "accounts/frmAccounts.h"
#include "clinic/Series.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/SharedRoutines.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

// Opens idle: Update and Delete are off until a row is loaded, and both ticks start on.
frmSeries::frmSeries(QWidget* parent) : ClinicMasterScreen(QStringLiteral("frmSeries"), QStringLiteral("Series"), {QStringLiteral("OPD")}, parent) {
    txtSeriesID = hiddenBox(QStringLiteral("txtSeriesID"));
    txtSeriesName = box(QStringLiteral("txtSeriesName"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cmdDoctorAdd = pictureButton(QStringLiteral("cmdDoctorAdd"), ButtonPicture::Add, QStringLiteral("Add"));
    cmdDoctorEdit = pictureButton(QStringLiteral("cmdDoctorEdit"), ButtonPicture::Edit, QStringLiteral("Edit"));
    txtCharges = box(QStringLiteral("txtCharges"));
    chkOPD = new QCheckBox(QStringLiteral("O.P.D"), this);
    chkOPD->setObjectName(QStringLiteral("chkOPD"));
    chkIPD = new QCheckBox(QStringLiteral("I.P.D"), this);
    chkIPD->setObjectName(QStringLiteral("chkIPD"));
    chkOPD->setChecked(true);
    chkIPD->setChecked(true);
    Lvw1 = reportList(QStringLiteral("Lvw1"), {QStringLiteral("ID"), QStringLiteral("Series Name"), QStringLiteral("Account"), QStringLiteral("Charges")},
                      {0, 3000, 2000, 1500});
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&New"));
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    FaceButton1 = button(QStringLiteral("FaceButton1"), QStringLiteral("&Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Series Name"), txtSeriesName);
    auto* account = new QHBoxLayout;
    account->addWidget(cboAccountName, 1);
    account->addWidget(cmdDoctorAdd);
    account->addWidget(cmdDoctorEdit);
    form->addRow(QStringLiteral("Account Name"), account);
    form->addRow(QStringLiteral("Charges"), txtCharges);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(chkOPD);
    ticks->addWidget(chkIPD);
    form->addRow(ticks);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdUpdate, cmdDelete, FaceButton1}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("CREATE NEW SERIES")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(Lvw1, 1);

    connect(cmdAdd, &FaceButton::clicked, this, &frmSeries::cmdAdd_Click);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmSeries::cmdUpdate_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmSeries::cmdDelete_Click);
    connect(FaceButton1, &FaceButton::clicked, this, &QWidget::close);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, &frmSeries::Lvw1_DblClick);
    connect(cmdDoctorAdd, &FaceButton::clicked, this, [] { openAccountMaster(QStringLiteral("Series")); });
    // The first account of the chosen name, opened without a tag.
    connect(cmdDoctorEdit, &FaceButton::clicked, this, [this] { editAccountNamed(this, cboAccountName->currentText()); });
    // Listens under the same "Series" tag that is passed to the account master; a refresh refills
    // the accounts through AccountLoad.
    MasterRefresh::listen(QStringLiteral("Series"), this, [this] { AccountLoad(); }, cboAccountName);
    // Answering true marks the key as dealt with. Enter in the name box is therefore held back
    // when the name check fails, and goes on to the enter order when it passes.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (e->key() == Qt::Key_F3 && target == cboAccountName) {
            openAccountMaster(QStringLiteral("Series"));
            return true;
        }
        if (enter && target == txtSeriesName)
            return !runGuarded(this, [this] { checkMasterName(CompanyDb, seriesShape(), txtSeriesName->text(), true); });
        // The stop after the charges depends on the mode, which a fixed order cannot express:
        // cmdAdd while adding, cmdUpdate once a loaded row has disabled cmdAdd.
        if (enter && target == txtCharges) {
            (cmdAdd->isEnabled() ? cmdAdd : cmdUpdate)->setFocus();
            return true;
        }
        return false;
    });
    keys->setEnterOrder({QStringLiteral("txtSeriesName"), QStringLiteral("cboAccountName"), QStringLiteral("txtCharges")});
    keys->setEscape([this] { close(); });
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    resize(560, 480);
    centreOnShow(this);
    AccountLoad();
    Lvwload();
    // The screen opens with "&New" taking the keyboard.
    cmdAdd->setFocus();
}

// The accounts are read before fillList is called, so after a failed read the box keeps the
// entries it had.
void frmSeries::AccountLoad(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboAccountName, keyedRows(seriesAccounts(CompanyDb)), start);
    });
}

// Lists the series whichever ticks they carry (SeriesUse::All). The read comes before clear(), so
// a failed one leaves the earlier rows on show.
void frmSeries::Lvwload() {
    std::vector<SeriesRow> rows;
    if (!runGuarded(this, [&] { rows = seriesList(CompanyDb, SeriesUse::All); }, errorBoxWithoutIcon())) return;
    Lvw1->clear();
    for (const SeriesRow& r : rows) {
        auto* item = new QTreeWidgetItem({QString::number(r.id), r.name, r.accountName, money::text(r.charges)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        Lvw1->addTopLevelItem(item);
    }
}

// Adds when id is 0 or less, otherwise rewrites that row. An add passes an empty HeldRow; an
// update passes the state held since loading, together with the id. Returns false once a refusal
// has been shown, and the callers then skip backToIdle, so the typed text stays for another try.
bool frmSeries::save(qint64 id) {
    const SeriesEntry e{txtSeriesName->text(), shownPick(cboAccountName), txtCharges->text(), chkOPD->isChecked(), chkIPD->isChecked()};
    qint64 key = 0;
    if (!runGuarded(this, [&] { key = saveSeries(CompanyDb, id > 0 ? heldForBox(id, held_) : HeldRow(), e); }, errorBoxWithoutIcon())) {
        AccountLoad(ListStart::None);  // a pick changed at another desk: offered again under its name now
        return false;
    }
    txtSeriesID->setText(QString::number(key));
    if (id <= 0) masterAddedRow(this, key, e.name);
    showMessageBox(QMessageBox::Information, applicationTitle(),
                   id > 0 ? QStringLiteral("Series has been Updated") : QStringLiteral("New Series has been Added"));
    return true;
}

// Puts the buttons back as they were when the screen opened and empties the name and charges. The
// account pick and the ticks stay for the next entry. The id box stays filled too, but an add goes
// through save(0), which does not read it.
void frmSeries::backToIdle() {
    txtSeriesName->clear();
    txtCharges->clear();
    Lvwload();
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdAdd->setCaption(QStringLiteral("&New"));
    cmdAdd->setFocus();
    shownAsLoaded(this);
}

// One button does two jobs, told apart by its caption: with "&New" the click only opens the entry,
// with "&Save" it stores it. The text compared must match the caption set in backToIdle, ampersand
// included.
void frmSeries::cmdAdd_Click() {
    if (cmdAdd->text() == QLatin1String("&New")) {
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdAdd->setCaption(QStringLiteral("&Save"));
        txtSeriesName->setFocus();
        return;
    }
    if (save(0)) backToIdle();
}

// Skips the "&New" step: the caption is "&Save" at once, so the first click stores the entry.
// held_ and the id are dropped as well, which backToIdle does not do.
void frmSeries::startNewEntry() {
    held_ = {};
    txtSeriesID->clear();
    txtSeriesName->clear();
    txtCharges->clear();
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdAdd->setCaption(QStringLiteral("&Save"));
    txtSeriesName->setFocus();
    shownAsLoaded(this);
}

void frmSeries::cmdUpdate_Click() {
    if (save(txtSeriesID->text().toLongLong())) backToIdle();
}

// Asks only once the check has passed, and deletes only after a Yes. A No also turns Delete off;
// opening a row turns it on again.
void frmSeries::cmdDelete_Click() {
    const qint64 id = txtSeriesID->text().toLongLong();
    if (!runGuarded(this, [&] { checkSeriesDeletable(CompanyDb, id); })) return;
    if (!askYesNo(QStringLiteral("Series"),
                  QStringLiteral("Are you sure to Delete this Series\rSeries Name : ") + txtSeriesName->text() +
                      QStringLiteral("\rCharges : ") + txtCharges->text(),
                  QMessageBox::Information)) {
        cmdDelete->setEnabled(false);
        return;
    }
    if (!runGuarded(this, [&] { deleteSeries(CompanyDb, heldForBox(id, held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Series Delete"));
    backToIdle();
}

void frmSeries::Lvw1_DblClick() {
    if (Lvw1->currentItem()) LoadSeriesForEdit(selectedKey(Lvw1));
}

void frmSeries::LoadSeriesForEdit(qint64 id) {
    runGuarded(this, [&] {
        held_ = heldMasterRow(CompanyDb, seriesShape(), id);
        const std::optional<SeriesRow> s = loadSeries(CompanyDb, id);
        // Leaves the lambda only; the button changes after it still run.
        if (!s) return;
        txtSeriesID->setText(QString::number(s->id));
        txtSeriesName->setText(s->name);
        txtCharges->setText(numberText(s->charges));
        showPick(cboAccountName, {s->accountId, s->accountName});
        // Turns the stored kind back into ticks: "Both" sets both, "OPD" sets O.P.D and clears
        // I.P.D, "IPD" does the reverse. With another kind the ticks stay as they were.
        if (s->kind == QLatin1String("Both") || s->kind == QLatin1String("OPD") || s->kind == QLatin1String("IPD")) {
            chkOPD->setChecked(s->kind != QLatin1String("IPD"));
            chkIPD->setChecked(s->kind != QLatin1String("OPD"));
        }
    });
    // With cmdAdd off, Enter in the charges box goes to Update.
    cmdAdd->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    txtSeriesName->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
