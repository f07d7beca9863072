#pragma once
// The text to the patient once a consultation is saved: the template of "Message to Patient at
// Entry Time", read when sending, with its placeholders filled as the screen's patient labels show
// them (caption words included: "{Patient Name}" becomes "Patient Name : Asha").

#include "opd/ConsultationVisits.h"

#include <QDate>
#include <QString>

namespace vantrel {

class Database;

struct ConsultationSmsFields {
    QDate date;       // the consultation's
    VisitDetails visit;
    QDate nextVisit;
    QString companyName;
    QDate today;
};

// The patient's text is switched on: read once as the screen opens, any failure reading as off.
bool consultationSmsSwitchedOn(Database& companyDb);
// The template as a sending reads it: the text of the event's row (smsTemplate) when it is switched
// on (empty when it holds none); `earlier` when it is not.
QString consultationSmsTemplate(Database& companyDb, const QString& earlier);
// The text sent: the template with its placeholders filled; an empty template gives an empty text.
QString consultationSms(const QString& templateText, const ConsultationSmsFields& f);

} // namespace vantrel
