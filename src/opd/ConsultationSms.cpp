#include "opd/ConsultationSms.h"

#include "messaging/SmsTemplates.h"

namespace vantrel {

std::optional<QString> consultationSms(Database& companyDb, const ConsultationSmsFields& f) {
    const auto text = activeSmsTemplate(companyDb, kPatientAtEntry);
    if (!text) return std::nullopt;
    const QString day = QStringLiteral("dd-MM-yyyy");
    const QStringList labels = personLabels(f.visit);
    const QString filled = fillSmsTemplate(*text, {{QStringLiteral("Date"), f.date.toString(day)},
                                                   {QStringLiteral("OPD No."), labels[0]},
                                                   {QStringLiteral("Patient Name"), labels[2]},
                                                   {QStringLiteral("Age"), labels[6]},
                                                   {QStringLiteral("Next Visit Date"), f.nextVisit.toString(day)},
                                                   {QStringLiteral("Name of Company"), f.companyName},
                                                   {QStringLiteral("Current Date"), f.today.toString(day)}});
    if (filled.trimmed().isEmpty()) return std::nullopt;
    return filled;
}

} // namespace vantrel
