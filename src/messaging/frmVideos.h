#pragma once
// The maker's release notes: the stored list of a period, refreshed from the online service.

#include <QWidget>

class QComboBox;
class QDateEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmVideos : public QWidget {
    Q_OBJECT
public:
    explicit frmVideos(QWidget* parent = nullptr);

public slots:
    void B2bload();
    void cmdRefresh_Click();

private:
    QComboBox* cboDays;
    QDateEdit* dtpDate;
    EditGrid* Grid;
    FaceButton* cmdRefresh;
    FaceButton* cmdClose;
};

} // namespace vantrel
