#include "clinic/frmNameMasters.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicMaster.h"
#include "clinic/Medicines.h"
#include "clinic/Wards.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

NameMasterScreen::NameMasterScreen(const QString& name, const MasterShape& shape, const NameMasterTexts& texts, const QStringList& tags)
    : ClinicMasterScreen(name, texts.caption, tags), shape_(shape), texts_(texts) {
    txtID = hiddenBox(QStringLiteral("txt%1ID").arg(texts.kind));
    txtName = box(shape.nameBox);
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdclose = button(QStringLiteral("cmdclose"), QStringLiteral("&Close"));
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinRowHeight(200);
    Grid->AddColumn(QStringLiteral("ID"), 0);
    Grid->AddColumn(texts.column, 5700);
    Grid->setRedraw(true);
    Grid->setThemeStyle(7);
    Grid->setMinimumHeight(240);

    auto* form = new QFormLayout;
    form->addRow(texts.kind == QLatin1String("ItemCompany") ? QStringLiteral("Company Name") : texts.kind + QStringLiteral(" Name"), txtName);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdNew, cmdDelete, cmdclose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, texts.header));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(Grid, 1);
    if (texts.kind != QLatin1String("ItemCompany")) {
        auto* hint = new QLabel(QStringLiteral("Double Click on any %1 to Update or delete").arg(texts.kind == QLatin1String("Ward") ? QStringLiteral("ward") : texts.kind), this);
        hint->setObjectName(QStringLiteral("Label4"));
        outer->addWidget(hint);
    }

    connect(cmdNew, &FaceButton::clicked, this, &NameMasterScreen::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &NameMasterScreen::cmdDelete_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    connect(Grid, &EditGrid::DblClick, this, &NameMasterScreen::Grid_DblClick);
    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({shape.nameBox, QStringLiteral("cmdNew")});
    keys->setEscape([this] { close(); });

    cmdDelete->setEnabled(false);
    resize(460, 460);
    loader();
}

void NameMasterScreen::loader() {
    std::vector<IdName> rows;
    if (!runGuarded(this, [&] { rows = masterList(CompanyDb, shape_); })) return;
    Grid->setRedraw(false);
    Grid->Clear();
    for (const IdName& r : rows) {
        const int row = Grid->AddItem(QString::number(r.id));
        Grid->setCellText(row, 1, r.name);
    }
    Grid->setRedraw(true);
    // The grid widens with the longest name (up to the desk), so that every name shows whole.
    fitGridColumns(Grid, std::min(std::max(5700, widestCellTwips(Grid, 1)), 1240 * 15));
    Grid->ColForceFit();
}

void NameMasterScreen::cmdNew_Click() {
    const bool newMode = isNewCaption(cmdNew->text());
    qint64 id = 0;
    if (!runGuarded(this, [&] {
            id = saveMasterRow(CompanyDb, shape_, newMode ? 0 : txtID->text().toLongLong(), txtName->text(), {});
        }))
        return;
    txtID->setText(QString::number(id));
    cmdNew->setCaption(QStringLiteral("&Save"));
    showMessageBox(QMessageBox::Information, applicationTitle(), texts_.added);
    loader();
    txtName->clear();
    cmdDelete->setEnabled(false);
    txtName->setFocus();
}

void NameMasterScreen::cmdDelete_Click() {
    const qint64 id = txtID->text().toLongLong();
    if (!runGuarded(this, [&] { checkMasterDeletable(CompanyDb, shape_, id); })) return;
    if (!askYesNo(QString(), texts_.question)) {
        txtName->setFocus();
        return;
    }
    if (!runGuarded(this, [&] { deleteMasterRow(CompanyDb, shape_, id); })) return;
    showMessageBox(QMessageBox::Information, QString(), texts_.deleted);
    cmdNew->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    loader();
}

void NameMasterScreen::Grid_DblClick() {
    if (Grid->ItemCount() == 0 || Grid->Row() < 0) return;
    LoadForEdit(Grid->CellText(Grid->Row(), 0).toLongLong());
}

void NameMasterScreen::LoadForEdit(qint64 key) {
    runGuarded(this, [&] {
        for (const IdName& r : masterList(CompanyDb, shape_, QStringLiteral("%1 = %2").arg(shape_.key).arg(key))) {
            txtID->setText(QString::number(r.id));
            txtName->setText(r.name);
        }
    });
    cmdDelete->setEnabled(true);
    cmdNew->setCaption(QStringLiteral("&Update"));
    txtName->setFocus();
}

frmWard::frmWard(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmWard"), wardShape(),
                       {QStringLiteral("Ward"), QStringLiteral("Ward Master"), QStringLiteral("Ward Master"), QStringLiteral("Ward"),
                        QStringLiteral("New Ward has been Added"), QStringLiteral("Are You Sure To Delete Ward"), QStringLiteral("Ward Delete")},
                       {QStringLiteral("PatientReg")}) {
    setParent(parent);
}

frmBed::frmBed(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmBed"), bedShape(),
                       {QStringLiteral("Bed"), QStringLiteral("Bed Master"), QStringLiteral("Bed Master"), QStringLiteral("Bed"),
                        QStringLiteral("New Bed has been Added"), QStringLiteral("Are You Sure To Delete Bed"), QStringLiteral("Bed Delete")},
                       {QStringLiteral("PatientReg")}) {
    setParent(parent);
}

frmItemCompany::frmItemCompany(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmItemCompany"), itemCompanyShape(),
                       {QStringLiteral("ItemCompany"), QStringLiteral("Medicine Company"), QStringLiteral("MEDICINE COMPANY"),
                        QStringLiteral("ItemCompany"), QStringLiteral("New ItemCompany has been Added"),
                        QStringLiteral("Are You Sure To Delete ItemCompany"), QStringLiteral("ItemCompany Delete")},
                       {QStringLiteral("Items")}) {
    setParent(parent);
}

} // namespace vantrel
