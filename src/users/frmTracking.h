#pragma once
// The record history: every activity-log row of one document. Opened by the activity log's Track
// button; a further call refills the open window.

#include <QWidget>

namespace vantrel {

class EditGrid;
class FaceButton;

class frmTracking : public QWidget {
    Q_OBJECT
public:
    explicit frmTracking(QWidget* parent = nullptr);

public slots:
    void Lv1Load(qint64 voucherId);

private:
    EditGrid* Grid;
    FaceButton* cmdExport;
    FaceButton* cmdClose;
};

} // namespace vantrel
