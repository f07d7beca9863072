#include "ipd/PatientLists.h"

#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "users/Rights.h"

#include <QDateEdit>

namespace vantrel {

std::pair<QDateEdit*, QDateEdit*> periodPickers(QWidget* parent) {
    const std::pair p{named(new QDateEdit(QDate::currentDate(), parent), "dtpFromDate"),
                      named(new QDateEdit(QDate::currentDate(), parent), "dtpToDate")};
    for (QDateEdit* d : {p.first, p.second}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
    }
    return p;
}

bool mayPrintPatientList(const QString& area) {
    if (mayDo(CompanyDb, area, Session.LoginUserPosition, RightAction::Print)) return true;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("You are not authorised for this action"));
    return false;
}

} // namespace vantrel
