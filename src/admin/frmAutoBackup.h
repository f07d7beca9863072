#pragma once
// "AUTO BACKUP": where all work with a company ends. Archives the company (into the archive folder,
// with a copy in the chosen folder, or for the mail window), and returns the program to the company
// list, texting the owner the day's figures when the company asks for it.

#include <QString>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QToolButton;

namespace vantrel {

class FaceButton;

// The shell's part of the return to the company list (caption, company list, side bar, menus,
// dashboard), set at start-up.
inline const QString ReturnToCompanyListHook = QStringLiteral("ReturnToCompanyList");

class frmAutoBackup : public QWidget {
    Q_OBJECT
public:
    explicit frmAutoBackup(QWidget* parent = nullptr);

    // The archive last made by this window in the archive folder (empty until one stands complete).
    QString lastArchive() const { return lastArchive_; }

public slots:
    void GetOptions();
    void cmdPath_Click();
    void cmdBackup_Click();
    void cmdEmailBackup_Click();
    void cmdClose_Click();

private:
    // Makes the archive in the archive folder under a name none of those folders and `alsoFreeIn`
    // holds; returns its path, empty after a failure (shown).
    QString makeArchive(const QStringList& alsoFreeIn);
    void returnToCompanyList();

    QLineEdit* txtPath;
    FaceButton* cmdPath;
    FaceButton* cmdBackup;
    FaceButton* cmdEmailBackup;
    FaceButton* cmdClose;
    QToolButton* lblClose;
    QProgressBar* prgBackup;
    QString summarySwitch_ = QStringLiteral("N");
    QString ownerMobile_;
    QString lastArchive_;
};

} // namespace vantrel
