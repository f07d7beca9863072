/*
 * Shows the states of CompanyDb in a searchable, sortable list and edits one of them in a side
 * frame. Each change of the search text reloads the list, and a double click copies the row into
 * the frame with its id and held stamp. The caption of cmdUpdate carries the mode: "&New" inserts,
 * anything else saves over the held row. Saving and deleting go through guarded calls, and only
 * after success is the frame hidden and the list read again, so ids and stamps in the rows come
 * fresh from the database.
 */
#include "accounts/frmStateList.h"

#include "accounts/AccountScreens.h"
#include "accounts/States.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmStateList::frmStateList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStateList"));
    setWindowTitle(QStringLiteral("STATE LIST"));
    lblHeader = headerLabel(this, QStringLiteral("LIST OF STATES"));

    Lvw1 = new QTreeWidget(this);
    Lvw1->setObjectName(QStringLiteral("Lvw1"));
    Lvw1->setRootIsDecorated(false);
    Lvw1->setHeaderLabels({QStringLiteral("StateID"), QStringLiteral("S.N"), QStringLiteral("State Name"), QStringLiteral("State Type"),
                           QStringLiteral("State Code")});
    // The id stays out of sight but must remain column 0, because Lvw1_DblClick reads it from
    // there.
    Lvw1->setColumnHidden(0, true);
    const int widths[] = {0, 1200, 8500, 2000, 2500};
    Lvw1->header()->setStretchLastSection(false);  // the last column keeps its width too
    // The widths are divided by 15 to give pixels, in whole numbers: 1200 becomes 80 and 8500
    // becomes 566. Column 0 is hidden, so the loop starts at 1.
    for (int i = 1; i < 5; ++i) Lvw1->setColumnWidth(i, widths[i] / 15);
    // A first click on a column sorts it ascending, a second one flips it; texts compare as texts.
    for (int i = 0; i < 5; ++i) Lvw1->headerItem()->setData(i, Qt::InitialSortOrderRole, Qt::AscendingOrder);
    Lvw1->setSortingEnabled(true);
    // Column -1 means no sort column, so rows stand in the order listStates returned them until a
    // heading is clicked. Once sorted, S.N follows text order, with "10" before "2".
    Lvw1->sortByColumn(-1, Qt::AscendingOrder);
    SetListViewStripes(Lvw1, 16777215, kListStripeColour);

    txtSearch1 = new QLineEdit(this);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));

    fraState = new QFrame(this);
    fraState->setObjectName(QStringLiteral("fraState"));
    fraState->setFrameShape(QFrame::StyledPanel);
    txtStateName = new QLineEdit(fraState);
    txtStateName->setObjectName(QStringLiteral("txtStateName"));
    cboStateType = pickOnlyList(fraState, "cboStateType", {QStringLiteral("O"), QStringLiteral("W")});
    txtStateCode = new QLineEdit(fraState);
    txtStateCode->setObjectName(QStringLiteral("txtStateCode"));
    txtStateID = new QLineEdit(fraState);
    txtStateID->setObjectName(QStringLiteral("txtStateID"));
    // Never shown; it carries the id of the state in the frame from the double click or the last
    // save to cmdUpdate_Click and cmdDelete_Click.
    txtStateID->hide();
    lblCaption = new QLabel(fraState);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    cmdUpdate = newScreenButton(QStringLiteral("&Update"), fraState);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = newScreenButton(QStringLiteral("De&lete"), fraState);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    auto* Label3 = new QLabel(QStringLiteral("<a href=\"#\">X</a>"), fraState);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* lblState = new QLabel(QStringLiteral("MODIFY STATE NAME : "), fraState);
    lblState->setObjectName(QStringLiteral("lblState"));
    auto* form = new QFormLayout(fraState);
    form->addRow(lblState, Label3);
    form->addRow(QStringLiteral("State Name  : "), txtStateName);
    form->addRow(QStringLiteral("State Type  :"), cboStateType);
    form->addRow(QStringLiteral("State Code  :"), txtStateCode);
    form->addRow(lblCaption);
    form->addRow(cmdUpdate, cmdDelete);
    fraState->hide();

    cmdAdd = newScreenButton(QStringLiteral("&New"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdExcel = newScreenButton(QStringLiteral("&Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdclose = newScreenButton(QStringLiteral("&Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search State Name"), this));
    search->addWidget(txtSearch1, 1);
    for (FaceButton* b : {cmdAdd, cmdExcel, cmdclose}) search->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(search);
    auto* body = new QHBoxLayout;
    body->addWidget(Lvw1, 1);
    body->addWidget(fraState);
    outer->addLayout(body, 1);

    // textChanged also fires for text set by code, which the key handler below relies on: letters
    // typed on the list change this box and so reload the list.
    connect(txtSearch1, &QLineEdit::textChanged, this, &frmStateList::LoadStateName);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, &frmStateList::Lvw1_DblClick);
    connect(cmdAdd, &FaceButton::clicked, this, &frmStateList::cmdAdd_Click);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmStateList::cmdUpdate_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmStateList::cmdDelete_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    connect(Label3, &QLabel::linkActivated, fraState, &QWidget::hide);

    // Keys are handled here only while the list is the target; returning true consumes the key,
    // false lets it go on. Backspace empties the whole search, not just its last letter.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (target != Lvw1) return false;
        if (e->key() == Qt::Key_Backspace) {
            txtSearch1->clear();
            return true;
        }
        // A letter searches; any other typed character is swallowed. Keys without a character (the
        // arrows) still move along the list, and Esc reaches the window's Esc.
        const QString t = e->text();
        // Return and Enter carry a control character, so they end here and are consumed on the
        // list. A digit is printable, passes this line and is then swallowed without changing the
        // search.
        if (t.isEmpty() || !t[0].isPrint()) return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const char16_t c = t[0].unicode();
        if (t.size() == 1 && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) txtSearch1->setText(txtSearch1->text() + t);
        return true;
    });
    // The strings are the object names set above, so renaming a control means changing it here
    // too.
    keys->setEnterOrder({QStringLiteral("txtStateName"), QStringLiteral("cboStateType"), QStringLiteral("txtStateCode"),
                         QStringLiteral("cmdUpdate")});
    keys->setEscape([this] { close(); });

    fieldColours({txtStateName, cboStateType, txtStateCode});
    // With this screen as the context object, the connection ends when the screen is destroyed,
    // although qApp lives on. Focus on any other control leaves the last hint standing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == txtStateName) lblCaption->setText(QStringLiteral("Enter State Name"));
        else if (now == cboStateType) lblCaption->setText(QStringLiteral("O - Out of State   W - Within State"));
        else if (now == txtStateCode) lblCaption->setText(QStringLiteral("Enter State Code"));
    });

    showAllColumns(Lvw1);
    reserveRoomFor(this, {fraState});
    resize(1000, 560);
    move(0, 0);
    LoadStateName();
}

void frmStateList::LoadStateName() {
    std::vector<StateRow> rows;
    // The rows are read before the list is cleared, so a failed read leaves the old rows on
    // screen.
    if (!runGuarded(this, [&] { rows = listStates(CompanyDb, txtSearch1->text()); }, errorBoxWithoutIcon())) return;
    Lvw1->clear();
    int sn = 0;
    for (const StateRow& r : rows) {
        auto* item = new QTreeWidgetItem({QString::number(r.id), QString::number(++sn), r.name,
                                          r.type == QLatin1String("O") ? QStringLiteral("Out Of State") : QStringLiteral("Within State"),
                                          r.code});
        item->setTextAlignment(3, Qt::AlignCenter);
        item->setTextAlignment(4, Qt::AlignCenter);
        // The stamp travels with the row, hidden beside the id, so that a later save or delete can
        // name the row as it was read.
        item->setData(0, Qt::UserRole, r.held.stamp);
        Lvw1->addTopLevelItem(item);
    }
    lblHeader->setText(QStringLiteral("LIST OF STATES (%1)").arg(rows.size()));
}

void frmStateList::Lvw1_DblClick() {
    QTreeWidgetItem* item = Lvw1->currentItem();
    if (!item) return;
    fraState->show();
    txtStateID->setText(item->text(0));
    // Id and stamp are taken from the same item, so held_ describes the state whose values fill
    // the boxes, without another read from the database.
    held_ = HeldRow(item->text(0).toLongLong(), item->data(0, Qt::UserRole));
    txtStateName->setText(item->text(2));
    txtStateCode->setText(item->text(4));
    cboStateType->setCurrentText(item->text(3) == QLatin1String("Out Of State") ? QStringLiteral("O") : QStringLiteral("W"));
    cmdUpdate->setCaption(QStringLiteral("&Update"));
    txtStateName->setFocus();
}

void frmStateList::cmdAdd_Click() {
    fraState->show();
    cmdUpdate->setCaption(QStringLiteral("&New"));
    txtStateName->setFocus();
}

void frmStateList::cmdUpdate_Click() {
    // The comparison includes the ampersand, so the captions set in cmdAdd_Click and Lvw1_DblClick
    // must keep this exact spelling.
    const bool isNew = cmdUpdate->text() == QLatin1String("&New");
    qint64 id = 0;
    if (!runGuarded(this, [&] {
            // A new state goes in with an empty HeldRow, an existing one with the held row matched
            // to the id in the box. held_ is also passed by address for saveState to fill.
            id = saveState(CompanyDb, isNew ? HeldRow() : heldForBox(txtStateID->text().toLongLong(), held_), txtStateName->text(),
                           cboStateType->currentText(),
                           txtStateCode->text(), &held_);
        }))
        return;
    txtStateID->setText(QString::number(id));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("State Update Scuessfully"));
    fraState->hide();
    LoadStateName();
    Lvw1->setFocus();
}

void frmStateList::cmdDelete_Click() {
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete State"))) {
        cmdDelete->setEnabled(false);
        return;
    }
    // An empty id means no state has been opened or saved on this screen yet; without this check
    // the text would convert to id 0.
    if (txtStateID->text().isEmpty()) return;
    if (!runGuarded(this, [&] { deleteState(CompanyDb, heldForBox(txtStateID->text().toLongLong(), held_)); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("State Delete Scuessfully"));
    fraState->hide();
    LoadStateName();
    Lvw1->setFocus();
}

} // namespace vantrel
