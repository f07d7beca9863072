#pragma once
// A rating of zero to five stars and a feedback text, sent to the maker's feedback service.

#include <QWidget>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QToolButton;

namespace vantrel {

class FaceButton;

class frmFeedbackRating : public QWidget {
    Q_OBJECT
public:
    explicit frmFeedbackRating(QWidget* parent = nullptr);

    // The query of a feedback, every value percent-encoded, keys in the service's order.
    QString feedbackQuery() const;

public slots:
    void ImgRate_Click(int index);
    void cmdSubmit_Click();

private:
    void CompnyInfo();
    void PartnerInfo();

    QToolButton* ImgRate[6];
    QLineEdit* txtName;
    QLineEdit* txtMobile;
    QLineEdit* txtCity;
    QPlainTextEdit* txtComments;
    FaceButton* cmdSubmit;
    QToolButton* lblClose;
    QFrame* fraHidden;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompanyAddress;
    QLineEdit* txtCompanyCity;
    QLineEdit* txtCompanyState;
    QLineEdit* txtCompanyPhone;
    QLineEdit* txtCompanyMobile;
    QLineEdit* txtCompanyEmail;
    QLineEdit* txtPartnerCode;
    QLineEdit* txtPartnerCompany;
    QLineEdit* txtPartnerMobile;
    QLineEdit* txtRatingCount;
    QLabel* ImgWhite;  // the unlit star
    QLabel* ImgGreen;  // the lit star
};

} // namespace vantrel
