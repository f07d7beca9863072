#pragma once
// "SYSTEM SETTINGS": shortcuts to the folders of the home and of the open company.

#include <QWidget>

namespace vantrel {

class EditGrid;
class FaceButton;

class frmSystemSetting : public QWidget {
    Q_OBJECT
public:
    explicit frmSystemSetting(QWidget* parent = nullptr);

    // Where a row's GO points now (the open company, today); empty for rows without a counterpart.
    QString target(int row) const;

public slots:
    void B2bload();
    // GO of the grid's current row: the folder opens in the desktop's file manager; a folder that
    // does not exist is reported here.
    void go();

private:
    void fitGridToRows();

    EditGrid* L1;
    FaceButton* cmdClose;
};

} // namespace vantrel
