/*
 * Builds the log that both the query tests and the screen tests read, by inserting logins straight
 * into their table and sending rows through GetAddTimeLine. The writer takes the user and login
 * from the global Session, so write() sets Session before each row and leaves it at the last
 * writer. fillLog() goes from users to logins to rows, then changes one row directly; the orders
 * and counts that the tests expect follow from its dates and amounts.
 */
#pragma once
// A small activity log: two users, three logins (the newest still open) and rows written through the
// writer the way the document screens write them.
#include "CompanyFixture.h"

#include "common/Session.h"
#include "platform/Dates.h"
#include "users/TimeLine.h"

#include <QDateTime>

class TimeLineFixture : public CompanyFixture {
protected:
    // An empty logout is stored as NULL, not as empty text, and that marks the login as still in
    // progress.
    void addLogin(qint64 loginNo, qint64 userId, const QString& loginAt, const QString& logout = {}) {
        db().exec(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginDateTime, LogOut) VALUES (?, ?, ?, ?)"),
                  {loginNo, userId, loginAt, logout.isEmpty() ? QVariant() : QVariant(logout)});
    }
    // Writes one row as the user of `loginNo` would.
    void write(qint64 loginNo, qint64 userId, const QString& userName, const vantrel::TimeLineEntry& e) {
        vantrel::Session.SessionLoginNo = loginNo;
        vantrel::Session.LoginUserID = QString::number(userId);
        vantrel::Session.LoginUserName = userName;
        vantrel::GetAddTimeLine(db(), e);
    }
    // quickEntry keeps its default here, so a quick entry has to be built field by field, as the
    // Quick Payment row in fillLog() is.
    static vantrel::TimeLineEntry entry(qint64 voucherId, const QString& date, const QString& kind, const QString& action,
                                        const QString& number, const QString& description, double amount) {
        return {.voucherId = voucherId, .entryDate = vantrel::fromIsoDate(date), .kind = kind, .action = action,
                .number = number, .description = description, .amount = amount};
    }
    // Login 1 (Asha, closed), 2 (Ravi, closed), 3 (Asha, open), with seven rows in April and one in May.
    void fillLog() {
        addPlainUser(1, QStringLiteral("Asha"), QStringLiteral("SUPER USER"), QVariant());
        addPlainUser(2, QStringLiteral("Ravi"), QStringLiteral("CASHIER"), QVariant());
        addLogin(1, 1, QStringLiteral("2025-04-02 09:00:00"), QStringLiteral("2025-04-02 17:30:00"));
        addLogin(2, 2, QStringLiteral("2025-04-03 10:15:00"), QStringLiteral("2025-04-03 18:00:00"));
        addLogin(3, 1, QStringLiteral("2025-04-05 08:45:00"));
        using namespace vantrel;
        write(1, 1, QStringLiteral("Asha"), entry(11, "2025-04-02", "OPD", TimeLineAction::New, "12", "Meena Kumari,", 100));
        // Written second but dated a day before voucher 11, so written order and date order differ
        // within login 1.
        write(1, 1, QStringLiteral("Asha"), entry(12, "2025-04-01", "OPD Billing", TimeLineAction::New, "7", "D'Souza,", 1500));
        write(2, 2, QStringLiteral("Ravi"), entry(11, "2025-04-03", "OPD", TimeLineAction::Modify, "12", "Meena Kumari,", 2100));
        write(2, 2, QStringLiteral("Ravi"),
              {.voucherId = 13, .entryDate = fromIsoDate(QStringLiteral("2025-04-03")), .kind = QStringLiteral("Quick Payment"),
               .action = TimeLineAction::New, .number = QStringLiteral("Q-4"), .description = QStringLiteral("Power House (250+0)"),
               .amount = 250, .quickEntry = true});
        write(3, 1, QStringLiteral("Asha"), entry(11, "2025-04-05", "OPD", TimeLineAction::Print, "12", "Meena Kumari,", 2100));
        write(3, 1, QStringLiteral("Asha"), entry(11, "2025-04-05", "OPD", TimeLineAction::Delete, "12", "Meena Kumari,", 2100));
        // Dated the 4th but written after the two rows of the 5th, so sorting by date must move it
        // to the front of login 3.
        write(3, 1, QStringLiteral("Asha"), entry(14, "2025-04-04", "OPD", TimeLineAction::New, "13", "Raj Kumar Singh,", 150.5));
        write(3, 1, QStringLiteral("Asha"), entry(15, "2025-05-10", "OPD", TimeLineAction::New, "14", "Lata,", 300));
        // One row from another desk.
        db().exec(QStringLiteral("UPDATE TimeLine SET OT1 = 'FRONTDESK' WHERE VoucherID = 14"));
    }
};
