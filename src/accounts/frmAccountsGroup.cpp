/*
 * Runs the account group window: a grid of the groups above, or rather beside, an entry frame
 * through which a group is added, changed or deleted in CompanyDb. A double click on a row loads
 * the group into the frame and sets held_, which an update or delete hands back with the id in
 * txtAccountsGroupID. The caption of cmdAdd tells its handler what to do: "&Add" opens the frame,
 * "&Save" adds and "&Update" rewrites. A primary group has no parent, so its parent list is held
 * at the first entry by an event filter. After each change the grid is read again.
 */
#include "accounts/frmAccountsGroup.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountScreens.h"
#include "common/CentredScreen.h"
#include "common/ColumnWidths.h"
#include "common/SharedRoutinesWidgets.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QComboBox>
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

// A locked list takes the focus and Enter but no other key, click or wheel: its choice stays.
class ListLock : public QObject {
public:
    using QObject::QObject;
    // Set only through lockUnderGroup_, which also moves the list to its first entry when it
    // locks.
    bool locked = false;

protected:
    // Returning true swallows the event before the list sees it, and false lets it through. The
    // list stays enabled, since a disabled one could not take the focus and would drop out of the
    // Enter walk.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!locked) return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // True, and so swallowed, for each key that is not named here. A letter or the Down
            // arrow, which would change the choice, is stopped; Enter, Tab, Escape and the
            // function keys pass on to the window's own key handling.
            return key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab &&
                   key != Qt::Key_Escape && !(key >= Qt::Key_F1 && key <= Qt::Key_F35);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The wheel has to be stopped along with the clicks, because it changes a combo box's
            // choice without opening the list.
            return true;
        default:
            return false;
        }
    }
};

} // namespace

frmAccountsGroup::frmAccountsGroup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAccountsGroup"));
    setWindowTitle(QStringLiteral("ACCOUNT GROUP"));

    fraInformation = new QGroupBox(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    txtAccountsGroupName = new QLineEdit(fraInformation);
    txtAccountsGroupName->setObjectName(QStringLiteral("txtAccountsGroupName"));
    chkPrimaryGroup = new QCheckBox(QStringLiteral("This is a Primary Group"), fraInformation);
    chkPrimaryGroup->setObjectName(QStringLiteral("chkPrimaryGroup"));
    cboUnderGroup = new QComboBox(fraInformation);
    cboUnderGroup->setObjectName(QStringLiteral("cboUnderGroup"));
    OpAnnexure = new QRadioButton(QStringLiteral("Annexure"), fraInformation);
    OpAnnexure->setObjectName(QStringLiteral("OpAnnexure"));
    OpDetailed = new QRadioButton(QStringLiteral("Detailed"), fraInformation);
    OpDetailed->setObjectName(QStringLiteral("OpDetailed"));
    // The two options share a parent, so Qt keeps them exclusive: checking one unchecks the other.
    // That is why the save reads OpAnnexure alone.
    OpDetailed->setChecked(true);
    auto* g = new QGridLayout(fraInformation);
    g->addWidget(new QLabel(QStringLiteral("Group Name"), fraInformation), 0, 0);
    g->addWidget(txtAccountsGroupName, 0, 1, 1, 2);
    g->addWidget(chkPrimaryGroup, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Under Group"), fraInformation), 2, 0);
    g->addWidget(cboUnderGroup, 2, 1, 1, 2);
    g->addWidget(OpAnnexure, 3, 1);
    g->addWidget(OpDetailed, 3, 2);

    // Hidden state of the loaded group: its id, its tag as stored, which goes back unchanged with
    // a save, and the tag of the opener.
    txtAccountsGroupID = new QLineEdit(this);
    txtAccountsGroupID->setObjectName(QStringLiteral("txtAccountsGroupID"));
    txtTag = new QLineEdit(this);
    txtTag->setObjectName(QStringLiteral("txtTag"));
    txtEntryFocus = new QLineEdit(this);
    txtEntryFocus->setObjectName(QStringLiteral("txtEntryFocus"));
    for (QLineEdit* b : {txtAccountsGroupID, txtTag, txtEntryFocus}) b->hide();

    L1 = new EditGrid(this);
    L1->setObjectName(QStringLiteral("L1"));
    // Width 0 keeps the id out of sight, yet it has to stay in column 0, where L1_DblClick reads
    // it back.
    L1->AddColumn(QStringLiteral("AccountsGroupID"), 0);
    L1->AddColumn(QStringLiteral("Group"), 5000);
    L1->AddColumn(QStringLiteral("Primary"), 1700, 5, 3);
    L1->AddColumn(QStringLiteral("Under Group"), 4200);
    fitGridColumns(L1, shownColumnsWidth(L1) * 15);  // the grid as wide as its columns
    L1->setRedraw(true);
    L1->setThemeStyle(2);
    L1->setMinimumHeight(260);

    cmdAdd = newScreenButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = newScreenButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdDelete, cmdclose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("ACCOUNT GROUP")));
    outer->addWidget(fraInformation);
    outer->addLayout(buttons);
    outer->addWidget(L1, 1);

    // A primary group's parent box is locked at "N.A.": Enter still walks through it.
    auto* lock = new ListLock(cboUnderGroup);
    cboUnderGroup->installEventFilter(lock);
    // Locking relies on UnderGroupLOad having put "N.A." at index 0. Unlocking only frees the list
    // and leaves the choice where it is. L1_DblClick uses the same function, so it is kept as a
    // member.
    lockUnderGroup_ = [this, lock](bool on) {
        lock->locked = on;
        if (on) cboUnderGroup->setCurrentIndex(0);
    };
    // `clicked` fires for the desk's own click but not for setChecked(), so L1_DblClick has to set
    // the lock itself after ticking the box.
    connect(chkPrimaryGroup, &QCheckBox::clicked, this, [this](bool on) {
        lockUnderGroup_(on);
        // Once the group is no longer primary the parents are read again, so that the list offers
        // the groups as they are now.
        if (!on) UnderGroupLOad();
    });
    connect(L1, &EditGrid::DblClick, this, &frmAccountsGroup::L1_DblClick);
    connect(cmdAdd, &FaceButton::clicked, this, &frmAccountsGroup::cmdAdd_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmAccountsGroup::cmdDelete_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);

    // Either presentation option goes on to the add button.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // OpAnnexure is not in the Enter order below, so its Enter is handled here. OpDetailed is
        // in the order, with cmdAdd right after it.
        if (target != OpAnnexure || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)) return false;
        cmdAdd->setFocus();
        return true;
    });
    keys->setEnterOrder({QStringLiteral("txtAccountsGroupName"), QStringLiteral("chkPrimaryGroup"), QStringLiteral("cboUnderGroup"),
                         QStringLiteral("OpDetailed"), QStringLiteral("cmdAdd")});
    keys->setEscape([this] { close(); });

    // The frame opens with a click on Add, a double click in the grid or startNewEntry. Delete
    // waits for a group loaded from the grid.
    fraInformation->setEnabled(false);
    cmdDelete->setEnabled(false);
    resize(720, 520);
    centreOnShow(this);
    // Fills the list after the lock and its filter are in place, with "N.A." as the first entry.
    UnderGroupLOad();
    loaderGroup();
}

void frmAccountsGroup::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

// Rebuilds the whole grid from the database. Drawing is off while the rows go in, so the grid is
// not repainted for each cell.
void frmAccountsGroup::loaderGroup() {
    runGuarded(this, [this] {
        L1->setRedraw(false);
        L1->Clear();
        for (const GroupRow& r : listGroups(CompanyDb)) {
            // The new row starts with the id as its column 0, and AddItem returns the row index
            // that the other cells need.
            const int row = L1->AddItem(QString::number(r.groupId));
            L1->setCellText(row, 1, r.name);
            L1->setCellChecked(row, 2, r.primary);
            L1->setCellText(row, 3, r.underGroup);
        }
        L1->setRedraw(true);
        L1->Refresh();
        L1->ColForceFit();
    });
}

void frmAccountsGroup::UnderGroupLOad(ListStart start) {
    runGuarded(this, [this, start] {
        // The "no parent" entry comes before the groups, because the lock and L1_DblClick both
        // select it by index 0.
        std::vector<ListRow> rows{{kNoParent}};
        for (ListRow& r : keyedRows(groupChoices(CompanyDb))) rows.push_back(std::move(r));
        fillList(cboUnderGroup, rows, start);
    });
}

void frmAccountsGroup::L1_DblClick() {
    // Nothing is loaded from an empty grid or when no row is current.
    if (L1->Rows() == 0 || L1->Row() < 0) return;
    const qint64 id = L1->CellText(L1->Row(), 0).toLongLong();
    runGuarded(this, [&] {
        // The held row is read before the values for the boxes, so it is never newer than what the
        // desk sees.
        held_ = heldRow(CompanyDb, {QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), QStringLiteral("group")}, id);
        const std::optional<GroupRow> g = loadGroup(CompanyDb, id);
        // The grid may still list a group deleted since it was filled. The boxes and the caption
        // then stay as they were.
        if (!g) return;
        txtAccountsGroupID->setText(QString::number(g->groupId));
        txtAccountsGroupName->setText(g->name);
        txtTag->setText(g->tag);
        chkPrimaryGroup->setChecked(g->primary);
        // Follows setChecked because that call does not emit `clicked`. It also comes before the
        // parent is shown, since locking moves the list to index 0.
        lockUnderGroup_(g->primary);
        // A parent id of 0 means no parent. Otherwise the parent is shown by id and name, which
        // shownPick reads back at the save.
        if (g->underGroupId == 0) cboUnderGroup->setCurrentIndex(0);  // "N.A."
        else showPick(cboUnderGroup, {g->underGroupId, g->underGroup});
        (g->annexure ? OpAnnexure : OpDetailed)->setChecked(true);
        fraInformation->setEnabled(true);
        // From here the button rewrites the loaded group instead of adding one, until a save or a
        // delete sets the caption back.
        cmdAdd->setCaption(QStringLiteral("&Update"));
        cmdDelete->setEnabled(true);
        txtAccountsGroupName->setFocus();
    });
    shownAsLoaded(this);
}

// Forgets the loaded group's held row and id, then sets "&Save" directly, so that the next click
// adds a group without the "&Add" step.
void frmAccountsGroup::startNewEntry() {
    held_ = {};
    txtAccountsGroupID->clear();
    txtAccountsGroupName->clear();
    cmdAdd->setCaption(QStringLiteral("&Save"));
    fraInformation->setEnabled(true);
    txtAccountsGroupName->setFocus();
    shownAsLoaded(this);
}

void frmAccountsGroup::cmdAdd_Click() {
    // Read once at the start, because the same value picks the branch, the database call and the
    // message text.
    const QString caption = cmdAdd->text();
    if (caption == QLatin1String("&Add")) {
        cmdAdd->setCaption(QStringLiteral("&Save"));
        fraInformation->setEnabled(true);
        txtAccountsGroupName->setFocus();
        return;
    }
    // The entry is taken before the guarded call. The parent goes as a pick and not as bare text.
    const GroupEntry e{txtAccountsGroupName->text(), chkPrimaryGroup->isChecked(), shownPick(cboUnderGroup), OpAnnexure->isChecked(),
                       txtTag->text()};
    const bool ok = runGuarded(this, [&] {
        if (caption == QLatin1String("&Update")) {
            // The returned row replaces held_, so it matches the group as just saved. If the
            // update throws, held_ stays as loaded.
            held_ = updateGroup(CompanyDb, heldForBox(txtAccountsGroupID->text().toLongLong(), held_), e);
        } else {
            const qint64 added = addGroup(CompanyDb, e);
            txtAccountsGroupID->setText(QString::number(added));
            masterAddedRow(this, added, e.name);
            // Fetched after the insert, because the row has no id to be held by until addGroup
            // returns one.
            held_ = heldRow(CompanyDb, {QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), QStringLiteral("group")}, added);
        }
    });
    // Returns with the caption, the name and the open frame untouched, so the same save can be
    // tried again.
    if (!ok) {
        UnderGroupLOad(ListStart::None);  // a parent changed at another desk: offered again under its name now
        return;
    }
    showMessageBox(QMessageBox::Information, applicationTitle(),
                   caption == QLatin1String("&Update") ? QStringLiteral("AccountsGroup has been Updated")
                                                       : QStringLiteral("New AccountsGroup has been Added"));
    txtAccountsGroupName->clear();
    cmdAdd->setCaption(QStringLiteral("&Add"));
    fraInformation->setEnabled(false);
    cmdAdd->setFocus();
    // The grid does not follow the database by itself; reading it again shows the new or changed
    // group.
    loaderGroup();
    shownAsLoaded(this);
}

void frmAccountsGroup::cmdDelete_Click() {
    const std::optional<QString> word = inputBox(QStringLiteral("Enter Password : ") + groupDeleteWord(), QString());
    // The comparison is exact, letter case included. No answer, an empty one or "0" ends the
    // delete silently, as does a wrong word, before anything is read from the database.
    if (!word || word->isEmpty() || *word == QLatin1String("0") || *word != groupDeleteWord()) return;
    const qint64 id = txtAccountsGroupID->text().toLongLong();
    // The delete's failures show the error box without an icon, under the program's title.
    const ErrorBoxStyle failed = errorBoxWithoutIcon();
    // A group gone meanwhile: there is nothing to delete and nothing to say.
    bool there = false;
    if (!runGuarded(this, [&] { there = loadGroup(CompanyDb, id).has_value(); }, failed) || !there) return;
    // Asks whether the group may be deleted before the question is put, so a refusal comes without
    // a needless confirmation.
    if (!runGuarded(this, [&] { checkGroupDeletable(CompanyDb, id); }, failed)) return;
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete AccountGroup"))) {
        // After a No the button stays off until a group is loaded again by a double click, which
        // is what enables it.
        cmdDelete->setEnabled(false);
        return;
    }
    bool deleted = false;
    // Stops without a message when deleteGroup returns false; an error it throws has been shown by
    // the guard. In both cases the name and the caption stay.
    if (!runGuarded(this, [&] { deleted = deleteGroup(CompanyDb, heldForBox(id, held_)); }, failed) || !deleted) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Group Deleted"));
    txtAccountsGroupName->clear();
    cmdDelete->setEnabled(false);
    // The caption was "&Update" for the loaded group; left so, the next click would try to rewrite
    // the group just deleted.
    cmdAdd->setCaption(QStringLiteral("&Add"));
    cmdAdd->setFocus();
    loaderGroup();
    shownAsLoaded(this);
}

} // namespace vantrel
