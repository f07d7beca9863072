#pragma once
// "E-Mail Details": sends the backup archive (and any further files) from the company's mail account.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTextEdit;
class QToolButton;

namespace vantrel {

class FaceButton;

class frmBackupEmail : public QWidget {
    Q_OBJECT
public:
    explicit frmBackupEmail(QWidget* parent = nullptr);

    void addAttachment(const QString& path);
    QStringList attachments() const;

public slots:
    void cmdAdd_Click();
    void cmdSend_Click();
    // Checks the receiver and sends every listed file; returns whether the mail went.
    bool SendMailmod();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* lblClose;
    QLineEdit* txtToEmail;
    QLineEdit* txtCcEmail;
    QLineEdit* txtSubject;
    QTextEdit* txtBody;
    QComboBox* cboFont;
    QComboBox* cboSize;
    QListWidget* lvAttach;
    FaceButton* cmdAdd;
    FaceButton* cmdRemove;
    FaceButton* cmdSend;
    QProgressBar* ProgressBar2;
};

} // namespace vantrel
