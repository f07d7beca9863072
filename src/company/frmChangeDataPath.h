#pragma once
// Sets the data root, the backup folder and the automatic-backup switch.

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace vantrel {

class frmChangeDataPath : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeDataPath(QWidget* parent = nullptr);
    void load();
    bool apply();  // true when stored (the window is then closed)

private:
    QLineEdit *txtpath, *txtbackuppath;
    QCheckBox* Check1;
};

} // namespace vantrel
