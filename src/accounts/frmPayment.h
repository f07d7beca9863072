#pragma once
// The general voucher screen: payment, receipt, journal and contra, line by line on the EditGrid.

#include "accounts/VoucherEntry.h"
#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDate;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmPayment : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmPayment(QWidget* parent = nullptr);

    // The tag F3 in the account box writes into the account master.
    static const QString CallerTag;

    // Sets the caption, the header and the kind ("Payment", ...), as the menu entries do.
    void setKind(const QString& kind);
    // Fills the screen with a saved voucher and switches it to "&Update".
    void LoadJournalVoucherForEdit(qint64 voucherId);
    // Appends a line as the journal postings of other screens do (then call DebotTotal). The amount
    // cell shows `amountText` when one is given, else the amount as "0.00".
    void addLine(const VoucherEntryLine& line, const QString& amountText = QString());
    // What follows lines added by another screen: the voucher's kind and date, the totals, the
    // focus in the date box and the following number of the kind.
    void takeAddedLines(const QString& kind, const QDate& date);
    // A new voucher of this kind holding these lines, every other box empty, whatever the screen held
    // before: a voucher opened for change stays as saved. Another screen posting here first gets the
    // window through masterForNew, which asks before typing is given up.
    void startNewVoucher(const QString& kind, const QDate& date, const std::vector<VoucherEntryLine>& lines);
    // A new voucher of the kind shown, every box empty (the long narration too).
    void startNewEntry() override;

public slots:
    void Add();
    void lineLeft();
    void Clear();
    void DebotTotal();
    void GetVchNo();
    void cboLoadAccount();
    void loadnarration();
    void GetPartyBalance();
    void cmdSave_Click();
    void cmDelete_Click();
    void Lvw1_DblClick();
    // The import frame: the workbook's path and the rows it holds, from row 2 to its last row.
    void readImportWorkbook(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    QHBoxLayout* buildHeaderRow();
    QGridLayout* buildEntryLine();
    QGroupBox* buildLineList();
    QHBoxLayout* buildTotalsRow();
    void buildImportFrame();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, int key);
    void closeOrHideImport();
    void removeLine(int row);
    bool updateMode() const;
    // The kind word of the header ("Payment" for "PAYMENT"): account lists, narrations and numbers follow it.
    QString headerKind() const;
    void activated();
    void takeAccountId();

    QLabel* lblHeader;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLineEdit* txtVchNo;
    FaceButton* cmdSave;
    FaceButton* cmDelete;
    FaceButton* cmdclose;
    QComboBox* cboDC;
    QComboBox* cboAccountName;
    QLineEdit* txtAmount;
    QComboBox* cboShortNarration;
    QLabel* lblBalance;
    EditGrid* Lvw1;
    QLineEdit* txtTotalDrAmount;
    QLineEdit* txtTotalCrAmount;
    QLineEdit* txtLongNarration;
    QLineEdit* txtTranType;
    QLineEdit* txtVoucherID;
    QLineEdit* txtAccountID;
    QLabel* lblImport;
    QGroupBox* fraImport;
    FaceButton* cmdSelectExcelFile;
    QLineEdit* txtPath;
    QLineEdit* txtFromRow;
    QLineEdit* txtToRow;
    FaceButton* cmdImportData;
    FaceButton* cmdClose1;
    std::vector<VoucherEntryLine> lines_;
    HeldRow held_;  // the voucher on screen as it was loaded or last saved here
    NumberProposal number_;
    QString journalMethod_;  // read once when the window opens
};

} // namespace vantrel
