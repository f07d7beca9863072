#pragma once
// The activity log viewer: the log's rows of a date range grouped under one header row per login,
// newest login first, with filters, collapsible groups, each document's history, export and clearing.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmTimeline : public QWidget {
    Q_OBJECT
public:
    explicit frmTimeline(QWidget* parent = nullptr);

    // Grid columns.
    enum Column { ColDate, ColTime, ColEntry, ColAction, ColVchNo, ColDescription, ColValue, ColTrack, ColVoucherID };
    // RowImage of a header row.
    static constexpr int CollapsedImage = 1;
    static constexpr int ExpandedImage = 2;

public slots:
    void Lv1Load();
    void LoadAllTransactionType();
    void LoadAllUserName();
    void LoadAllActionTaken();
    void datepickaa();
    void maxdaterecord();
    void Grid_Click();
    void Grid_CellButtonClick(int row, int col);
    void lblClearTimeline_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadChoices(QComboBox* box, const QString& first, int column);

    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    FaceButton* cmdOK;
    FaceButton* cmdExcel;
    FaceButton* cmdClose;
    FaceButton* cmdSearch;
    QFrame* fraSearch;
    QComboBox* cboTransactionType;
    QComboBox* cboUserName;
    QComboBox* cboActionTaken;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch5;
    QLineEdit* txtSearch4;
    QLineEdit* txtSearch1;
    FaceButton* cmdSearch1;
    QLabel* lblClearTimeline;
    QLabel* lblClose1;
    EditGrid* Grid;
};

} // namespace vantrel
