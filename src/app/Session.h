#pragma once
// The login state: what a good login sets and every screen reads. One place, so closing a company
// can reset it in one call.

#include <QString>

namespace vantrel {

struct SessionState {
    qint64 SessionLoginNo = 0;
    QString LoginUserName;
    QString LoginUserID;
    QString LoginUserPosition;
    QString FYStartYear;
    QString FYEndYear;
    QString CurrentCompanyName;
    QString CurrentCompanySubName;
    QString CurrentCompanyCountry;
    QString CurrentCompanyCity;
    QString PreviousYearFolder;
    QString MailSender;
    QString MailPassword;
    bool loggedIn = false;
};

inline SessionState Session;

} // namespace vantrel
