#pragma once
// The messages sent through the SMS gateway between two dates.

#include <QWidget>

class QDateEdit;
class QLineEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmSMSLog : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSLog(QWidget* parent = nullptr);

public slots:
    void GridLoad();
    void cmdPrint_Click();

private:
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    EditGrid* Grid;
};

} // namespace vantrel
