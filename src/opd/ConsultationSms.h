#pragma once
// The text to the patient once a consultation is saved: the template of "Message to Patient at
// Entry Time", read when sending, with its placeholders filled as the screen's patient labels show
// them (caption words included: "{Patient Name}" becomes "Patient Name : Asha").

#include "opd/ConsultationVisits.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vantrel {

class Database;

struct ConsultationSmsFields {
    QDate date;       // the consultation's
    VisitDetails visit;
    QDate nextVisit;
    QString companyName;
    QDate today;
};

// The filled text, or nothing when the template is switched off, empty, or fills to blanks only.
std::optional<QString> consultationSms(Database& companyDb, const ConsultationSmsFields& f);

} // namespace vantrel
