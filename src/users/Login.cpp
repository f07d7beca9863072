#include "users/Login.h"

#include "common/Session.h"
#include "common/SmsGateway.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/PasswordHash.h"
#include "ui/InputHold.h"
#include "users/Rights.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace vantrel {

namespace {

struct StoredPassword {
    bool present = false;
    QString value;
};

StoredPassword readPassword(const Recordset& rs, const QString& column) {
    return {!rs.isNull(column), rs.text(column)};
}

// Checked when no password of the name is a hash (a name that is no user, or passwords missing or
// kept in the clear): the hash of a random secret that was thrown away when it was made, so that no
// password matches it, made once with the costs of every stored hash (hashPassword's). Every attempt
// costs one hash check, whatever the name, and no start pays for making one.
const char* const kNoUsersHash = "$argon2id$v=19$m=65536,t=2,p=1$+vZ89TqwHtsWG4OhuR7U0w$HU9BvVpywf7JSVseR+r8aEy0LFupkHHeJwmDdrj6mnQ";

const QString kFailuresTable = QStringLiteral("LoginFailures");

// Whether the typed password (upper-cased, as the hashes are of the upper-cased password) is either
// of the user's. A value still in the clear (from before hashing) is compared the old way. One hash
// check where both columns hold the same hash, as every user saved by the program does; a second
// only for a user whose two passwords differ and the first did not match.
bool passwordsMatch(const StoredPassword& first, const StoredPassword& second, const QString& upperTyped) {
    QStringList hashes;
    bool clearMatches = false;
    for (const StoredPassword& p : {first, second}) {
        if (!p.present) continue;
        if (!isPasswordHash(p.value)) clearMatches = clearMatches || p.value.toUpper() == upperTyped;
        else if (!hashes.contains(p.value)) hashes << p.value;
    }
    if (hashes.isEmpty()) return verifyPassword(QString::fromLatin1(kNoUsersHash), upperTyped) || clearMatches;
    for (const QString& hash : hashes)
        if (verifyPassword(hash, upperTyped)) return true;
    return clearMatches;
}

// Waits in steps, the windows painting and input held, so the window stays drawn while it waits.
void pauseKeepingWindows(qint64 ms) {
    const InputHold hold;
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        InputHold::pulse();
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(until.remainingTime(), 1, 20)));
    }
}

} // namespace

QString noUsersHashForTests() { return QString::fromLatin1(kNoUsersHash); }

LoginThrottle::LoginThrottle(Clock clock, Sleeper sleeper) : clock_(std::move(clock)), sleeper_(std::move(sleeper)) {
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!sleeper_) sleeper_ = pauseKeepingWindows;
}

LoginThrottle& LoginThrottle::shared() {
    static LoginThrottle& throttle = *new LoginThrottle;
    return throttle;
}

qint64 LoginThrottle::pauseFor(Database& db, const QString& name) const {
    if (!db.tableExists(kFailuresTable)) return 0;
    Recordset rs = db.query(QStringLiteral("SELECT Failures, LastAt FROM LoginFailures WHERE UserName = ? COLLATE BINARY"), {name});
    if (!rs.next()) return 0;
    const qint64 count = rs.value(0).toLongLong();
    // A clock set back counts as a quiet spell too: no count outlives its spell.
    if (count < kFreeAttempts || std::abs(clock_() - rs.value(1).toLongLong()) > kForgetAfterMs) return 0;
    const int doublings = int(std::min<qint64>(count - kFreeAttempts, 15));
    return std::min(kFirstPauseMs << doublings, kLongestPauseMs);
}

void LoginThrottle::waitFor(Database& db, const QString& name) const {
    if (const qint64 ms = pauseFor(db, name); ms > 0) sleeper_(ms);
}

void LoginThrottle::failed(Database& db, const QString& name) {
    const qint64 now = clock_();
    Transaction t(db);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS LoginFailures (UserName TEXT PRIMARY KEY, Failures INTEGER NOT NULL, "
                           "LastAt INTEGER NOT NULL)"));
    // Names quiet for the spell are forgotten, this one's earlier count too; then one more is counted
    // in one statement, so two desks failing at once count two.
    db.exec(QStringLiteral("DELETE FROM LoginFailures WHERE abs(? - LastAt) > ?"), {now, kForgetAfterMs});
    db.exec(QStringLiteral("INSERT INTO LoginFailures (UserName, Failures, LastAt) VALUES (?, 1, ?) "
                           "ON CONFLICT (UserName) DO UPDATE SET Failures = Failures + 1, LastAt = excluded.LastAt"),
            {name, now});
    t.commit();
}

void LoginThrottle::succeeded(Database& db, const QString& name) {
    if (db.tableExists(kFailuresTable)) db.exec(QStringLiteral("DELETE FROM LoginFailures WHERE UserName = ? COLLATE BINARY"), {name});
}

qint64 nextLoginNo(Database& db) {
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX(LoginNo) FROM Login"));
    return (max.isNull() ? 0 : max.toLongLong()) + 1;
}

LoginOutcome attemptLogin(Database& db, const QString& userName, const QString& password, const QDateTime& now,
                          LoginThrottle& throttle) {
    LoginOutcome out;
    const QString upperName = userName.toUpper();
    throttle.waitFor(db, upperName);
    Recordset users = db.query(QStringLiteral("SELECT * FROM Users ORDER BY rowid"));
    bool found = false;
    while (users.next()) {
        if (users.text(QStringLiteral("UserName")).toUpper() == upperName) {
            found = true;
            break;
        }
    }

    // A name that is no user is checked against a hash too: the answer takes as long whichever it is.
    const QString upperTyped = password.toUpper();
    const StoredPassword p0 = found ? readPassword(users, QStringLiteral("Password")) : StoredPassword{};
    const StoredPassword p1 = found ? readPassword(users, QStringLiteral("Password1")) : StoredPassword{};
    const bool matches = passwordsMatch(p0, p1, upperTyped);
    if (!found || !matches) {
        throttle.failed(db, upperName);
        out.result = found ? LoginResult::WrongPassword : LoginResult::UnknownUser;
        return out;
    }

    const QVariant userId = users.value(QStringLiteral("UserID"));
    const QString userIdText = users.text(QStringLiteral("UserID"));
    const QString name = users.text(QStringLiteral("UserName"));
    const QString position = users.text(QStringLiteral("UserPosition"));

    // Clear-text passwords left by older data are replaced by their hashes now that one is known good.
    // The same password gets the same hash in both columns, as the program saves a user: two hashes
    // of one password would cost every later wrong attempt two checks, telling the name is a user's.
    QHash<QString, QString> migrate;
    QHash<QString, QString> hashOf;  // upper-cased password -> its hash
    for (const auto& [column, stored] : {std::pair{QStringLiteral("Password"), p0}, std::pair{QStringLiteral("Password1"), p1}}) {
        if (!stored.present || isPasswordHash(stored.value)) continue;
        const QString upper = stored.value.toUpper();
        if (!hashOf.contains(upper)) hashOf.insert(upper, hashPassword(upper));
        migrate.insert(column, hashOf.value(upper));
    }

    {
        Transaction t(db);
        throttle.succeeded(db, upperName);
        for (auto it = migrate.cbegin(); it != migrate.cend(); ++it)
            db.exec(QStringLiteral("UPDATE Users SET %1 = ? WHERE UserID = ?").arg(it.key()), {it.value(), userId});
        out.loginNo = nextLoginNo(db);
        db.exec(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginDateTime) VALUES (?, ?, ?)"),
                {out.loginNo, userId, isoDateTime(now)});
        t.commit();
    }

    Session.SessionLoginNo = out.loginNo;
    Session.LoginUserName = name;
    Session.LoginUserID = userIdText;
    Session.LoginUserPosition = position;
    Session.loggedIn = true;

    Recordset fy = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear ORDER BY rowid LIMIT 1"));
    if (fy.next()) {
        const QDate start = fy.date(QStringLiteral("StartDate"));
        const QDate end = fy.date(QStringLiteral("EndDate"));
        Session.FYStartYear = start.toString(QStringLiteral("yyyy"));
        Session.FYEndYear = end.toString(QStringLiteral("yyyy"));
        out.yearText = typedDate(start) + QStringLiteral(" To ") + typedDate(end);
    } else {
        Session.FYStartYear.clear();
        Session.FYEndYear.clear();
    }

    Recordset co = db.query(QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
    const bool hasCompany = co.next();
    auto col = [&](const char* c) { return hasCompany ? co.text(QLatin1String(c)) : QString(); };
    Session.CurrentCompanyName = col("CompanyName");
    Session.CurrentCompanySubName = col("SubName");
    Session.PreviousYearFolder = col("OM1");
    Session.CurrentCompanyCountry = col("Country");
    Session.CurrentCompanyCity = col("city");
    Session.MailSender = col("email");
    Session.MailPassword = col("OT3");
    out.city = Session.CurrentCompanyCity;

    out.result = LoginResult::Ok;
    return out;
}

QString lastLoginLine(Database& db) {
    Recordset last = db.query(QStringLiteral("SELECT * FROM Login ORDER BY LoginNo DESC LIMIT 1"));
    if (!last.next()) return {};
    Recordset user = db.query(QStringLiteral("SELECT UserName, UserPosition FROM Users WHERE UserID = ?"),
                              {last.value(QStringLiteral("UserID"))});
    if (!user.next()) return {};
    const QDateTime when = last.dateTime(QStringLiteral("LoginDateTime"));
    return QStringLiteral("Last Login Dt : ") + generalDate(when) + QLatin1Char('\n')
           + QStringLiteral(" User : ") + user.text(QStringLiteral("UserName")) + QStringLiteral(" Position : ")
           + user.text(QStringLiteral("UserPosition"));
}

void loadSmsGatewayParts(Database& db) {
    // Without an options row the parts loaded before stay.
    if (!db.query(QStringLiteral("SELECT 1 FROM Options LIMIT 1")).next()) return;
    const SmsGateway g = readSmsGateway(db);
    Session.SmsUrlPart1 = g.part1;
    Session.SmsUrlPart2 = g.part2;
    Session.SmsUrlPart3 = g.part3;
}

bool displayMenuVisible(Database& db, const QString& position) { return mayDisplayReports(db, position); }

QString loginTitle(const TitleParts& p) {
    return p.programName + QStringLiteral(" #") + p.releaseTag + QStringLiteral(" [") + p.companyName + QLatin1Char(',') + p.city
           + QStringLiteral(" ]") + QStringLiteral(" [FY=") + p.yearText + QLatin1Char(']') + QStringLiteral(" User = ")
           + QLatin1Char(' ') + p.userName + QStringLiteral(" [") + p.position + QLatin1Char(']') + QStringLiteral(" @")
           + p.companyFolder;
}

} // namespace vantrel
