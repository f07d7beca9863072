#pragma once
// "OUTSTANDING": who owes (receivable) and who is owed (payable) as on a date, alphabetically or
// under the party's group, in the book the title names (F9 cycles it). From the lists: totals, SMS
// and WhatsApp reminders, slips, prints, and the party's ledger on a double-click.

#include "reports/Outstanding.h"

#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmOutstanding : public QWidget {
    Q_OBJECT
public:
    explicit frmOutstanding(QWidget* parent = nullptr);

    // The popup choice in force: rebuilt at every tick or untick in the popup, used up by a receivable
    // load, kept by the payable loads.
    const OutstandingChoice& choice() const { return choice_; }

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdSlips_Click();
    void cmdSendSMS_Click();
    void chkSelectAll_Click();
    void cmdContine_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    enum Panel { ReceivableAlpha, ReceivableGrouped, PayableAlpha, PayableGrouped };
    struct AlphaLoad {
        std::vector<OutstandingParty> parties;
        QDate asOn;
    };
    struct GroupedLoad {
        std::vector<OutstandingGroup> groups;
        QDate asOn;
    };

    void createViewChoices();
    QHBoxLayout* buildHeaderRow();
    QGridLayout* buildFilterPanel();
    QStackedWidget* buildListPanels();
    QHBoxLayout* buildTotalRow();
    void buildSelectionPopup();
    void buildSmsPanel();
    void connectActions();
    void loadOpeningState();

    void ButtonValue();
    bool onKey(int key);
    // The search boxes and the choice; the amount bounds too unless `withBounds` is false.
    OutstandingFilter readFilter(bool withBounds = true) const;
    void LoadAlphabetical(OutstandingSide side);
    void LoadGrouped(OutstandingSide side);
    void fillTotal(OutstandingSide side);
    void openPopup(ChoiceKind kind);
    void rebuildChoice();
    void forgetChoice();
    void openLedger(EditGrid* grid);
    void whatsapp(int row, int col);
    // The ticked rows of an alphabetical grid in display order, as loaded.
    std::vector<OutstandingParty> tickedParties(OutstandingSide side) const;
    // The parties of the side's last load in the list's order, only the ticked rows or every row.
    std::vector<OutstandingParty> listedParties(OutstandingSide side, bool tickedOnly) const;
    // Stages the alphabetical list of the side chosen; false when neither side is chosen.
    bool stageAlphabetical();
    // The grouped list's account rows as shown, by the group each is listed under.
    std::vector<OutstandingGroup> groupedAsShown(const EditGrid* g) const;
    std::optional<OutstandingSide> chosenSide() const;

    QLabel* lblHeader;
    QRadioButton* cmdReceivable;
    QRadioButton* cmdPayable;
    QRadioButton* cmdStandard;
    QCheckBox* chkGroups;
    QCheckBox* chkSelectAll;
    QCheckBox* chkCustomer;
    QCheckBox* chkSupplier;
    QLineEdit *txtSearch, *txtSearch1, *txtSearch2, *txtSearch3, *txtSearch4, *txtMin, *txtMax;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLineEdit* txtBalance;
    QProgressBar* ProgressBar1;
    FaceButton *cmdOK, *cmdPrint, *cmdSlips, *cmdSMS, *cmdclose;
    QStackedWidget* panels;
    EditGrid* GridReceivableAlphabetical;
    EditGrid* GridRecivableGroup;
    EditGrid* GridPaybleAlphabetical;
    EditGrid* GridPaybleGrouped;

    QFrame* fraSearch;
    QTreeWidget* lv1;
    QLineEdit* txtIndex;
    FaceButton* cmdContine;
    QLabel* lblClose1;

    QFrame* fraSMS;
    QPlainTextEdit* txtMessage;
    FaceButton* cmdSendSMS;
    QLabel* lblClose;

    ChoiceKind selectSource_ = ChoiceKind::None;  // the popup's list being shown
    OutstandingChoice choice_;
    std::optional<AlphaLoad> receivable_, payable_;
    std::optional<GroupedLoad> receivableGroups_, payableGroups_;
};

} // namespace vantrel
