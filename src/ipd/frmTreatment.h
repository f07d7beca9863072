#pragma once
// The treatment bill screen: the admitted patient, the treatment lines and other charges on the
// shared bill lines, the totals strip; saves, rewrites, deletes, prints and pages through the
// treatment bills. The amounts come from BillLines, the rows from Treatment; the screen gathers what
// is typed and shows the result. Its mode is the caption of cmdNew: "&New", "&Save", "&Update".

#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "ipd/Treatment.h"
#include "opd/BillWindow.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QVBoxLayout;

namespace vantrel {

class AdmittedPatientSearch;
class FaceButton;

class frmTreatment : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmTreatment(QWidget* parent = nullptr);

    // Fills the screen with a saved bill in "&Update" mode, the user's rights applied.
    void LoadTreatmentForEdit(qint64 voucherId);
    void startNewEntry() override;  // the register's New: a reopened bill put away first
    // Opens an entry for a new bill ("&Save"), as "&New" does.
    void beginNewBill();
    // What the screen shows, as a bill.
    TreatmentBillInput bill() const;

    FaceButton *cmdNew, *cmdPrint, *cmdDelete, *cmdClose;

public slots:
    void LoadAllItem();
    void LoadAllBillSundry();
    void LoadAllAccount();
    void CleanBox();
    void TotQtyAmt();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The staged bill's preview, for Print and for the question after a save: the print right first.
    void showBill();
    // The screen top to bottom, in Tab order: paging, date, number and patient; the line entry, its
    // list and the other charges; the totals strip; the buttons and the shortcut strip.
    void buildHead(QVBoxLayout* root);
    void buildItems(QVBoxLayout* root);
    void buildTotals(QVBoxLayout* root);
    void buildButtons(QVBoxLayout* root);
    bool onKey(QObject* target, int key);
    bool updateMode() const;
    void setPanels(bool enabled);
    void GetPatientDetail();
    void escape();

    QGroupBox *fraMain, *fraItems, *fraTotal;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLabel* lblDay;
    QLineEdit* txtVchNo;
    QComboBox* cboAccountName;
    FaceButton* cmdEdit2;
    QLineEdit *txtStudent1, *txtStudent2, *txtStudent3;
    BillLineBoxes boxes_;  // the lines, the charges and their totals
    FaceButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    AdmittedPatientSearch* fraSearch;
    qint64 voucherId_ = 0;
    HeldRow held_;  // the document of voucherId_ as it was loaded or last saved here
    NumberProposal number_;
    BillLinesEditor* lines_ = nullptr;  // a child of the window, made after its boxes and lists
};

} // namespace vantrel
