#pragma once
// What the itemised bill windows (the OPD bill, the treatment bill) share. BillLinesEditor works the
// line and charge entry: Enter walks the line boxes, derives basic and net as they are passed, adds
// the line or the charge to its list; a double-click takes a line or charge back into the boxes; the
// totals strip follows the lists. The window builds and lays out the boxes; the editor only works
// them. connectBillPaging wires the |<< < > >>| buttons.
//
//   BillLineBoxes b;  b.item = cboItemName; ...           // the window's own controls
//   lines_ = new BillLinesEditor(this, b, BillLinesEditor::EmptyAmounts::Money,
//                                BillLinesEditor::LineAmounts::AsTyped);  // a child of the window
//   bool onKey(target, key) { ...; return key is Enter && lines_->enter(target); }

#include "common/GuardedAction.h"
#include "opd/BillLines.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QTreeWidget;
class QWidget;

namespace vantrel {

class FaceButton;
enum class ButtonPicture;

struct BillLineBoxes {
    QComboBox* item = nullptr;
    QLineEdit* description = nullptr;
    QLineEdit* qty = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* basic = nullptr;
    QLineEdit* discountRate = nullptr;
    QLineEdit* discountAmt = nullptr;
    QLineEdit* net = nullptr;
    QTreeWidget* lines = nullptr;  // billLinesList
    QComboBox* sundry = nullptr;
    QLineEdit* sundryType = nullptr;
    QLineEdit* amount = nullptr;
    QTreeWidget* charges = nullptr;  // billChargesList
    QLabel* qtyTotal = nullptr;      // lblNug
    QLabel* basicTotal = nullptr;    // lblBasic
    QLabel* discountTotal = nullptr; // lblDiscount
    QLabel* netTotal = nullptr;      // lblTotalAmount
    QLabel* chargesTotal = nullptr;  // lblCharges
    QLabel* billTotal = nullptr;     // lblBillAmt
};

// Named controls as the bill windows make them: a text box with its tip, a combo that adds nothing
// typed to its list, a push button.
QLineEdit* billBox(QWidget* parent, const char* name, const QString& tip = {});
QComboBox* billCombo(QWidget* parent, const char* name, bool editable = true);
FaceButton* billButton(QWidget* parent, const char* name, const QString& caption);
// The same showing a picture and no caption; `spoken` names it to assistive tools.
FaceButton* billPictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& spoken);

// The entry boxes of a line (cboItemName .. txtSubTotal), and those of a charge (cboBillSundryName,
// txtBillSundryType, read-only unless the window lets the sign be typed, txtAmount), made under
// `parent` into `boxes`; a box that can be typed gives the charge its sign. Each window makes
// them where its Tab order has them: the line list between the two.
void makeBillLineBoxes(QWidget* parent, BillLineBoxes& boxes);
void makeBillChargeBoxes(QWidget* parent, BillLineBoxes& boxes);
// The line boxes under their captions, in rows 0 and 1 of `grid`, one column each; the description
// box's caption is the window's own.
void addBillLineRow(QGridLayout* grid, QWidget* parent, const BillLineBoxes& boxes, const QString& descriptionCaption);

// The line list "Lv1" (ItemID, the shown columns, the service's account hidden at the end) and the
// charge list "Lv2" (ID, Charges, +/-, Amount, then the account id under `accountIdHead` and its
// name, hidden).
QTreeWidget* billLinesList(QWidget* parent);
QTreeWidget* billChargesList(QWidget* parent, const QString& accountIdHead);
// The totals strip: captions over the six total labels (lblNug .. lblBillAmt) in rows 0 and 1 of
// `grid`, columns 0 to 5; the labels go into `boxes`.
void addBillTotals(QGridLayout* grid, QWidget* parent, BillLineBoxes& boxes);

// The paging buttons: each opens, through `open`, the bill of `kind` it reaches from the number
// `current` gives; while that is 0 (a new bill) Next and Previous count from past the last number.
struct BillPagingButtons {
    FaceButton* first = nullptr;
    FaceButton* previous = nullptr;
    FaceButton* next = nullptr;
    FaceButton* last = nullptr;
};
void connectBillPaging(QWidget* window, const BillPagingButtons& buttons, const QString& kind, const std::function<qint64()>& current,
                       const std::function<void(qint64)>& open);

// A child of its window, made after the boxes and lists it works: it lives as long as they do, so
// nothing they do while the window goes (shown or not) meets it gone, and what they start through
// it is disconnected with it.
class BillLinesEditor : public QObject {
public:
    // How the basic and discount totals read while there is no line: "0.00" or "0".
    enum class EmptyAmounts { Money, Zero };
    // What an added line takes from the basic, discount and net boxes: what they hold, typed over or
    // not (a bill that posts only its totals), or net = basic - discount, a net typed over changing
    // the discount (a bill that posts each line's net, which must then agree with its totals).
    enum class LineAmounts { AsTyped, Consistent };

    BillLinesEditor(QWidget* window, const BillLineBoxes& boxes, EmptyAmounts empty, LineAmounts amounts);

    // Enter on one of the line or charge boxes; false (nothing done) for any other control.
    bool enter(QObject* target);
    // Delete on the line or charge list: its selected row goes at once, the totals follow; false
    // (nothing done) for any other control.
    bool remove(QObject* target);

    // How a failed look-up of a service's rate or of a sundry is shown (the program-wide box by default).
    void setLookupErrors(const ErrorBoxStyle& style) { lookupErrors_ = style; }

    // The service heads and bill sundries the two name boxes offer.
    void loadItems();
    void loadBillSundries();

    // The selected line or charge back into the boxes, out of its list.
    void takeLineBack();
    void takeChargeBack();

    // The lists as they stand, every column read back.
    std::vector<BillLine> lines() const;
    std::vector<BillCharge> charges() const;
    // Replaces both lists, then the totals.
    void show(const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges);
    void showTotals();
    // Empties both lists and the totals strip.
    void clear();

private:
    void addLine();
    void addCharge();
    // A line added by hand shows its basic and net amounts in "0.00"; a reopened one shows every
    // number as stored.
    void showLine(const BillLine& l, bool asStored = false);
    void showCharge(const BillCharge& c);

    QWidget* window_;
    BillLineBoxes b_;
    EmptyAmounts empty_;
    LineAmounts amounts_;
    ErrorBoxStyle lookupErrors_;
    bool netTyped_ = false;  // the net was typed over: the discount follows it when the line is added
    std::optional<BillCharge> sundry_;
};

} // namespace vantrel
