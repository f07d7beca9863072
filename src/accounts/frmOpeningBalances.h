#pragma once
// The opening-balance editor: every account's opening balance as a debit and a credit cell, running
// totals, the save, and the carry-forward of last year's closing balances.

#include "books/HeldRows.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmOpeningBalances : public QWidget {
    Q_OBJECT
public:
    explicit frmOpeningBalances(QWidget* parent = nullptr);

public slots:
    void Lvwload();
    void TotAmt();
    void cmdSave_Click();
    void lblAutoUpdate_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    EditGrid* Grid;
    int columnsTwips_ = 0;  // the columns' designed widths
    QComboBox* cboSearch;
    QComboBox* cboSearch1;
    QComboBox* cboSearch2;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtDr;
    QLineEdit* txtCr;
    QLabel* lblAutoUpdate;
    QLabel* lblAutoUpdate1;
    QLabel* lblLastDBPath;
    QProgressBar* ProgressBar1;
    FaceButton* cmdSave;
    FaceButton* cmdClose;
    FaceButton* cmdExcel;
    QHash<qint64, HeldRow> listed_;  // the accounts as the list read them, by id
};

} // namespace vantrel
