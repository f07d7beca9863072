#pragma once
// "SYSTEM SETTINGS": shortcuts to the folders of the home and of the open company.

#include <QWidget>

class QTableWidget;

namespace vantrel {

class FaceButton;

class frmSystemSetting : public QWidget {
    Q_OBJECT
public:
    explicit frmSystemSetting(QWidget* parent = nullptr);

    // Where a row's GO points; empty for rows without a counterpart.
    QString target(int row) const;

public slots:
    void B2bload();
    void go(int row);

private:
    QTableWidget* L1;
    FaceButton* cmdClose;
    QStringList targets_;
};

} // namespace vantrel
