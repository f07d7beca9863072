/*
 * Runs a master whose rows are just an id and a name, for wards, beds and medicine companies; each
 * subclass supplies a table shape and a set of texts. A double-click in the grid copies a row into
 * the boxes and its loaded state into held_, which a later update or delete hands back to the
 * database routines. The caption of cmdNew is the mode flag: "&Save" adds, "&Update" rewrites the
 * held row. Whatever loads or resets the boxes must therefore set the caption as well.
 */
#include "clinic/frmNameMasters.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicMaster.h"
#include "clinic/Medicines.h"
#include "clinic/Wards.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

// shape_ is stored as a reference, so the shape passed in must outlive the screen, while the texts
// are copied. loader() comes last because it needs the finished grid.
NameMasterScreen::NameMasterScreen(const QString& name, const MasterShape& shape, const NameMasterTexts& texts, const QStringList& tags)
    : ClinicMasterScreen(name, texts.caption, tags), shape_(shape), texts_(texts) {
    txtID = hiddenBox(QStringLiteral("txt%1ID").arg(texts.kind));
    txtName = box(shape.nameBox);
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    // The medicine company master names its close button cmdClose, the ward and bed masters cmdclose.
    cmdclose = pictureButton(texts.kind == QLatin1String("ItemCompany") ? QStringLiteral("cmdClose") : QStringLiteral("cmdclose"),
                             ButtonPicture::Close, QStringLiteral("Close"));
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinRowHeight(200);
    // The id column has width 0: out of sight, but Grid_DblClick reads the key from it.
    Grid->AddColumn(QStringLiteral("ID"), 0);
    Grid->AddColumn(texts.column, 5700);
    Grid->setRedraw(true);
    Grid->setThemeStyle(7);
    Grid->setMinimumHeight(240);

    // The find box filters nothing: the grid always lists every row.
    auto* txtSearch = box(QStringLiteral("txtSearch"));

    auto* header = new QHBoxLayout;
    header->addWidget(headerLabel(this, texts.header), 1);
    header->addWidget(cmdclose);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(texts.label, this));
    entry->addWidget(txtName, 1);
    entry->addWidget(cmdNew);
    auto* hint = new QLabel(texts.hint, this);
    hint->setObjectName(QStringLiteral("Label4"));
    auto* under = new QHBoxLayout;
    under->addWidget(hint, 1);
    under->addWidget(cmdDelete);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(texts.find, this));
    find->addWidget(txtSearch, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(header);
    outer->addLayout(entry);
    outer->addWidget(Grid, 1);
    outer->addLayout(under);
    outer->addLayout(find);

    connect(cmdNew, &FaceButton::clicked, this, &NameMasterScreen::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &NameMasterScreen::cmdDelete_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    connect(Grid, &EditGrid::DblClick, this, &NameMasterScreen::Grid_DblClick);
    auto* keys = new KeyPreview(this);
    // The order goes by object name, so it uses the same shape.nameBox that named the box above.
    keys->setEnterOrder({shape.nameBox, QStringLiteral("cmdNew")});
    keys->setEscape([this] { close(); });

    cmdDelete->setEnabled(false);
    resize(460, 460);
    centreOnShow(this);
    loader();
}

// The rows are read before the grid is touched, so a failed read leaves the old list on show.
// Redraw is off while the rows go in.
void NameMasterScreen::loader() {
    std::vector<IdName> rows;
    if (!runGuarded(this, [&] { rows = masterList(CompanyDb, shape_); }, errorBoxWithoutIcon())) return;
    Grid->setRedraw(false);
    Grid->Clear();
    for (const IdName& r : rows) {
        const int row = Grid->AddItem(QString::number(r.id));
        Grid->setCellText(row, 1, r.name);
    }
    Grid->setRedraw(true);
    // The grid widens with the longest name (up to the desk), so that every name shows whole.
    fitGridColumns(Grid, std::min(std::max(5700, widestCellTwips(Grid, 1)), 1240 * 15));
    // The width just set is held between 5700 and 1240 * 15 = 18600 twips: a widest cell of 3000
    // gives 5700, 9000 gives 9000 and 25000 gives 18600.
    Grid->ColForceFit();
}

// Adds or rewrites according to the caption, then returns to a blank entry. A refused save returns
// at once with boxes, caption and held row as they were, so the name can be corrected and tried
// again.
void NameMasterScreen::cmdNew_Click() {
    // Read once up front, because the caption is back at "&Save" before the message is chosen.
    const bool newMode = isNewCaption(cmdNew->text());
    qint64 id = 0;
    if (!runGuarded(this, [&] {
            id = saveMasterRow(CompanyDb, shape_, newMode ? HeldRow() : heldForBox(txtID->text().toLongLong(), held_), txtName->text(), {});
        }, errorBoxWithoutIcon()))
        return;
    txtID->setText(QString::number(id));
    if (newMode) masterAddedRow(this, id, txtName->text());
    cmdNew->setCaption(QStringLiteral("&Save"));
    showMessageBox(QMessageBox::Information, applicationTitle(), newMode ? texts_.added : texts_.kind + QStringLiteral(" has been Updated"));
    loader();
    txtName->clear();
    cmdDelete->setEnabled(false);
    txtName->setFocus();
    shownAsLoaded(this);
}

// Drops held_ and the id along with the name, so nothing of an earlier row stays behind.
// shownAsLoaded goes last, when the boxes are in their final state.
void NameMasterScreen::startNewEntry() {
    held_ = {};
    txtID->clear();
    txtName->clear();
    cmdNew->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtName->setFocus();
    shownAsLoaded(this);
}

// The check runs before the question, so the user is not asked to confirm a delete that it would
// refuse. The delete has its own guard, since it can still fail after a Yes.
void NameMasterScreen::cmdDelete_Click() {
    const qint64 id = txtID->text().toLongLong();
    if (!runGuarded(this, [&] { checkMasterDeletable(CompanyDb, shape_, id); })) return;
    if (!askYesNo(QString(), texts_.question)) {
        txtName->setFocus();
        return;
    }
    if (!runGuarded(this, [&] { deleteMasterRow(CompanyDb, shape_, heldForBox(id, held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), texts_.deleted);
    cmdNew->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    loader();
    shownAsLoaded(this);
}

void NameMasterScreen::Grid_DblClick() {
    if (Grid->ItemCount() == 0 || Grid->Row() < 0) return;
    LoadForEdit(Grid->CellText(Grid->Row(), 0).toLongLong());
}

void NameMasterScreen::LoadForEdit(qint64 key) {
    runGuarded(this, [&] {
        held_ = heldMasterRow(CompanyDb, shape_, key);
        // The filter is the shape's key column set equal to the number, so key 12 asks for the row
        // whose key column = 12.
        for (const IdName& r : masterList(CompanyDb, shape_, QStringLiteral("%1 = %2").arg(shape_.key).arg(key))) {
            txtID->setText(QString::number(r.id));
            txtName->setText(r.name);
        }
    });
    cmdDelete->setEnabled(true);
    cmdNew->setCaption(QStringLiteral("&Update"));
    // The company master opens its row in place: the focus stays where the double-click left it.
    if (texts_.kind != QLatin1String("ItemCompany")) txtName->setFocus();
    shownAsLoaded(this);
}

// The texts fill NameMasterTexts by position, from kind to find, so two swapped strings would
// still compile. The first is more than a label: "Ward" names the id box txtWardID and begins the
// message "Ward has been Updated".
frmWard::frmWard(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmWard"), wardShape(),
                       {QStringLiteral("Ward"), QStringLiteral("Ward Master"), QStringLiteral("Ward Master"), QStringLiteral("Ward"),
                        QStringLiteral("New Ward has been Added"), QStringLiteral("Are You Sure To Delete Ward"), QStringLiteral("Ward Delete"),
                        QStringLiteral("Ward Name"), QStringLiteral("Double Click on any ward to Update or delete"), QStringLiteral("Find Ward")},
                       {QStringLiteral("PatientReg")}) {
    setParent(parent);
}

frmBed::frmBed(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmBed"), bedShape(),
                       {QStringLiteral("Bed"), QStringLiteral("Bed Master"), QStringLiteral("Bed Master"), QStringLiteral("Bed"),
                        QStringLiteral("New Bed has been Added"), QStringLiteral("Are You Sure To Delete Bed"), QStringLiteral("Bed Delete"),
                        QStringLiteral("Bed Name"), QStringLiteral("Double Click on any Bed to Update or delete"), QStringLiteral("Find Bed")},
                       {QStringLiteral("PatientReg")}) {
    setParent(parent);
}

// The base compares the kind with "ItemCompany" to name the close button and to leave the focus
// alone when a row is opened, so changing the string here changes both.
frmItemCompany::frmItemCompany(QWidget* parent)
    : NameMasterScreen(QStringLiteral("frmItemCompany"), itemCompanyShape(),
                       {QStringLiteral("ItemCompany"), QStringLiteral("Medicine Company"), QStringLiteral("MEDICINE COMPANY"),
                        QStringLiteral("ItemCompany"), QStringLiteral("New ItemCompany has been Added"),
                        QStringLiteral("Are You Sure To Delete ItemCompany"), QStringLiteral("ItemCompany Delete"), QStringLiteral("Item Company"),
                        QStringLiteral("Double Click on any medcine company to Update or delete"), QStringLiteral("Find Company")},
                       {QStringLiteral("Items")}) {
    setParent(parent);
}

} // namespace vantrel
