#pragma once
// Voucher numbering: shows and stores the numbering method of a voucher type.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vantrel {

class FaceButton;

class frmVoucherNumbering : public QWidget {
    Q_OBJECT
public:
    explicit frmVoucherNumbering(QWidget* parent = nullptr);

public slots:
    void GetVchNumber();
    void cmdChange_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* lstVoucherType;
    QLineEdit* txtVoucherNumbering;
    QComboBox* cboVoucherNumbering;
    FaceButton* cmdChange;
    FaceButton* cmdOK;
    FaceButton* cmdClose;
    FaceButton* cmdRefreshNumbering;
};

} // namespace vantrel
