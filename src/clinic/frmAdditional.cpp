/*
 * Lets the user set how many additional fields a master type has and what each is called. Choosing
 * a type loads its definition into kept_ and the boxes, the chosen count decides which caption
 * rows are visible, and Apply writes kept_ back with the count and captions from the screen. The
 * two combo boxes drive each other through their change signals, so the order of loading and
 * showing matters.
 */
#include "clinic/frmAdditional.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

frmAdditional::frmAdditional(QWidget* parent)
    : ClinicMasterScreen(QStringLiteral("frmAdditional"), QStringLiteral("ADDITIONAL FIELDS"), {}, parent) {
    cboMasterType = new QComboBox(this);
    cboMasterType->setObjectName(QStringLiteral("cboMasterType"));
    fillList(cboMasterType, additionalMasterTypes());
    cboNoOfFields = new QComboBox(this);
    cboNoOfFields->setObjectName(QStringLiteral("cboNoOfFields"));
    QStringList counts;
    // The entries start at 0 and include the maximum, so an entry's index equals its count;
    // LoadAllTxt selects by index and relies on this.
    for (int i = 0; i <= kMaxAdditionalFields; ++i) counts << QString::number(i);
    fillList(cboNoOfFields, counts);
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Apply"));
    cmdclose = pictureButton(QStringLiteral("cmdclose"), ButtonPicture::Close, QStringLiteral("Close"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Master Type"), cboMasterType);
    form->addRow(QStringLiteral("No. of Fields"), cboNoOfFields);
    QStringList order;
    for (int i = 0; i < kMaxAdditionalFields; ++i) {
        // Object names and captions count from 1 while the arrays count from 0, so lblF1 and
        // txtOT1 sit at index 0.
        lblF[size_t(i)] = namedLabel(this, QStringLiteral("lblF%1").arg(i + 1), QStringLiteral("Field %1").arg(i + 1));
        txtOT[size_t(i)] = box(QStringLiteral("txtOT%1").arg(i + 1));
        limitLength(txtOT[size_t(i)], 50);
        form->addRow(lblF[size_t(i)], txtOT[size_t(i)]);
        order << txtOT[size_t(i)]->objectName();
    }
    auto* top = new QHBoxLayout;
    top->addWidget(headerLabel(this, QStringLiteral("ADDITIONAL FIELDS")), 1);
    top->addWidget(cmdUpdate);
    top->addWidget(cmdclose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(form);
    outer->addStretch(1);

    // The definition is loaded first because it sets the count that LoadOption then reads.
    connect(cboMasterType, &QComboBox::currentIndexChanged, this, [this] {
        CheckAlready();
        LoadOption();
    });
    connect(cboNoOfFields, &QComboBox::currentIndexChanged, this, &frmAdditional::LoadOption);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmAdditional::cmdUpdate_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // Returning true keeps the key from being handled further; false leaves it to the Enter order
    // and Escape set below.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        for (int i = 0; i < kMaxAdditionalFields; ++i) {
            if (target != txtOT[size_t(i)]) continue;
            // With a count of 2, Enter in txtOT2 finds txtOT3 hidden and goes to the Apply button.
            // isVisibleTo gives the box's own state even while the form itself is not shown.
            const bool next = i + 1 < kMaxAdditionalFields && txtOT[size_t(i + 1)]->isVisibleTo(this);
            (next ? static_cast<QWidget*>(txtOT[size_t(i + 1)]) : cmdUpdate)->setFocus();
            return true;
        }
        if (target == cboNoOfFields) {
            LoadOption();
            // With no fields there is no visible caption box to go to, so the focus stays on the
            // count.
            if (cboNoOfFields->currentText() != QLatin1String("0")) txtOT[0]->setFocus();
            return true;
        }
        return false;
    });
    keys->setEnterOrder({QStringLiteral("cboMasterType"), QStringLiteral("cboNoOfFields")});
    keys->setEscape([this] { close(); });
    QList<QWidget*> rows;
    for (int i = 0; i < kMaxAdditionalFields; ++i) rows << lblF[size_t(i)] << txtOT[size_t(i)];
    reserveRoomFor(this, rows);
    move(0, 0);
    // Setting an index that is already current sends no signal, so LoadOption is called directly
    // to hide the rows before the first type is loaded.
    cboNoOfFields->setCurrentIndex(0);
    LoadOption();
    LoadAllTxt();
}

// Only visibility changes here: a hidden box keeps its caption, which returns if the count is
// raised again. Blank text converts to 0 and hides every row.
void frmAdditional::LoadOption() {
    const int k = cboNoOfFields->currentText().toInt();
    for (int i = 0; i < kMaxAdditionalFields; ++i) {
        lblF[size_t(i)]->setVisible(i < k);
        txtOT[size_t(i)]->setVisible(i < k);
    }
}

// The formulas and numeric flags follow the master type too: Apply never writes one type's formulas
// into another type's row.
void frmAdditional::CheckAlready() { LoadAllTxt(); }

void frmAdditional::LoadAllTxt() {
    runGuarded(
        this,
        [this] {
        kept_ = loadAdditionalFields(CompanyDb, cboMasterType->currentText());
        // When this changes the index, its signal runs LoadOption, so the rows follow the stored
        // count.
        cboNoOfFields->setCurrentIndex(kept_.count);
        for (int i = 0; i < kMaxAdditionalFields; ++i) txtOT[size_t(i)]->setText(kept_.captions[size_t(i)]);
        },
        errorBoxWithoutIcon());
}

void frmAdditional::cmdUpdate_Click() {
    // Starting from kept_ carries the formulas and numeric flags through unchanged. Captions are
    // taken from hidden boxes too, so lowering the count from 4 to 2 still saves captions 3 and 4.
    AdditionalDefinition d = kept_;
    d.count = cboNoOfFields->currentText().toInt();
    for (int i = 0; i < kMaxAdditionalFields; ++i) d.captions[size_t(i)] = txtOT[size_t(i)]->text();
    if (!runGuarded(this, [&] { saveAdditionalFields(CompanyDb, cboMasterType->currentText(), d); }, errorBoxWithoutIcon())) return;
    showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Additional Fields Updated"));
}

} // namespace vantrel
