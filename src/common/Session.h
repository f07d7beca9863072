#pragma once
// The login state: what a good login sets and every screen reads. One place, so closing a company
// can reset it in one call.

#include "common/LoginUser.h"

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
    // SMS gateway address pieces, loaded from the company's options at login.
    QString SmsUrlPart1;
    QString SmsUrlPart2;
    QString SmsUrlPart3;
    bool loggedIn = false;
};

inline SessionState Session;

inline void resetSession() { Session = SessionState{}; }

// The logged-in user, as screens hand it to the logic.
inline LoginUser loggedInUser() { return {Session.LoginUserName, Session.LoginUserID, Session.LoginUserPosition}; }

} // namespace vantrel
