/*
 * Lists the positions that match the search box and edits the name and rights of one of them. A
 * double click in the list loads a position into the boxes, and ticked() turns the boxes back into
 * rights per area when Add or Update saves. The name and rights frames start disabled; the first
 * press of Add or a load opens them, and a save closes them again. The hidden number box and held_
 * carry the position in hand from a load or save to the next update or delete.
 */
#include "users/frmPosition.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/Positions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// One line of the rights grid. The caption is display text only and may differ from the area it
// stands for: the Purchase area is shown as "Patient Entry".
struct RightsRow {
    // Key under which the row's boxes are filed and its rights are saved and loaded.
    QString area;
    const char* caption;
    // Middle part of the check box object names: "AV" with the right "Add" gives chkAVAdd.
    const char* prefix;
};
// Screen order, top to bottom.
const RightsRow kRows[] = {
    {RightArea::Sales, "O.P.D Entry", "Sales"},
    {RightArea::Purchase, "Patient Entry", "Purchase"},
    {RightArea::User, "User", "User"},
    {RightArea::AccountVouchers, "Payment / Receipts", "AV"},
    {RightArea::Customer, "Patient Admission", "Customer"},
    {RightArea::Items, "Routine Treatment", "Items"},
    {RightArea::Discharge, "Discharge Entry", "Doctor"},
};
// Column order of the grid and index order within each area's array. ticked() and LV1_DblClick
// read the boxes by position, so a change of order here must be made in both as well, or ticks
// would land on the wrong right.
const char* const kRights[] = {"Add", "Modify", "Delete", "View", "Print"};
} // namespace

frmPosition::frmPosition(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPosition"));
    setWindowTitle(QStringLiteral("USER POSITION"));

    auto* header = new QLabel(QStringLiteral("USER POSITION ENTRY FORM"), this);
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    header->setFont(hf);
    header->setAlignment(Qt::AlignCenter);

    fraPositionInformation = new QGroupBox(QStringLiteral("Position Information"), this);
    fraPositionInformation->setObjectName(QStringLiteral("fraPositionInformation"));
    txtPositionName = new QLineEdit(fraPositionInformation);
    txtPositionName->setObjectName(QStringLiteral("txtPositionName"));
    auto* infoLayout = new QHBoxLayout(fraPositionInformation);
    infoLayout->addWidget(new QLabel(QStringLiteral("Position Name"), fraPositionInformation));
    infoLayout->addWidget(txtPositionName, 1);

    // The number of the position in hand is never shown.
    txtPositionID = new QLineEdit(this);
    txtPositionID->setObjectName(QStringLiteral("txtPositionID"));
    txtPositionID->hide();

    fraRights = new QGroupBox(QStringLiteral("User Rights"), this);
    fraRights->setObjectName(QStringLiteral("fraRights"));
    auto* grid = new QGridLayout(fraRights);
    for (int c = 0; c < 5; ++c) {
        auto* l = new QLabel(QString::fromLatin1(kRights[c]), fraRights);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, c + 1);
    }
    // Grid row 0 holds the column headings, so areas start at 1. After the seven areas r is 8, the
    // row that chkAccountReports takes.
    int r = 1;
    for (const RightsRow& row : kRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), fraRights), r, 0);
        std::array<QCheckBox*, 5> set{};
        for (int c = 0; c < 5; ++c) {
            auto* box = new QCheckBox(fraRights);
            box->setObjectName(QStringLiteral("chk") + QLatin1String(row.prefix) + QLatin1String(kRights[c]));
            // The box has no text of its own; this gives assistive tools a name such as "User
            // Delete".
            box->setAccessibleName(QString::fromUtf8(row.caption) + QLatin1Char(' ') + QLatin1String(kRights[c]));
            grid->addWidget(box, r, c + 1, Qt::AlignCenter);
            set[static_cast<size_t>(c)] = box;
        }
        // The hash holds plain pointers; fraRights is the parent of the boxes and deletes them.
        boxes.insert(row.area, set);
        ++r;
    }
    // The reports area has a single right, so it stands outside kRows and boxes and is handled
    // separately in ticked() and LV1_DblClick.
    chkAccountReports = new QCheckBox(QStringLiteral("Display Reports"), fraRights);
    chkAccountReports->setObjectName(QStringLiteral("chkAccountReports"));
    grid->addWidget(chkAccountReports, r, 0, 1, 6);

    auto* fraSearch = new QGroupBox(QStringLiteral("Search"), this);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto* searchLayout = new QHBoxLayout(fraSearch);
    searchLayout->addWidget(new QLabel(QStringLiteral("Position Name"), fraSearch));
    searchLayout->addWidget(txtSearch, 1);

    Lv1 = new QTreeWidget(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1->setRootIsDecorated(false);
    Lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Position Name")});
    // Hidden but needed: LV1_DblClick reads the position's number from column 0.
    Lv1->setColumnHidden(0, true);
    Lv1->setMinimumWidth(220);

    cmdAdd = newScreenButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdUpdate = newScreenButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = newScreenButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* left = new QVBoxLayout;
    left->addWidget(fraPositionInformation);
    left->addWidget(fraRights);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) buttons->addWidget(b);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(fraSearch);
    right->addWidget(Lv1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(body, 1);

    // The list is queried again on each change of the search text, not on a button press.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmPosition::Lv1Load);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmPosition::LV1_DblClick);
    connect(cmdAdd, &FaceButton::clicked, this, &frmPosition::cmdAdd_Click);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmPosition::cmdUpdate_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmPosition::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);

    auto* keys = new KeyPreview(this);
    // Must come after the grid loop: it takes the name of the first Sales box, chkSalesAdd, and
    // without that entry operator[] would yield a null pointer.
    keys->setEnterOrder({QStringLiteral("txtPositionName"), boxes[RightArea::Sales][0]->objectName()},
                        Qt::OtherFocusReason);
    keys->setEscape([this] { close(); });

    // Nothing can be typed or ticked until Add is pressed or a position is loaded.
    setFramesEnabled(false);
    move(0, 0);
    Lv1Load();
}

// Disabling a group box disables its children, so these two calls cover the name, every tick and
// the reports box.
void frmPosition::setFramesEnabled(bool on) {
    fraPositionInformation->setEnabled(on);
    fraRights->setEnabled(on);
}

// Builds the rights to save from the boxes. An area with no ticks is still put in, with all five
// flags false, so the result has eight entries: the seven grid areas and the reports.
QHash<QString, AreaRights> frmPosition::ticked() const {
    QHash<QString, AreaRights> out;
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        const auto& b = it.value();
        out.insert(it.key(), AreaRights{b[0]->isChecked(), b[1]->isChecked(), b[2]->isChecked(), b[3]->isChecked(),
                                        b[4]->isChecked()});
    }
    AreaRights reports;
    // Only the view flag carries the reports tick, and LV1_DblClick reads it back from the same
    // flag.
    reports.view = chkAccountReports->isChecked();
    out.insert(RightArea::AccountReports, reports);
    return out;
}

// Rebuilds the list from the database, which also drops the current item. The tree owns the items
// added to it.
void frmPosition::Lv1Load() {
    runGuarded([&] {
        Lv1->clear();
        for (const PositionListItem& p : listPositions(CompanyDb, txtSearch->text()))
            Lv1->addTopLevelItem(new QTreeWidgetItem({QString::number(p.positionId), p.name}));
    });
}

void frmPosition::LV1_DblClick() {
    QTreeWidgetItem* item = Lv1->currentItem();
    if (!item) return;
    runGuarded([&] {
        PositionRights p;
        // When the position can't be loaded, the boxes, the number and held_ stay as they were.
        if (!loadPosition(CompanyDb, item->text(0).toLongLong(), p)) return;
        txtPositionID->setText(QString::number(p.positionId));
        // Number and held_ are set together, because update and delete pass both to heldForBox.
        held_ = p.held;
        txtPositionName->setText(p.name);
        // Areas the position has no row for keep the ticks they show.
        for (auto it = p.areas.cbegin(); it != p.areas.cend(); ++it) {
            const AreaRights& r = it.value();
            // Tested first, since this key has no entry in boxes. An area that has neither is
            // skipped.
            if (it.key() == RightArea::AccountReports) {
                chkAccountReports->setChecked(r.view);
            } else if (boxes.contains(it.key())) {
                const auto& b = boxes[it.key()];
                // Same order as kRights, so flags[2] goes to the Delete box.
                const bool flags[] = {r.add, r.modify, r.del, r.view, r.print};
                for (int i = 0; i < 5; ++i) b[static_cast<size_t>(i)]->setChecked(flags[i]);
            }
        }
        setFramesEnabled(true);
        // With a loaded position in hand, saving goes through Update; cmdUpdate_Click turns Add
        // back on.
        cmdAdd->setEnabled(false);
        cmdUpdate->setEnabled(true);
    });
}

void frmPosition::setMode(Mode mode) {
    mode_ = mode;
    cmdAdd->setCaption(mode == Mode::View ? QStringLiteral("&Add") : QStringLiteral("&Save"));
}

// Works in two presses. In View mode it only opens the frames and turns the button into Save; in
// Add mode it checks the name and stores the position.
void frmPosition::cmdAdd_Click() {
    if (mode_ == Mode::View) {
        setMode(Mode::Add);
        setFramesEnabled(true);
        txtPositionName->setFocus();
        return;
    }
    // An empty name stops the save but leaves the mode at Add, so the next press tries again.
    if (txtPositionName->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Enter Position Name"));
        txtPositionName->setFocus();
        return;
    }
    runGuarded([&] {
        // If this throws, the steps below are skipped: the button still says Save and the entered
        // name and ticks remain.
        const qint64 id = addPosition(CompanyDb, loggedInUser(), txtPositionName->text(), ticked(), &held_);
        txtPositionID->setText(QString::number(id));
        setMode(Mode::View);
        setFramesEnabled(false);
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New Position has been Added"));
        txtPositionName->clear();
        Lv1Load();
    });
}

void frmPosition::cmdUpdate_Click() {
    if (txtPositionName->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Enter Position Name"));
        txtPositionName->setFocus();
        return;
    }
    runGuarded([&] {
        // Under the number last saved or loaded here (0 in a fresh screen), by the name in the box.
        updatePosition(CompanyDb, loggedInUser(), heldForBox(txtPositionID->text().toLongLong(), held_), txtPositionName->text(), ticked(),
                       &held_);
        // Reached only when the update didn't throw; otherwise the frames stay open with the
        // entries in place.
        setMode(Mode::View);
        setFramesEnabled(false);
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New Position has been Added"));
        txtPositionName->clear();
        cmdAdd->setEnabled(true);
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        Lv1Load();
    });
}

// Asks first, naming the position from the name box. A refusal changes nothing but the Delete
// button, which is turned off.
void frmPosition::cmdDelete_Click() {
    const bool yes = askYesNo(QString(),
                              QStringLiteral("Position Name : ") + txtPositionName->text() + QStringLiteral("\r\n")
                                  + QStringLiteral("Are you sure you want to Delete this Position?"),
                              QMessageBox::Critical);
    if (!yes) {
        cmdDelete->setEnabled(false);
        return;
    }
    runGuarded([&] {
        // A name that no row answers to deletes nothing, and nothing is reported deleted.
        if (deletePosition(CompanyDb, loggedInUser(), heldForBox(txtPositionID->text().toLongLong(), held_), txtPositionName->text()) > 0)
            showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Position Delete"));
        // Runs whether or not a row was deleted; only the message above depends on the count.
        txtPositionName->clear();
        Lv1Load();
        setMode(Mode::View);
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
    });
}

} // namespace vantrel
