#pragma once
// The ward report: the patients admitted now, ward by ward; Print writes it to a CSV on the desktop.

#include <QWidget>

namespace vantrel {

class EditGrid;
class FaceButton;

class frmWardReport : public QWidget {
    Q_OBJECT
public:
    explicit frmWardReport(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();

private:
    EditGrid* Grid;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
};

} // namespace vantrel
