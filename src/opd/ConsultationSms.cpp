/*
 * Decides whether the patient is texted, chooses the template and fills its placeholders; the
 * event's row is looked up anew on each call, and the patient's wording comes from personLabels.
 */
#include "opd/ConsultationSms.h"

#include "messaging/SmsTemplates.h"
#include "platform/Log.h"

namespace vantrel {

// Errors end here as "off"; consultationSmsTemplate lets them through to its caller.
bool consultationSmsSwitchedOn(Database& companyDb) {
    try {
        return smsTemplate(companyDb, kPatientAtEntry).on;
    } catch (...) {
        logCaught(QStringLiteral("consultation text switch"));
        return false;
    }
}

QString consultationSmsTemplate(Database& companyDb, const QString& earlier) {
    // The text of the event's row when it is on; otherwise the earlier text stays.
    const SmsTemplateRow row = smsTemplate(companyDb, kPatientAtEntry);
    return row.on || row.id != 0 ? row.text : earlier;
}

QString consultationSms(const QString& templateText, const ConsultationSmsFields& f) {
    const QString day = QStringLiteral("dd-MM-yyyy");
    // Labels are taken by position (0 OPD number, 2 name, 6 age with gender), so reordering
    // personLabels would silently change the message. An invalid date fills its placeholder with
    // nothing.
    const QStringList labels = personLabels(f.visit);
    return fillSmsTemplate(templateText, {{QStringLiteral("Date"), f.date.toString(day)},
                                          {QStringLiteral("OPD No."), labels[0]},
                                          {QStringLiteral("Patient Name"), labels[2]},
                                          {QStringLiteral("Age"), labels[6]},
                                          {QStringLiteral("Next Visit Date"), f.nextVisit.toString(day)},
                                          {QStringLiteral("Name of Company"), f.companyName},
                                          {QStringLiteral("Current Date"), f.today.toString(day)}});
}

} // namespace vantrel
