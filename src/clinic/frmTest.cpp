/*
 * Lists the tests held in CompanyDb and adds, changes or deletes one of them. The window is either
 * at rest or adding, told apart by the caption of cmdAdd, or editing a row opened by a
 * double-click, when cmdAdd is disabled. Opening a row fills held_ and txtItemID, and update and
 * delete bring the two together through heldForBox, so both depend on that step. A successful save
 * or delete ends in backToIdle, which reloads the list and makes cmdAdd ready for a new test.
 */
#include "clinic/frmTest.h"

#include "accounts/AccountScreens.h"
#include "clinic/Medicines.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmTest::frmTest(QWidget* parent) : ClinicMasterScreen(QStringLiteral("frmTest"), QStringLiteral("Series"), {}, parent) {
    txtItemID = hiddenBox(QStringLiteral("txtItemID"));
    txtTestName = box(QStringLiteral("txtTestName"));
    txtOrderNo = box(QStringLiteral("txtOrderNo"));
    txtCost = box(QStringLiteral("txtCost"));
    // The ID column has width 0, so each row carries its key without showing it. Lvwload fills the
    // cells by position, so a column moved here must move there too.
    Lvw1 = reportList(QStringLiteral("Lvw1"), {QStringLiteral("ID"), QStringLiteral("Sr. No."), QStringLiteral("Test Name"), QStringLiteral("Cost")},
                      {0, 900, 4300, 1300});
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&New"));
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Test Name"), txtTestName);
    form->addRow(QStringLiteral("Serial Order No."), txtOrderNo);
    form->addRow(QStringLiteral("Cost"), txtCost);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("CREATE NEW TEST")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(Lvw1, 1);

    connect(cmdAdd, &FaceButton::clicked, this, &frmTest::cmdAdd_Click);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmTest::cmdUpdate_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmTest::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, &frmTest::Lvw1_DblClick);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // Qt reports the main Enter key and the one on the number pad as different keys, so both
        // are tested.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter checks the name in either mode: an opened test's own row counts too.
        if (enter && target == txtTestName)
            return !runGuarded(this, [this] { checkMasterName(CompanyDb, testShape(), txtTestName->text(), true); });
        // From the cost, Enter goes to the button that saves in the present mode: cmdAdd while it
        // is enabled, cmdUpdate once a double-click has disabled it.
        if (enter && target == txtCost) {
            (cmdAdd->isEnabled() ? cmdAdd : cmdUpdate)->setFocus();
            return true;
        }
        return false;
    });
    keys->setEnterOrder({QStringLiteral("txtTestName"), QStringLiteral("txtOrderNo"), QStringLiteral("txtCost")});
    keys->setEscape([this] { close(); });
    // Update and Delete work on an opened row, and none is open yet; Lvw1_DblClick enables them.
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    resize(520, 460);
    centreOnShow(this);
    Lvwload();
}

void frmTest::Lvwload() {
    std::vector<TestRow> rows;
    // The rows are read before the list is cleared, so a failed read leaves the earlier list on
    // show.
    if (!runGuarded(this, [&] { rows = testList(CompanyDb); })) return;
    Lvw1->clear();
    for (const TestRow& r : rows) {
        auto* item = new QTreeWidgetItem({QString::number(r.id), numberText(r.orderNo), r.name, money::text(r.cost)});
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        Lvw1->addTopLevelItem(item);
    }
}

// Saves the boxes for both cmdAdd and cmdUpdate. An id above 0 passes on the row held since it was
// opened; 0 passes an empty HeldRow, which stands for a new test. On failure it returns false with
// the boxes as typed, so the caller stays in its mode and the user can correct and try again.
bool frmTest::save(qint64 id, const QString& message) {
    qint64 key = 0;
    if (!runGuarded(this, [&] {
            key = saveTest(CompanyDb, id > 0 ? heldForBox(id, held_) : HeldRow(), txtTestName->text(), txtOrderNo->text(), txtCost->text());
        },
                    errorBoxWithoutIcon()))
        return false;
    txtItemID->setText(QString::number(key));
    showMessageBox(QMessageBox::Information, applicationTitle(), message);
    return true;
}

void frmTest::backToIdle() {
    txtTestName->clear();
    txtCost->clear();
    Lvwload();
    cmdAdd->setEnabled(true);
    cmdAdd->setCaption(QStringLiteral("&New"));
    cmdAdd->setFocus();
}

// One button does two jobs, and its caption is the state. The first click turns "&New" into
// "&Save"; the second finds "&Save" and stores the test. If that fails the caption stays, so the
// next click saves again. The comparison includes the ampersand, so the caption must be spelt the
// same here, in the constructor and in backToIdle.
void frmTest::cmdAdd_Click() {
    if (cmdAdd->text() == QLatin1String("&New")) {
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdAdd->setCaption(QStringLiteral("&Save"));
        txtTestName->setFocus();
        return;
    }
    if (save(0, QStringLiteral("New Item has been Added"))) backToIdle();
}

void frmTest::cmdUpdate_Click() {
    if (!save(txtItemID->text().toLongLong(), QStringLiteral("New Test has been Added"))) return;
    txtOrderNo->clear();
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    backToIdle();
}

void frmTest::cmdDelete_Click() {
    const qint64 id = txtItemID->text().toLongLong();
    // The check comes before the question, so nobody is asked to confirm a deletion that the check
    // refuses.
    if (!runGuarded(this, [&] { checkTestDeletable(CompanyDb, id); })) return;
    if (!askYesNo(QStringLiteral("Series"),
                  QStringLiteral("Are you sure to Delete this Test\rTest Name : ") + txtTestName->text() + QStringLiteral("\rCharges : ") +
                      txtCost->text(),
                  QMessageBox::Information)) {
        cmdDelete->setEnabled(false);
        return;
    }
    // The held row goes to deleteTest, not the bare id. If the deletion fails, the boxes and
    // buttons stay as they were.
    if (!runGuarded(this, [&] { deleteTest(CompanyDb, heldForBox(id, held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Item Delete"));
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    backToIdle();
}

void frmTest::Lvw1_DblClick() {
    if (!Lvw1->currentItem()) return;
    runGuarded(this, [&] {
        // The row is held before the boxes are filled, within the same guard: if this read fails,
        // the boxes keep their earlier contents.
        held_ = heldMasterRow(CompanyDb, testShape(), selectedKey(Lvw1));
        const std::optional<TestRow> t = loadTest(CompanyDb, selectedKey(Lvw1));
        if (!t) return;
        txtItemID->setText(QString::number(t->id));
        txtTestName->setText(t->name);
        txtOrderNo->setText(numberText(t->orderNo));
        txtCost->setText(numberText(t->cost));
    }, errorBoxWithoutIcon());
    // With cmdAdd off, an opened test cannot be stored a second time as a new one; backToIdle
    // turns it on again.
    cmdAdd->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    txtTestName->setFocus();
}

} // namespace vantrel
