#pragma once
// The visit register: consultations whose next visit falls in a period, to call the patients back.

#include <QWidget>

class QDateEdit;

namespace vantrel {

class FaceButton;
class RowsList;

class frmVisitRegister1 : public QWidget {
    Q_OBJECT
public:
    explicit frmVisitRegister1(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void LV1_DblClick();

private:
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    RowsList* LV1;
};

} // namespace vantrel
