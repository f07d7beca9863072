#pragma once
// A fixed page of key descriptions.

#include <QWidget>

namespace vantrel {

class frmKeyBoardShortcut : public QWidget {
    Q_OBJECT
public:
    explicit frmKeyBoardShortcut(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vantrel
