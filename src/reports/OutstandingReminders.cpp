#include "reports/OutstandingReminders.h"

#include "platform/Dates.h"
#include "platform/Http.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <QHash>

#include <map>

namespace vantrel {

namespace {

QVariantMap partyRow(const QVariantMap& header, const QString& title, const OutstandingParty& p) {
    QVariantMap m = header;
    m.insert(QStringLiteral("T1"), p.name);
    m.insert(QStringLiteral("T19"), p.mobile);
    m.insert(QStringLiteral("N1"), p.amount());
    m.insert(QStringLiteral("T17"), title);
    return m;
}

} // namespace

QString outstandingPrintTitle(OutstandingSide side, const QDate& asOn) {
    return (side == OutstandingSide::Receivable ? QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON : ")
                                                : QStringLiteral("OUTSTANDING PAYABLE REPORT AS ON : ")) +
           typedDate(asOn);
}

std::vector<QVariantMap> outstandingPrintRows(const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                                              const std::vector<OutstandingParty>& parties) {
    const QString title = outstandingPrintTitle(side, asOn);
    std::vector<QVariantMap> out;
    out.reserve(parties.size());
    for (const OutstandingParty& p : parties) {
        QVariantMap m = partyRow(header, title, p);
        if (side == OutstandingSide::Receivable) {
            m.insert(QStringLiteral("T20"), p.city);
            m.insert(QStringLiteral("T31"), p.groupName);
            m.insert(QStringLiteral("T22"), p.area);
            m.insert(QStringLiteral("T23"), p.groupName);
        }
        out.push_back(std::move(m));
    }
    return out;
}

void stampAccountAreaAndGroup(Database& companyDb, std::vector<QVariantMap>& rows, const std::vector<OutstandingParty>& parties) {
    for (size_t i = 0; i < rows.size() && i < parties.size(); ++i) {
        rows[i].remove(QStringLiteral("T22"));
        rows[i].remove(QStringLiteral("T23"));
        Recordset rs = companyDb.query(QStringLiteral("SELECT OT20, AccountsGroupName FROM Account WHERE AccountID = ?"), {parties[i].accountId});
        if (!rs.next()) continue;
        rows[i].insert(QStringLiteral("T22"), rs.text(QStringLiteral("OT20")));
        rows[i].insert(QStringLiteral("T23"), rs.text(QStringLiteral("AccountsGroupName")));
    }
}

std::vector<QVariantMap> groupedOutstandingPrintRows(const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                                                     const std::vector<OutstandingGroup>& groups) {
    const QString title = outstandingPrintTitle(side, asOn);
    std::vector<QVariantMap> out;
    for (const OutstandingGroup& g : groups)
        for (const OutstandingParty& p : g.parties) {
            QVariantMap m = partyRow(header, title, p);
            m.insert(QStringLiteral("T31"), g.name);
            out.push_back(std::move(m));
        }
    return out;
}

QString outstandingSmsTemplate(Database& companyDb) {
    Recordset rs = companyDb.query(QStringLiteral("SELECT ON2, OM1 FROM Material WHERE MaterialName = 'Outstanding Receivable'"));
    QString text;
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
    if (parties.empty()) return batch;
    // One read for every party's columns.
    QStringList marks;
    Params ids;
    for (const PartyReminder& p : parties) {
        marks << QStringLiteral("?");
        ids.push_back(p.accountId);
    }
    std::map<qint64, QHash<QString, QString>> accounts;
    Recordset rs = companyDb.query(QStringLiteral("SELECT AccountID, AccountName, address, Address2, city, State, phone, mobile, email,"
                                                  " ContactPerson, OT1, OT2 FROM Account WHERE AccountID IN (%1)")
                                       .arg(marks.join(QLatin1Char(','))),
                                   ids);
    while (rs.next()) {
        auto col = [&](const char* c) { return rs.text(QLatin1String(c)); };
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
        if (it == accounts.end()) continue;
        const QString mobile = smsMobile(it->second.value(QStringLiteral("Mobile")));
        if (mobile.isEmpty()) {
            ++batch.withoutMobile;
            continue;
        }
        const QHash<QString, QString>& account = it->second;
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
        QString message = text;
        for (const auto& [field, value] : steps)
            message.replace(QLatin1Char('{') + QLatin1String(field) + QLatin1Char('}'), value, Qt::CaseSensitive);
        batch.messages.push_back({mobile, message});
    }
    return batch;
}

std::vector<SmsResult> sendReminders(const SmsGateway& gateway, const std::vector<SmsReminder>& messages) {
    std::vector<SmsResult> out;
    out.reserve(messages.size());
    // Given up part way, the messages sent so far are still logged; the rest say they were not sent.
    for (const SmsReminder& m : messages) {
        try {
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
