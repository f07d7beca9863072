#pragma once
// The calculator: type an expression, Enter shows its value.

#include <QWidget>

class QLineEdit;

namespace vantrel {

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculator(QWidget* parent = nullptr);

protected:

private:
    QLineEdit* txttype_;
    QLineEdit* txtresult_;
};

} // namespace vantrel
