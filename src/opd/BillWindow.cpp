/*
 * Builds the entry boxes, lists and totals strip of a bill window and runs the editing of its
 * lines and charges. The rows of the two lists are the bill itself: addLine and addCharge turn the
 * boxes into rows, lines() and charges() read the cells back, and the take-back methods move a row
 * into the boxes again. Whatever changes a row calls showTotals afterwards, which recomputes the
 * strip from the rows. The Enter key drives entry from box to box through enter(). Two pieces of
 * state outlive a keystroke: netTyped_, for a net typed over, and sundry_, the bill sundry taken
 * for the charge.
 */
#include "opd/BillWindow.h"

#include "accounts/AccountScreens.h"
#include "accounts/BillSundries.h"
#include "books/MasterChecks.h"
#include "clinic/ClinicScreens.h"
#include "clinic/ServiceHeads.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/SharedRoutinesWidgets.h"
#include "opd/BillPaging.h"
#include "opd/ConsultationPanels.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace vantrel {

namespace {

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& heads, const QList<int>& hidden) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setRootIsDecorated(false);
    // Rows striped from the top: white, then pale.
    SetListViewStripes(l, 0xFFFFFF, 0xF3F3ED);
    l->setHeaderLabels(heads);
    // Hidden columns still hold their text, which is how ids and accounts travel with a row
    // without being shown.
    for (int c : hidden) l->setColumnHidden(c, true);
    return l;
}

QLabel* total(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("background: rgb(224,224,224); color: rgb(192,0,0); font-weight: bold;"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

// An editable combo passes its typing to an inner line edit, so a key event may name either widget
// as its target.
bool is(QObject* target, QComboBox* box) { return target == box || target == box->lineEdit(); }

// The figure a box holds, read as every typed amount is; a refused one is shown and gets the focus,
// and nothing is returned.
std::optional<double> typedFigure(QWidget* window, const QLineEdit* box, const QString& field, Figure figure = Figure::Money) {
    double v = 0;
    if (!runGuarded(window, [&] { v = typedAmount(box->text(), field, box->objectName(), figure); })) return std::nullopt;
    return v;
}

} // namespace

QLineEdit* billBox(QWidget* parent, const char* name, const QString& tip) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) e->setToolTip(tip);
    return e;
}

QComboBox* billCombo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    // Enter in an editable combo would otherwise add the typed text to the list as a new entry
    // with no id behind it.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);  // what is typed stays as typed
    return c;
}

FaceButton* billButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new FaceButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

FaceButton* billPictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& spoken) {
    FaceButton* b = newPictureButton(picture, spoken, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Fills only the line's entry boxes. The editor's constructor connects to the discount and net
// boxes and to both lists, so all of those must be set in the struct before it is built.
void makeBillLineBoxes(QWidget* parent, BillLineBoxes& b) {
    b.item = billCombo(parent, "cboItemName");
    b.description = billBox(parent, "txtDescriptions");
    b.qty = billBox(parent, "txtQty");
    b.price = billBox(parent, "txtPrice");
    b.basic = billBox(parent, "txtBasicAmount");
    b.discountRate = billBox(parent, "txtDiscountRate");
    b.discountAmt = billBox(parent, "txtDiscountAmt");
    b.net = billBox(parent, "txtSubTotal");
}

void makeBillChargeBoxes(QWidget* parent, BillLineBoxes& b) {
    b.sundry = billCombo(parent, "cboBillSundryName");
    b.sundryType = billBox(parent, "txtBillSundryType");
    // Read-only is also the switch addCharge looks at: while it is set the sign comes from the
    // sundry, and a window that turns it off has the sign taken from the box.
    b.sundryType->setReadOnly(true);
    b.amount = billBox(parent, "txtAmount");
}

void addBillLineRow(QGridLayout* grid, QWidget* parent, const BillLineBoxes& b, const QString& descriptionCaption) {
    const QStringList caps{QStringLiteral("Treatment Name"), descriptionCaption,         QStringLiteral("Qty"),
                           QStringLiteral("Rate"),           QStringLiteral("Basic Amt."), QStringLiteral("Dis. %"),
                           QStringLiteral("Dis. Amt."),      QStringLiteral("Net Amt")};
    // Captions and boxes pair by position, so a box moved here needs its caption moved with it.
    const QList<QWidget*> boxes{b.item, b.description, b.qty, b.price, b.basic, b.discountRate, b.discountAmt, b.net};
    for (int i = 0; i < boxes.size(); ++i) {
        grid->addWidget(new QLabel(caps.at(i), parent), 0, i);
        grid->addWidget(boxes.at(i), 1, i);
    }
}

// The column order is relied on by number in showLine, lines() and takeLineBack; a column added or
// moved must be changed in all of them. Columns 0, 9 and 10 (service head id, income account id
// and name) are hidden.
QTreeWidget* billLinesList(QWidget* parent) {
    QTreeWidget* l = list(parent, "Lv1",
                          {QStringLiteral("ItemID"), QStringLiteral("Item Name"), QStringLiteral("Descriptions"), QStringLiteral("Qty"),
                           QStringLiteral("Price"), QStringLiteral("Basic Amt"), QStringLiteral("Dis. %"), QStringLiteral("Dis. Amt."),
                           QStringLiteral("Net Amt."), QStringLiteral("ServiceAccountID"), QStringLiteral("ServiceAccountName")},
                          {0, 9, 10});
    for (int c = 3; c <= 8; ++c) l->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    l->setAccessibleName(QStringLiteral("Bill Lines"));
    return l;
}

// The same holds for the charges: showCharge, charges() and takeChargeBack use these column
// numbers, with the sundry id and the account in the hidden columns 0, 4 and 5. Only the heading
// of the account id differs between callers.
QTreeWidget* billChargesList(QWidget* parent, const QString& accountIdHead) {
    QTreeWidget* l = list(parent, "Lv2",
                          {QStringLiteral("ID"), QStringLiteral("Charges"), QStringLiteral("+/-"), QStringLiteral("Amount"), accountIdHead,
                           QStringLiteral("Name")},
                          {0, 4, 5});
    l->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    l->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    l->setAccessibleName(QStringLiteral("Charges"));
    return l;
}

void addBillTotals(QGridLayout* grid, QWidget* parent, BillLineBoxes& b) {
    b.qtyTotal = total(parent, "lblNug");
    b.basicTotal = total(parent, "lblBasic");
    b.discountTotal = total(parent, "lblDiscount");
    b.netTotal = total(parent, "lblTotalAmount");
    b.chargesTotal = total(parent, "lblCharges");
    b.billTotal = total(parent, "lblBillAmt");
    const QStringList caps{QStringLiteral("Qty"),     QStringLiteral("Basic Amt"), QStringLiteral("Discount Amt"),
                           QStringLiteral("Net Amt"), QStringLiteral("Charges"),   QStringLiteral("Bill Amt")};
    const QList<QLabel*> labels{b.qtyTotal, b.basicTotal, b.discountTotal, b.netTotal, b.chargesTotal, b.billTotal};
    for (int i = 0; i < labels.size(); ++i) {
        grid->addWidget(new QLabel(caps.at(i), parent), 0, i);
        grid->addWidget(labels.at(i), 1, i);
    }
}

void connectBillPaging(QWidget* window, const BillPagingButtons& b, const QString& kind, const std::function<qint64()>& current,
                       const std::function<void(qint64)>& open) {
    // Captured by value because the clicks come long after this function has returned; the lambda
    // keeps its own copies of kind, current and open.
    const auto go = [=](BillPage page) {
        qint64 from = 0;
        if (page == BillPage::Next || page == BillPage::Previous) {
            from = current();
            // A bill with no number yet is treated as standing just past the last one. If the
            // highest VchNo is 12 it pages from 13: Previous opens 12 and Next finds nothing.
            if (from <= 0) from = nextBillVchNo(CompanyDb, kind);
        }
        // At either end, or when the kind has no bills, open is not called and the window stays on
        // the bill it shows.
        if (const auto id = pageBill(CompanyDb, kind, page, from)) open(*id);
    };
    QObject::connect(b.first, &FaceButton::clicked, window, [go] { go(BillPage::First); });
    QObject::connect(b.previous, &FaceButton::clicked, window, [go] { go(BillPage::Previous); });
    QObject::connect(b.next, &FaceButton::clicked, window, [go] { go(BillPage::Next); });
    QObject::connect(b.last, &FaceButton::clicked, window, [go] { go(BillPage::Last); });
}

BillLinesEditor::BillLinesEditor(QWidget* window, const BillLineBoxes& boxes, EmptyAmounts empty, LineAmounts amounts)
    : QObject(window), window_(window), b_(boxes), empty_(empty), amounts_(amounts) {
    // The bill's lines and charges are what its window holds, as much as its boxes.
    entryLines(b_.lines);
    entryLines(b_.charges);
    QObject::connect(b_.lines, &QTreeWidget::itemDoubleClicked, this, [this] { takeLineBack(); });
    // Every key released in the discount amount re-derives the net, a key that types nothing too; a
    // net that already stands at that figure is left as written, so a look ("" stays "") changes
    // nothing. A net typed over is remembered.
    onKeyRelease(b_.discountAmt, [this] {
        const QString derived = amountText(Val(b_.basic->text()) - Val(b_.discountAmt->text()));
        // The comparison is by value and not by text: with basic 500 and discount 50 the derived
        // text is "450.00", and a net written "450" is left alone.
        if (Val(b_.net->text()) != Val(derived)) b_.net->setText(derived);
        netTyped_ = false;
    });
    // textEdited fires for the user's typing and not for setText, so the nets this class fills in
    // do not count as typed over.
    QObject::connect(b_.net, &QLineEdit::textEdited, this, [this] { netTyped_ = true; });
}

// Handles Enter in one of the bill's boxes: fills what follows from the box just left and moves
// the focus on. True means the key was dealt with, also when a figure was refused and the focus
// went to the refused box; false means the target is none of the editor's boxes.
bool BillLinesEditor::enter(QObject* target) {
    auto go = [](QWidget* w) { w->setFocus(Qt::TabFocusReason); };
    if (is(target, b_.item)) {
        go(b_.description);
        std::optional<ServiceHeadRow> s;
        runGuarded(window_, [&] { s = shownServiceHead(CompanyDb, shownPick(b_.item)); }, lookupErrors_);
        // A name that finds no service head leaves the rate as it stands, so a line for free text
        // can still be priced by hand.
        if (s) b_.price->setText(numberText(s->price));
    } else if (target == b_.description) {
        go(b_.qty);
    } else if (target == b_.qty) {
        go(b_.price);
    } else if (target == b_.price) {
        // Each figure is read only when the one before it was accepted, so a single message is
        // shown at a time, and no box changes until all three are good.
        const auto qty = typedFigure(window_, b_.qty, QStringLiteral("Qty"), Figure::Rate);
        const auto price = qty ? typedFigure(window_, b_.price, QStringLiteral("Rate"), Figure::Rate) : std::nullopt;
        const auto discount = price ? typedFigure(window_, b_.discountAmt, QStringLiteral("Dis. Amt.")) : std::nullopt;
        if (!discount) return true;
        go(b_.basic);
        // Leaving the rate recalculates the basic and replaces one typed before. Qty 2 at 150
        // gives "300.00", and a discount of 50 then gives a net of "250.00".
        b_.basic->setText(amountText(*qty * *price));
        b_.net->setText(amountText(Val(b_.basic->text()) - *discount));
        netTyped_ = false;
    } else if (target == b_.basic) {
        go(b_.discountRate);
    } else if (target == b_.discountRate) {
        const auto basic = typedFigure(window_, b_.basic, QStringLiteral("Basic Amt."));
        const auto rate = basic ? typedFigure(window_, b_.discountRate, QStringLiteral("Dis. %"), Figure::Rate) : std::nullopt;
        if (!rate) return true;
        go(b_.discountAmt);
        // The net is taken from the discount as shown, already cut to two decimals, so the boxes
        // agree with each other. A rate of 10 on a basic of 500 gives "50.00" and "450.00".
        b_.discountAmt->setText(amountText(*rate * *basic / 100.0));
        b_.net->setText(amountText(*basic - Val(b_.discountAmt->text())));
        netTyped_ = false;
    } else if (target == b_.discountAmt) {
        go(b_.net);
    } else if (target == b_.net) {
        addLine();
    } else if (is(target, b_.sundry)) {
        // Dropped before the lookup so that a failed one cannot leave the previous sundry in
        // place; addCharge would otherwise add that one's id and account.
        sundry_.reset();
        runGuarded(window_, [this] { sundry_ = shownBillSundry(CompanyDb, shownPick(b_.sundry)); }, lookupErrors_);
        // A name that finds no sundry leaves the sign as it was; the charge then waits for a sundry.
        if (sundry_) b_.sundryType->setText(sundry_->type);
        go(b_.amount);
    } else if (target == b_.amount) {
        addCharge();
    } else {
        return false;
    }
    return true;
}

// Removes the selected row of whichever list has the key. True is returned even with no row
// selected, since the key still belonged to the list.
bool BillLinesEditor::remove(QObject* target) {
    if (target != b_.lines && target != b_.charges) return false;
    auto* list = static_cast<QTreeWidget*>(target);
    if (list->currentItem()) {
        // Deleting a QTreeWidgetItem also takes it out of its tree, so the totals that follow no
        // longer count it.
        delete list->currentItem();
        showTotals();
    }
    return true;
}

void BillLinesEditor::loadItems() { fillList(b_.item, keyedRows(serviceHeadList(CompanyDb))); }

void BillLinesEditor::loadBillSundries() {
    std::vector<ListRow> rows;
    // The id goes in with each name, so a row picked from the list can be told from another sundry
    // with the same name.
    for (const BillSundryRow& s : listBillSundries(CompanyDb)) rows.push_back({s.entry.name, s.id});
    fillList(b_.sundry, rows);
}

// Turns the entry boxes into a new row of the list. The figures are read in box order and the
// first refused one ends the method, leaving boxes and list as they were for the user to correct.
void BillLinesEditor::addLine() {
    BillLine l;
    const RowPick item = shownPick(b_.item);
    l.itemId = item.id;
    l.itemName = item.name;
    l.description = b_.description->text();
    const auto qty = typedFigure(window_, b_.qty, QStringLiteral("Qty"), Figure::Rate);
    const auto price = qty ? typedFigure(window_, b_.price, QStringLiteral("Rate"), Figure::Rate) : std::nullopt;
    const auto basic = price ? typedFigure(window_, b_.basic, QStringLiteral("Basic Amt.")) : std::nullopt;
    const auto rate = basic ? typedFigure(window_, b_.discountRate, QStringLiteral("Dis. %"), Figure::Rate) : std::nullopt;
    const auto discount = rate ? typedFigure(window_, b_.discountAmt, QStringLiteral("Dis. Amt.")) : std::nullopt;
    const auto net = discount ? typedFigure(window_, b_.net, QStringLiteral("Net Amt")) : std::nullopt;
    if (!net) return;
    l.qty = *qty;
    l.price = *price;
    l.discountRate = *rate;
    l.discountAmt = *discount;
    l.basic = *basic;
    // With AsTyped the five amounts go in as read, even when they do not add up; otherwise basic
    // less discount is made to equal the net.
    if (amounts_ == LineAmounts::AsTyped) {
        l.net = *net;
    } else {
        // The basic as it stands; a net typed over re-derives the discount, so the line never
        // disagrees with itself.
        l.basic = money::round(l.basic);
        // With basic 500, discount 50 and a net typed over as 400, the discount becomes 100 and
        // the net 400. Had the net not been typed over, the discount of 50 would stand and the net
        // be 450.
        l.discountAmt = money::round(netTyped_ ? l.basic - *net : l.discountAmt);
        l.net = money::round(l.basic - l.discountAmt);
    }
    // Taken as typed: an empty name, a quantity or amounts of 0 make a line like any other.
    const bool ok = runGuarded(window_, [&] {
        // lookUpLines works on a list, so the line goes through a list of one and comes back with
        // its service head and income account. If the lookup is refused, no row is added and the
        // boxes keep their text.
        std::vector<BillLine> one{l};
        lookUpLines(CompanyDb, one);
        l = one[0];
    });
    if (!ok) return;
    showLine(l);
    // The treatment name is left in its box; the focus returns there for the next line.
    for (QLineEdit* e : {b_.description, b_.qty, b_.price, b_.basic, b_.discountAmt, b_.discountRate, b_.net}) e->clear();
    // The next line starts with no net typed over, or its discount would be derived from a net the
    // user never touched.
    netTyped_ = false;
    b_.item->setFocus(Qt::TabFocusReason);
    showTotals();
}

// Appends one row. The cells are what lines() later reads, so the text written here is the value
// the bill carries on. Basic and net of a line from a saved bill are written as plain numbers,
// those of a newly entered one with two decimals.
void BillLinesEditor::showLine(const BillLine& l, bool asStored) {
    const auto amount = asStored ? numberText : amountText;
    auto* item = new QTreeWidgetItem(b_.lines, {QString::number(l.itemId), l.itemName, l.description, numberText(l.qty),
                                                numberText(l.price), amount(l.basic), numberText(l.discountRate),
                                                numberText(l.discountAmt), amount(l.net), QString::number(l.accountId),
                                                l.accountName});
    for (int c = 3; c <= 8; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// Adds the charge in the boxes as a row. It needs a sundry taken earlier by enter() or
// takeChargeBack, or looked up here when the name has changed, and an amount other than 0.
void BillLinesEditor::addCharge() {
    // The box retyped since its sundry was taken names another: that one, never the first one's id,
    // sign and account under the new name.
    if (sundry_ && b_.sundry->currentText() != sundry_->name) {
        sundry_.reset();
        runGuarded(window_, [this] { sundry_ = shownBillSundry(CompanyDb, shownPick(b_.sundry)); }, lookupErrors_);
        // A sign the user can type is left as it stands, since it is read from the box below.
        if (sundry_ && b_.sundryType->isReadOnly()) b_.sundryType->setText(sundry_->type);
    }
    if (!sundry_) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Select BillSundry"));
        return;
    }
    const auto typed = typedFigure(window_, b_.amount, QStringLiteral("Amount"));
    if (!typed) return;
    const double amount = *typed;
    if (amount == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Amount"));
        return;
    }
    // A negative amount is added as typed. A window that lets the sign be typed takes the box's.
    BillCharge c = *sundry_;
    // The copy supplies id and account; name and amount come from the boxes. sundry_ stays set
    // after the add, so the same name can be charged again without a new lookup.
    c.name = b_.sundry->currentText();
    if (!b_.sundryType->isReadOnly()) c.type = b_.sundryType->text();
    c.amount = amount;
    showCharge(c);
    b_.sundryType->clear();
    b_.amount->clear();
    b_.sundry->setFocus(Qt::TabFocusReason);
    showTotals();
}

void BillLinesEditor::showCharge(const BillCharge& c) {
    auto* item = new QTreeWidgetItem(b_.charges, {QString::number(c.sundryId), c.name, c.type, numberText(c.amount),
                                                  c.accountId ? QString::number(c.accountId) : QString(), c.accountName});
    // Each cell aligned as its column's heading: the sign centred, the amount to the right.
    for (int col = 0; col < b_.charges->columnCount(); ++col)
        item->setTextAlignment(col, Qt::Alignment(b_.charges->headerItem()->textAlignment(col)));
}

// Moves the selected line into the entry boxes for editing. The row is deleted, so until the line
// is added again it is missing from the bill and from its totals.
void BillLinesEditor::takeLineBack() {
    QTreeWidgetItem* item = b_.lines->currentItem();
    if (!item) return;
    // The line's own service head by its id (an older file's twin of its name is another); a line
    // typed with none is its text.
    const qint64 id = wholeValue(item->text(0));
    if (id != 0) showPick(b_.item, {id, item->text(1)});
    else b_.item->setCurrentText(item->text(1));
    const QList<QLineEdit*> boxes{b_.description, b_.qty, b_.price, b_.basic, b_.discountRate, b_.discountAmt, b_.net};
    // The boxes are listed in the order of columns 2 to 8, hence the offset: box 0 is the
    // description in column 2, box 6 the net in column 8.
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(item->text(i + 2));
    // The item owns the texts read above, so it goes last.
    delete item;
    b_.item->setFocus();
    showTotals();
}

void BillLinesEditor::takeChargeBack() {
    QTreeWidgetItem* item = b_.charges->currentItem();
    if (!item) return;
    b_.sundry->setCurrentText(item->text(1));
    b_.sundryType->setText(item->text(2));
    b_.amount->setText(item->text(3));
    // The charge goes in again as itself: its sundry, sign and account as the row holds them; a row
    // that names no sundry takes the one of its name.
    BillCharge c;
    c.sundryId = wholeValue(item->text(0));
    c.name = item->text(1);
    c.type = item->text(2);
    c.accountId = wholeValue(item->text(4));
    c.accountName = item->text(5);
    // Its name equals the text just put in the box, so addCharge sees no change and keeps this
    // sundry instead of looking one up, as long as the user does not retype the name.
    sundry_ = c;
    // When the name finds none, sundry_ ends up empty and addCharge asks for a sundry.
    if (c.sundryId == 0) sundry_ = findBillSundry(CompanyDb, c.name);
    delete item;
    b_.sundry->setFocus();
    showTotals();
}

// Reads the bill's lines from the list in the order shown. The values are those of the cells, so a
// figure has the decimals it was displayed with, and the hidden columns give back the service head
// and account.
std::vector<BillLine> BillLinesEditor::lines() const {
    std::vector<BillLine> out;
    for (int i = 0; i < b_.lines->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = b_.lines->topLevelItem(i);
        BillLine l;
        l.itemId = wholeValue(it->text(0));
        l.itemName = it->text(1);
        l.description = it->text(2);
        l.qty = Val(it->text(3));
        l.price = Val(it->text(4));
        l.basic = Val(it->text(5));
        l.discountRate = Val(it->text(6));
        l.discountAmt = Val(it->text(7));
        l.net = Val(it->text(8));
        l.accountId = wholeValue(it->text(9));
        l.accountName = it->text(10);
        out.push_back(l);
    }
    return out;
}

// The amount comes back with the sign it was entered with; whether it adds to the bill or is taken
// off depends on the type cell.
std::vector<BillCharge> BillLinesEditor::charges() const {
    std::vector<BillCharge> out;
    for (int i = 0; i < b_.charges->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = b_.charges->topLevelItem(i);
        BillCharge c;
        c.sundryId = wholeValue(it->text(0));
        c.name = it->text(1);
        c.type = it->text(2);
        c.amount = Val(it->text(3));
        c.accountId = wholeValue(it->text(4));
        c.accountName = it->text(5);
        out.push_back(c);
    }
    return out;
}

// Replaces both lists with the given bill and totals it once at the end. The entry boxes are not
// touched.
void BillLinesEditor::show(const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges) {
    b_.lines->clear();
    for (const BillLine& l : lines) showLine(l, true);
    b_.charges->clear();
    for (const BillCharge& c : charges) showCharge(c);
    showTotals();
}

// Recomputes the whole strip from the rows and not by adding to the old totals, so it can be
// called after any change and in any order.
void BillLinesEditor::showTotals() {
    const std::vector<BillLine> ls = lines();
    const std::vector<BillCharge> cs = charges();
    const BillTotals t = billTotals(ls, cs);
    // This affects the basic and discount labels only: with no lines they read "0" instead of
    // "0.00".
    const bool zero = empty_ == EmptyAmounts::Zero && ls.empty();
    b_.qtyTotal->setText(quantityText(t.qty));
    b_.basicTotal->setText(zero ? QStringLiteral("0") : amountText(t.basic));
    b_.discountTotal->setText(zero ? QStringLiteral("0") : amountText(t.discount));
    b_.netTotal->setText(amountText(t.net));
    // "0" stands for no charges at all; a "+" and a "-" charge of 50 each cancel out and read
    // "0.00".
    b_.chargesTotal->setText(cs.empty() ? QStringLiteral("0") : amountText(t.charges));
    b_.billTotal->setText(amountText(t.bill));
}

void BillLinesEditor::clear() {
    b_.lines->clear();
    b_.charges->clear();
    // The labels are blanked, not set to zero; the next showTotals fills them again.
    for (QLabel* l : {b_.qtyTotal, b_.basicTotal, b_.discountTotal, b_.netTotal, b_.chargesTotal, b_.billTotal}) l->clear();
}

} // namespace vantrel
