#pragma once
// The two entry panels both consultation layouts place: the prescription editor and the charges and
// payment panel. Each owns its boxes and lists (under the names the screens give them), their keys
// and their pick lists; a screen lays them out, passes them its keys and reads or fills them here.
//
//   auto* rx = new PrescriptionPanel(PrescriptionStyle::consultation(), this);
//   auto* money = new ChargesPanel(this);
//   KeyPreview keys(this, [=](QObject* t, QKeyEvent* e) { return rx->onKey(t, e->key()) || money->onKey(t, e->key()); });
//   keys.setEnterOrder(PrescriptionPanel::enterOrder());

#include "books/MasterChecks.h"
#include "common/EntryBehaviours.h"
#include "common/SharedRoutinesWidgets.h"
#include "opd/ConsultationCharges.h"
#include "opd/ConsultationPrescription.h"
#include "opd/ConsultationWriter.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class EditGrid;
class FaceButton;

// Named controls as both layouts make them (boxes: namedBox).
QComboBox* namedPickList(QWidget* parent, const QString& name, bool editable = false);
FaceButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
// A report list: the columns with their widths in twips (0 hides one) and alignment.
struct LineColumn {
    QString caption;
    int twips = 1000;
    Qt::Alignment align = Qt::AlignLeft;
};
QTreeWidget* namedLineList(QWidget* parent, const QString& name, const std::vector<LineColumn>& columns);
// One row of `list` with the cells aligned as its header.
QTreeWidgetItem* addListRow(QTreeWidget* list, const QStringList& cells);
// A caption over its box.
QWidget* labelledBox(QWidget* parent, const QString& caption, QWidget* box);
// A title bar: white text on RGB(29, 101, 160).
QLabel* titleBar(QWidget* parent, const QString& text, const QString& name = {});
// A typed date box (common/EntryBehaviours: Enter completes the date, then `date.next` takes the
// focus) with its picker's button at its right end; the picker itself stays hidden. A date picked
// there goes into the picker and, as "dd-MM-yyyy", into the box.
QWidget* calendarDateBox(QLineEdit* box, QDateEdit* picker, const DateBox& date);
// A register's period as it opens: both pickers bounded by the financial year and set to the latest
// voucher date of any kind (today without one). Read errors leave the pickers as they are.
void latestVoucherPeriod(QDateEdit* from, QDateEdit* to);

// The line the visit list shows for the visit `visitId`, whichever line is current: what a
// consultation stores as its visit's line. Empty when the list does not hold the visit.
QString listedVisitLine(const QComboBox* visits, qint64 visitId);

// Runs `action` on every key released while `box` has the focus, whether the key changed its text or not.
void onKeyRelease(QWidget* box, std::function<void()> action);
// The next-visit picker follows the days box on each key released in it: the consultation date plus
// the days, a fraction counting as part of a day (so -0.5 gives the day before, 0.5 the same day).
void followVisitDays(QLineEdit* days, const QDateEdit* date, QDateEdit* next);

// The attachments grid "Grid2" of both layouts: id (hidden), Title, Add, File Name & Path, See, Go, Del.
EditGrid* attachmentsGrid(QWidget* parent);
void blankAttachmentRows(EditGrid* grid);  // eleven empty rows
// A button cell pressed: Add chooses the row's file, See opens it, Del removes the row; Go names
// nothing to open. A file that cannot be opened opens nothing, without a word.
void attachmentButton(EditGrid* grid, int row, int col);
int attachedFiles(const EditGrid* grid);                          // rows with a path
std::vector<Attachment> titledAttachments(const EditGrid* grid);  // rows with a title: what is stored
void showAttachments(EditGrid* grid, const std::vector<Attachment>& rows, qint64 voucherId);

// The masters behind the consultation lists, brought up beside the screen without waiting. A new
// entry is the master's own new entry (masterForNew: typing it holds is given up only when the desk
// says so) and writes the caller tag it answers on closing (MasterRefresh): "PATIENT" visits,
// "PATIENTENTRY" medicines, "PatientEntry" service heads; the account master (openAccountMaster,
// clinic/ClinicScreens.h) with its group proposed ("Bank Accounts", "CUSTOMERS") and the tag of the
// list it fills.
void openNewVisit();
void openVisit(qint64 visitId);          // for modification, tagged "PATIENT"
void openNewMedicine();
// The medicine or service head a list shows, picked (by its id) or typed; false when there is none.
bool openMedicine(const RowPick& pick);
void openNewServiceHead();
bool openServiceHead(const RowPick& pick);

// What tells the two layouts' prescription editors apart.
struct PrescriptionStyle {
    bool typedNames = true;                   // a medicine name may be typed (else picked only)
    QString remarksHead = QStringLiteral("Remarks");
    int companyTwips = 0;                     // the Company column (hidden on the first layout)
    bool dosageRemarks = false;               // the remarks box shows the doses in words; days are required
    static PrescriptionStyle consultation() { return {}; }
    static PrescriptionStyle tabs() { return {false, QStringLiteral("Disease"), 2000, true}; }
};

class PrescriptionPanel : public QWidget {
    Q_OBJECT
public:
    PrescriptionPanel(const PrescriptionStyle& style, QWidget* parent = nullptr);
    // The dose boxes Enter walks through (for the screen's key preview).
    static QStringList enterOrder();
    // Enter in the medicine and remarks boxes, F3 in the medicine box, Delete in the list; true when
    // the key was taken.
    bool onKey(QObject* target, int key);

    void LoadAllItem();
    std::vector<PrescriptionLine> lines() const;
    void setLines(const std::vector<PrescriptionLine>& lines);

    QComboBox* cboItemName;
    QLineEdit* txtMorning;
    QLineEdit* txtAfternoon;
    QLineEdit* txtEvening;
    QLineEdit* txtNoon;
    QLineEdit* txtDuration;
    QLineEdit* txtTotal;
    QLineEdit* txtMedicineRemarks;
    QTreeWidget* LV1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GetItemDetail();
    void GetTotal();
    void GetDosageRemarks();
    void addLine(const PrescriptionLine& l);
    void GetAddValue();
    void takeLineBack();

    PrescriptionStyle style_;
};

class ChargesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChargesPanel(QWidget* parent = nullptr);
    // Enter through the service, discount and payment boxes, F3 in the service and account boxes,
    // Delete in the service list.
    bool onKey(QObject* target, int key);

    void LoadAllService();
    void LoadAllBank(ListStart start = ListStart::First);
    void LoadAllPaymetMode();

    // The entry as the boxes stand, their leading numbers taken (the figures that follow the typing).
    ChargesEntry entry() const;
    // The entry as a save takes it: every typed amount read by typedAmount, then the split's checks
    // (checkSplit). A refusal is returned as the problem to show, `e` left as it was. Both
    // consultation layouts save through it.
    std::optional<SplitProblem> chargesToSave(ChargesEntry& e) const;
    // Fills the panel with a stored consultation; its figures worked out again from it.
    void setEntry(const ChargesEntry& e);
    // A new consultation starts with no credit account chosen.
    void forgetCreditAccount();
    // The refusal of chargesToSave shown on the panel: the message, the payment frame when the box
    // is in it, the focus.
    void showProblem(const SplitProblem& p);
    // The one routine of the figures: count, total charges, sub-total, total, amount adjusted and
    // balance, worked out from the lines, the discount amount and the split as the save works them
    // out (chargeTotals). Every change that moves one runs it: a line added, taken back or removed,
    // the discount or a payment box changed in any way, a stored consultation filled in.
    void TotAmt();
    // The service of the service box's name into txtServiceID; a name no service has leaves it.
    void GetServiceID();

    QComboBox* cboServiceName;
    QLineEdit* txtAmount;
    QLineEdit* txtServiceID;  // hidden: the service last found by the service box's name
    QTreeWidget* LvTransaction;
    QLabel* lblCount;
    QLabel* lblTotalCharges;
    QLineEdit* txtSubTotal;
    QLineEdit* txtDiscountPercentage;
    QLineEdit* txtDiscountAmt;
    QLineEdit* txtTotalAmount;
    FaceButton* cmdPaymentOptions;
    QFrame* fraPayment;
    QLineEdit* txtCashAmt;
    QLineEdit* txtCardAmt;
    QComboBox* cboCardAccountName1;
    QLineEdit* txtCardTransactionNo1;
    QLineEdit* txteWalletAmt;
    QComboBox* cboeWalletAccountName;
    QLineEdit* txteWalletTransactionNo;
    QLineEdit* txtChequeAmt;
    QLineEdit* txtChequeNo;
    QLineEdit* txtBankName;
    QDateEdit* dtpChequeDate;
    QComboBox* cboBankAccountName;
    QLineEdit* txtBankTransactionNo;
    QLineEdit* txtCreditAmt;
    QComboBox* cboPaymentMode;
    FaceButton* cmdOK;
    QLineEdit* txtReceiptAmt;
    QLineEdit* txtBalanceAmt;
    QPlainTextEdit* txtLongNarration;

private:
    // The entry with each typed amount box read by `read` (box, field named in a refusal, figure).
    ChargesEntry entryRead(const std::function<double(const QLineEdit*, const char*, Figure)>& read) const;
    void addServiceLine();
    void takeLineBack();
    void togglePayment();
};

} // namespace vantrel
