#pragma once
// The SMS templates of the clinic's four events, kept as rows of BillSundry (name = the event,
// OM1 = the text with {Field} placeholders, ON2 = "1" when switched on).
//
// A sender asks for the switched-on text of its event and fills the placeholders it knows:
//     if (const auto t = activeSmsTemplate(CompanyDb, kPatientAtEntry))
//         sendSmsFromScreen(this, mobile, fillSmsTemplate(*t, {{"Patient Name", name}, ...}));

#include "books/HeldRows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

class Database;

inline const QString kPatientAtEntry = QStringLiteral("Message to Patient at Entry Time");
inline const QString kDoctorAtEntry = QStringLiteral("Message to Doctor at Entry Time");
inline const QString kPatientAtTestReport = QStringLiteral("Message to Patient at Test Report");
inline const QString kDoctorAtTestReport = QStringLiteral("Message to Doctor at Test Report");

// The four events in list order.
const QStringList& smsTemplateEvents();
// The field names offered for placeholders: patient entry (14) and test report (38).
const QStringList& patientEntryFields();
const QStringList& testReportFields();

struct SmsTemplateRow {
    QString event;
    QString text;
    qint64 id = 0;    // 0: the event has no template yet
    bool on = false;
    HeldRow held;     // the row as it was read
};

// One row per event, in list order; an event's first row by name (any case) is the template the
// window shows and edits, and the one a sender reads.
std::vector<SmsTemplateRow> listSmsTemplates(Database& companyDb);
// Saves the text of `event` under the held row (id 0: a new row, highest BillSundryID + 1). A saved
// template keeps its identifier and is switched off, new or changed. A row gone meanwhile, one whose
// id now holds another row (an other charge shares the table), or saved again at another desk, is
// refused (books/HeldRows.h); so is a new row for an event that has one by then (one row per event).
// Returns the identifier.
qint64 saveSmsTemplate(Database& companyDb, const HeldRow& row, const QString& event, const QString& text);
// Deletes the held row; one gone deletes nothing, one whose id holds another row is refused.
void deleteSmsTemplate(Database& companyDb, const HeldRow& row);
// Switches a saved template on or off; an id of 0 changes nothing; the held row gone or changed is
// refused as a save is.
void switchSmsTemplate(Database& companyDb, const HeldRow& row, bool on);

// The event's template as a sender reads it: the event's first row (any case), as the window shows
// it, on only when its ON2 is exactly 1; empty text and id 0 when it is not on or there is none.
SmsTemplateRow smsTemplate(Database& companyDb, const QString& event);
// The sender's text of the event's template when it is switched on and not empty.
std::optional<QString> activeSmsTemplate(Database& companyDb, const QString& event);
// Replaces each {Field} whose name is in `values`; other braces stay as typed.
QString fillSmsTemplate(const QString& text, const QHash<QString, QString>& values);

// How many SMS a text of `length` characters takes: 1 below `perPart`, then one more per `perPart`,
// at most 10.
int smsParts(int length, int perPart = 160);
// The same for a text as the gateway encodes it: 160 a part when every character is of the GSM
// alphabet (one of its extension characters counts twice), else 70 a part (Devanagari, ...).
int smsParts(const QString& text);

} // namespace vantrel
