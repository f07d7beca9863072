#pragma once
// The company list: every company found under the data root, its details and status, and the keys
// that open, create, roll over or show a company.

#include "company/CompanyRegister.h"
#include "company/FolderReads.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class KeyPreview;

class frmCompanyList : public QWidget {
    Q_OBJECT
public:
    explicit frmCompanyList(QWidget* parent = nullptr);

    void pathload();           // the data root from the register into the path box
    void FindFilesAPI();       // scans the folder named in the path box
    void GetLoadAllCompany();  // empties the list and scans again
    void GetLoadCompany();     // opens the selected company; throws DbError

    QTreeWidget* list() const { return LV1; }
    const QStringList& foldersFound() const { return folders_; }
    // True once every folder found has been read into the list.
    bool filled() const { return scanned_ && listed_ >= folders_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QObject* target, QKeyEvent* e);
    void rowClicked();
    void openSelected(bool fromKey);
    void showStatusPanel();
    void applyStatus();
    void newFinancialYear();
    // F6: the selected company's data from a backup of this program, after the backup has been
    // read and checked whole and the user has agreed.
    void restoreMyData();
    void openInDesktop(int column);
    void addRows(const std::vector<ListedCompany>& rows);
    void sayFailures(const std::vector<FolderFailure>& failed, const QString& root);
    void browse();
    void createCompany();
    void showDataFolder();

    QLabel* lblHeader;
    QLineEdit* txtPath;
    QTreeWidget* LV1;
    QLineEdit* txtSearch;
    QLabel *lblLastEntry, *lblGSTNo, *lblITPAN, *lblState, *lblStateCode, *lblBankName, *lblGSTReturnStatus;
    QFrame* fraCompanyAnother;
    QLabel *lblCompanyName, *lblDbPath;
    QComboBox *cboStatus1, *cboStatus;
    KeyPreview* keys_;
    QStringList folders_;
    int listed_ = 0;
    int scan_ = 0;  // the scan whose reads the list takes
    bool scanned_ = false;
};

} // namespace vantrel
