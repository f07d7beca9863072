/*
 * Turns listed parties into print rows and SMS messages. The staging functions give
 * stagePrintingRows a header, a row count and a callback that builds the row of an index. For the
 * SMS, outstandingSmsTemplate supplies the text, outstandingReminders joins the parties with their
 * account columns and fills it, and sendReminders passes the finished messages to the gateway. The
 * messages are complete before sending starts, so sending needs no database.
 */
#include "reports/OutstandingReminders.h"

#include "platform/Dates.h"
#include "platform/Http.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <QHash>

#include <map>

namespace vantrel {

namespace {

// The columns both sides and both reports share. N1 is the unsigned amount, so a payable of -500
// prints as 500 and only the title tells the side.
QVariantMap partyLine(const OutstandingParty& p) {
    QVariantMap m;
    m.insert(QStringLiteral("T1"), p.name);
    m.insert(QStringLiteral("T19"), p.mobile);
    m.insert(QStringLiteral("N1"), p.amount());
    return m;
}

QVariantMap withTitle(const QVariantMap& header, OutstandingSide side, const QDate& asOn) {
    // Works on a copy, so the caller's header stays as it was; a T17 already in it is replaced.
    QVariantMap m = header;
    m.insert(QStringLiteral("T17"), outstandingPrintTitle(side, asOn));
    return m;
}

} // namespace

QString outstandingPrintTitle(OutstandingSide side, const QDate& asOn) {
    return (side == OutstandingSide::Receivable ? QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON : ")
                                                : QStringLiteral("OUTSTANDING PAYABLE REPORT AS ON : ")) +
           typedDate(asOn);
}

void stageOutstanding(Database& registerDb, const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                      const std::vector<OutstandingParty>& parties, Database* accounts) {
    stagePrintingRows(registerDb, withTitle(header, side, asOn), parties.size(), [&](size_t i) {
        const OutstandingParty& p = parties[i];
        QVariantMap m = partyLine(p);
        if (side != OutstandingSide::Receivable) return m;
        m.insert(QStringLiteral("T20"), p.city);
        m.insert(QStringLiteral("T31"), p.groupName);
        if (!accounts) {
            m.insert(QStringLiteral("T22"), p.area);
            m.insert(QStringLiteral("T23"), p.groupName);
            return m;
        }
        // One read for each receivable row. The city and T31 above still come from the list, so
        // after a change to the account the row can show its new area and stored group beside the
        // city as listed.
        Recordset rs = accounts->query(QStringLiteral("SELECT OT20, AccountsGroupName FROM Account WHERE AccountID = ?"), {p.accountId});
        if (rs.next()) {
            m.insert(QStringLiteral("T22"), rs.text(QStringLiteral("OT20")));
            m.insert(QStringLiteral("T23"), rs.text(QStringLiteral("AccountsGroupName")));
        }
        return m;
    });
}

void stageGroupedOutstanding(Database& registerDb, const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                             const std::vector<OutstandingGroup>& groups) {
    // Rows are asked for by one running index, so the groups are flattened first: groups of 2, 0
    // and 3 parties give 5 rows, and index 2 is the first party of the third group. The pairs
    // point into `groups`, which must not change until staging is done.
    std::vector<std::pair<const OutstandingGroup*, const OutstandingParty*>> listed;
    for (const OutstandingGroup& g : groups)
        for (const OutstandingParty& p : g.parties) listed.emplace_back(&g, &p);
    stagePrintingRows(registerDb, withTitle(header, side, asOn), listed.size(), [&](size_t i) {
        QVariantMap m = partyLine(*listed[i].second);
        m.insert(QStringLiteral("T31"), listed[i].first->name);
        return m;
    });
}

QString outstandingSmsTemplate(Database& companyDb) {
    Recordset rs = companyDb.query(QStringLiteral("SELECT ON2, OM1 FROM Material WHERE MaterialName = 'Outstanding Receivable'"));
    QString text;
    // A row counts only while its ON2 is 1. Should several be switched on, the last one read wins;
    // with none the text stays empty.
    while (rs.next())
        if (rs.number(QStringLiteral("ON2")) == 1) text = rs.text(QStringLiteral("OM1"));
    return text;
}

QString outstandingWhatsappText(const QString& partyName, double amount, const QString& companyName) {
    return QStringLiteral("Dear ") + partyName + QStringLiteral(" Your Balance is ") + money::text(amount) +
           QStringLiteral(". Kindly Pay on time. Ignore this message if already paid.  From: ") + companyName;
}

ReminderBatch outstandingReminders(Database& companyDb, const QString& text, const std::vector<PartyReminder>& parties,
                                   const QDate& asOn, const QString& companyName, const QDate& today) {
    ReminderBatch batch;
    // Returning here also keeps the query below from getting an empty IN list.
    if (parties.empty()) return batch;
    // One read for every party's columns.
    QStringList marks;
    Params ids;
    for (const PartyReminder& p : parties) {
        marks << QStringLiteral("?");
        ids.push_back(p.accountId);
    }
    // Keyed by id because the query promises no order: the messages follow `parties`, and an
    // account given twice is read once but gets two messages.
    std::map<qint64, QHash<QString, QString>> accounts;
    Recordset rs = companyDb.query(QStringLiteral("SELECT AccountID, AccountName, address, Address2, city, State, phone, mobile, email,"
                                                  " ContactPerson, OT1, OT2 FROM Account WHERE AccountID IN (%1)")
                                       .arg(marks.join(QLatin1Char(','))),
                                   ids);
    while (rs.next()) {
        auto col = [&](const char* c) { return rs.text(QLatin1String(c)); };
        // The keys are the placeholder names, looked up again by the same text in the steps below.
        // A key spelled differently there would fill in an empty text without an error.
        accounts[rs.integer(QStringLiteral("AccountID"))] = {
            {QStringLiteral("Party Name"), col("AccountName")},  {QStringLiteral("Address Line 1"), col("address")},
            {QStringLiteral("Address Line 2"), col("Address2")}, {QStringLiteral("City"), col("city")},
            {QStringLiteral("State"), col("State")},             {QStringLiteral("Phone"), col("phone")},
            {QStringLiteral("Mobile"), col("mobile")},           {QStringLiteral("Email"), col("email")},
            {QStringLiteral("Contact Person"), col("ContactPerson")}, {QStringLiteral("Bank Account No."), col("OT2")},
            {QStringLiteral("Bank Name"), col("OT1")}};
    }
    for (const PartyReminder& p : parties) {
        const auto it = accounts.find(p.accountId);
        // An account no longer there is not counted in withoutMobile, so messages and
        // withoutMobile together can be fewer than the parties given.
        if (it == accounts.end()) continue;
        // The message goes to the number smsMobile returns, while {Mobile} in the text shows the
        // number as stored.
        const QString mobile = smsMobile(it->second.value(QStringLiteral("Mobile")));
        if (mobile.isEmpty()) {
            ++batch.withoutMobile;
            continue;
        }
        const QHash<QString, QString>& account = it->second;
        // Filled in twice: the second pass catches a "{Date}" that came in with the party name.
        // The braces belong to the text searched for, so "{Balance as on Date}" and "{Current
        // Date}" are left whole by both passes.
        const QString date = typedDate(asOn);
        // Each placeholder in this order, every occurrence, on the text the one before left: a value
        // that holds a later placeholder is filled again by it.
        const std::pair<const char*, QString> steps[] = {
            {"Date", date},
            {"Party Name", account.value(QStringLiteral("Party Name"))},
            {"Balance as on Date", money::text(p.amount)},
            {"Date", date},
            {"Address Line 1", account.value(QStringLiteral("Address Line 1"))},
            {"Address Line 2", account.value(QStringLiteral("Address Line 2"))},
            {"City", account.value(QStringLiteral("City"))},
            {"State", account.value(QStringLiteral("State"))},
            {"Phone", account.value(QStringLiteral("Phone"))},
            {"Mobile", account.value(QStringLiteral("Mobile"))},
            {"Email", account.value(QStringLiteral("Email"))},
            {"Contact Person", account.value(QStringLiteral("Contact Person"))},
            {"Bank Account No.", account.value(QStringLiteral("Bank Account No."))},
            {"Bank Name", account.value(QStringLiteral("Bank Name"))},
            {"Name of Company", companyName},
            {"Current Date", typedDate(today)},
        };
        // Each party starts from a fresh copy of the template, so no value of one party reaches
        // the next one's message.
        QString message = text;
        for (const auto& [field, value] : steps)
            message.replace(QLatin1Char('{') + QLatin1String(field) + QLatin1Char('}'), value, Qt::CaseSensitive);
        batch.messages.push_back({mobile, message});
    }
    return batch;
}

std::vector<SmsResult> sendReminders(const SmsGateway& gateway, const std::vector<SmsReminder>& messages) {
    // Each message adds one result, sent or given up, so result i belongs to message i.
    std::vector<SmsResult> out;
    out.reserve(messages.size());
    // Given up part way, the messages sent so far are still logged; the rest say they were not sent.
    for (const SmsReminder& m : messages) {
        try {
            // Asked before each message, so once the batch is given up no further request goes
            // out. Throwing leads to the same handler as a give-up inside sendSms, and the loop
            // runs on to give the remaining messages their result.
            if (exchangeGivenUp()) throw ExchangeGivenUp();
            out.push_back(sendSms(gateway, m.mobile, m.message));
        } catch (const ExchangeGivenUp&) {
            SmsResult r;
            r.message = QStringLiteral("The batch was given up before this message was sent.");
            out.push_back(r);
        }
    }
    return out;
}

} // namespace vantrel
