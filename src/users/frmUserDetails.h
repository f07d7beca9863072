#pragma once
// The login summary: the logins of a date range with their user, login and log-out times and the
// user's quick sales, narrowed to one user name when one is typed.

#include <QWidget>

class QDateEdit;
class QLineEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmUserDetails : public QWidget {
    Q_OBJECT
public:
    explicit frmUserDetails(QWidget* parent = nullptr);

    static const QString SearchPrompt;  // what the search box shows while nothing is typed

public slots:
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtSearch;
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    EditGrid* Grid;
};

} // namespace vantrel
