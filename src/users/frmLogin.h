#pragma once
// The login window shown after a company is opened.

#include <QWidget>

class QLabel;
class QLineEdit;
class QMainWindow;

namespace vantrel {

class FaceButton;

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // The main window whose menus and title a good login sets: the window this one lives in,
    // else the top-level window named MDIForm1.
    QMainWindow* mainWindow() const;

signals:
    // After a good login, before the window closes: the main window shows the home dashboard.
    void loggedIn();
    // Escape: the company list is shown again.
    void backToCompanyList();

public slots:
    void cmdLogin_Click();

private:
    void GetLoginDetail();

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    FaceButton* cmdLogin;
    QLabel* lblLastLogin;
    QLineEdit* txtLoginID;
};

} // namespace vantrel
