/*
 * Builds a fixed-size window of repair buttons and runs the chosen repair against the open
 * company's database. The connected repairs go through runRepair(), which guards the call and
 * shows the closing message if the repair ran and had something to report. Buttons are placed by
 * coordinates, not by a layout, so keyboard order and focus are set explicitly.
 */
#include "company/frmRemoveNull.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/RepairActions.h"
#include "ui/FaceButton.h"

#include <QLabel>
#include <QVBoxLayout>
#include <functional>

namespace vantrel {

namespace {

// Coordinates come in units of which fifteen make one pixel, and integer division drops the
// remainder. A left of 120 gives 8 pixels, a width of 1695 gives 113, and the shared height of 615
// gives 41.
FaceButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width) {
    auto* b = newScreenButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left / 15, top / 15, width / 15, 615 / 15);
    return b;
}

// Runs a repair at once; a failure leaves the database as it was.
void runRepair(const std::function<void(Database&)>& repair, const QString& done, QMessageBox::Icon icon,
               const std::function<bool()>& didSomething = {}) {
    const bool ran = runGuarded([&] {
        repair(CompanyDb);
    });
    // didSomething is asked after the repair has run, so it can read a result the repair left
    // behind. When it is not supplied, a repair that ran is always reported.
    if (!ran || (didSomething && !didSomething())) return;
    showMessageBox(icon, QString(), done);
}

} // namespace

frmRemoveNull::frmRemoveNull(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRemoveNull"));
    setWindowTitle(QStringLiteral("Remove Null"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The buttons at left 6960 and 10680 lie past the right edge: out of view, reached by Tab alone.
    // The window cannot be widened by hand.
    setFixedSize(5925 / 15, 5580 / 15);

    auto* cmdRemoveNull = button(this, QStringLiteral("cmdRemoveNull"), QStringLiteral("Remove Null"), 120, 240, 1695);
    // 6960 / 15 places this button at pixel 464, while the window is 395 pixels wide.
    auto* Command23 = button(this, QStringLiteral("Command23"), QStringLiteral("Update Groups"), 6960, 240, 1695);
    auto* Command25 = button(this, QStringLiteral("Command25"), QStringLiteral("Delete Zero Account"), 10680, 960, 2055);
    auto* Command27 = button(this, QStringLiteral("Command27"), QStringLiteral("Update State"), 10680, 4560, 2055);
    auto* Command29 = button(this, QStringLiteral("Command29"), QStringLiteral("Update All Items"), 10680, 5280, 2055);
    auto* cmdUpdateBatch = button(this, QStringLiteral("cmdUpdateBatch"), QStringLiteral("Update Batch"), 10680, 6000, 2055);
    auto* Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("Update Old Patuent ID"), 120, 1200, 1695);
    auto* Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("Import OLD Patient Recod"), 120, 2520, 1695);
    QWidget* order[] = {cmdRemoveNull, Command23, Command25, Command27, Command29, cmdUpdateBatch, Command1, Command2};
    // Links neighbours in pairs, seven links for eight buttons. The literal 8 must be kept equal
    // to the length of order when a button is added or removed.
    for (int i = 0; i + 1 < 8; ++i) setTabOrder(order[i], order[i + 1]);
    // Strong focus lets a button take focus by Tab as well as by click, which the out-of-view
    // buttons depend on.
    for (QWidget* b : order) b->setFocusPolicy(Qt::StrongFocus);
    (void)cmdUpdateBatch;

    connect(Command23, &FaceButton::clicked, this, [this] {
        runRepair(repairUpdateGroups, QStringLiteral("All Entries Update Scucessfuly"),
                  QMessageBox::NoIcon);
    });
    connect(Command25, &FaceButton::clicked, this, [this] {
        // Without an account 0 nothing is deleted, and nothing is reported.
        int removed = 0;
        // Both lambdas refer to the local count, which works because runRepair() finishes before
        // this handler returns. The first stores the number removed and the second then decides
        // whether to report it.
        runRepair([&removed](Database& db) { removed = repairDeleteZeroAccount(db); },
                  QStringLiteral("Zero Account Deleted Sucessfully"), QMessageBox::Information, [&removed] { return removed > 0; });
    });
    connect(Command27, &FaceButton::clicked, this, [this] {
        runRepair(repairUpdateStates, QStringLiteral("State Updated Sucessfully"),
                  QMessageBox::Information);
    });
    connect(Command29, &FaceButton::clicked, this, [this] {
        runRepair(repairUpdateItems, QStringLiteral("All Items Update Sucessfully"),
                  QMessageBox::Information);
    });
    connect(Command1, &FaceButton::clicked, this, [this] {
        runRepair(repairOldPatientIds,
                  QStringLiteral("OLD Patient ID Update Sucessfully"), QMessageBox::NoIcon);
    });
    // Asks for the access word and ends whatever the answer: nothing is imported.
    connect(Command2, &FaceButton::clicked, this, [this] { passwordBox(QStringLiteral("Enter Password")); });
    cmdRemoveNull->setFocus();
}

} // namespace vantrel
