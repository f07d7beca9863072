#pragma once
// The maker's help videos: the stored list, refreshed from the online service; View opens a link.

#include "messaging/MakerService.h"

#include <QWidget>

namespace vantrel {

class EditGrid;
class FaceButton;

class frmYoutubeVideo : public QWidget {
    Q_OBJECT
public:
    explicit frmYoutubeVideo(QWidget* parent = nullptr);

public slots:
    void GridLoad();
    void cmdRefresh_Click();
    void Grid_CellButtonClick();

private:
    void fitTitles();

    EditGrid* Grid;
    FaceButton* cmdRefresh;
    FaceButton* cmdClose;
    QString partner_;
};

} // namespace vantrel
