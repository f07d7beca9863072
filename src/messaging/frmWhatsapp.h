#pragma once
// One WhatsApp message through the click-to-chat page in the user's browser.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vantrel {

class FaceButton;

// Every message from the window ends with this line.
extern const QString kWhatsappSuffix;

class frmWhatsapp : public QWidget {
    Q_OBJECT
public:
    explicit frmWhatsapp(QWidget* parent = nullptr);
    // The opener's number and message (the outstanding list fills both).
    void fill(const QString& mobile, const QString& message);

public slots:
    void cmdSend_Click();

private:
    QLineEdit* txtMobile;
    QPlainTextEdit* txtMessage;
    FaceButton* cmdSend;
    QToolButton* lblClose;
};

} // namespace vantrel
