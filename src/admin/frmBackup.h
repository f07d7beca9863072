#pragma once
// "BACKUP": a snapshot of the open company into a named .bkp archive in a chosen folder.

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QProgressBar;
class QTreeView;

namespace vantrel {

class FaceButton;

class frmBackup : public QWidget {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);

    // The folder chosen in Dir1.
    QString folder() const;
    void setFolder(const QString& path);

public slots:
    void Drive1_Change();
    void Command1_Click();

private:
    void activated();

    QComboBox* Drive1;
    QTreeView* Dir1;
    QFileSystemModel* dirs_;
    QLineEdit* Text1;
    FaceButton* Command1;
    FaceButton* FaceButton2;
    QProgressBar* prgBackup;
};

} // namespace vantrel
