/*
 * Checks the log's writer, the queries behind its lists and the clearing of the log directly
 * against the database, with no windows. Tests on the first fixture write their own rows or call
 * fillLog(), then compare what the query functions return. The second fixture has its own users,
 * logins and sales and serves loginSummary() alone. Both turn results into short strings, so that
 * one comparison covers order, membership and content together. The clearing code is read from
 * Settings, so a test that changes it has to remove it again.
 */
#include "TimeLineFixture.h"

#include "common/SharedRoutines.h"
#include "platform/Money.h"
#include "platform/Settings.h"
#include "users/Rights.h"
#include "users/TimeLineQueries.h"

#include <QRegularExpression>
#include <functional>

using namespace vantrel;

namespace {

class TimeLineTest : public TimeLineFixture {
protected:
    // Each group as "login:name", each row under it as "login:voucher/action".
    static QStringList shape(const std::vector<TimeLineGroup>& groups, bool withHeaders = false) {
        QStringList s;
        for (const TimeLineGroup& g : groups) {
            // Without headers, a login that is listed with no rows cannot be told from one that is
            // not listed at all.
            if (withHeaders) s << QStringLiteral("%1:%2").arg(g.loginNo).arg(g.userName);
            for (const TimeLineRow& r : g.rows) s << QStringLiteral("%1:%2/%3").arg(g.loginNo).arg(r.voucherId).arg(r.action);
        }
        return s;
    }
    // Both ends belong to the range, and it applies to the document's date. The rows are written
    // on the day of the run, yet an April 2025 range finds them.
    static TimeLineFilter april() { return {.from = QDate(2025, 4, 1), .to = QDate(2025, 4, 30)}; }
    qint64 logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TimeLine")).toLongLong(); }
};

TEST_F(TimeLineTest, WriterFillsTheRowFromTheEntryAndTheSession) {
    // User, name and login number reach the row from Session, not from the entry, so values are
    // set that the checks below can recognise.
    Session.SessionLoginNo = 41;
    Session.LoginUserID = QStringLiteral("3");
    Session.LoginUserName = QStringLiteral("Asha");
    GetAddTimeLine(db(), {.voucherId = 77, .entryDate = QDate(2025, 6, 9), .kind = QStringLiteral("OPD Billing"),
                          .action = TimeLineAction::Modify, .number = QStringLiteral("19"),
                          .description = QStringLiteral("Meena,"), .amount = 99.999});
    GetAddTimeLine(db(), {.voucherId = 78, .entryDate = QDate(2025, 6, 10), .kind = QStringLiteral("Quick Receipt"),
                          .action = TimeLineAction::New, .number = QStringLiteral("R-2"),
                          .description = QStringLiteral("Cash (50+5)"), .amount = 50, .quickEntry = true});
    // In SQLite, rowid order is here the order in which the two rows were written.
    Recordset r = db().query(QStringLiteral("SELECT * FROM TimeLine ORDER BY rowid"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer(QStringLiteral("VoucherID")), 77);
    EXPECT_EQ(r.text(QStringLiteral("EntryDate")), QStringLiteral("2025-06-09"));
    // EntryDate holds the document's day, while OD1 holds the day the row was written.
    EXPECT_EQ(r.text(QStringLiteral("OD1")), isoDate(QDate::currentDate()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d [AP]M$")).match(r.text(QStringLiteral("EntryTime"))).hasMatch())
        << r.text(QStringLiteral("EntryTime")).toStdString();
    EXPECT_EQ(r.integer(QStringLiteral("UserID")), 3);
    EXPECT_EQ(r.text(QStringLiteral("UserName")), QStringLiteral("Asha"));
    EXPECT_EQ(r.integer(QStringLiteral("LoginNo")), 41);
    EXPECT_EQ(r.text(QStringLiteral("TransactionType")), QStringLiteral("OPD Billing"));
    EXPECT_EQ(r.text(QStringLiteral("ActionTaken")), QStringLiteral("Modify"));
    // The number is kept twice, as an integer in VchNo and as typed in OT2. Only the text column
    // can hold one such as "R-2".
    EXPECT_EQ(r.integer(QStringLiteral("VchNo")), 19);
    EXPECT_EQ(r.text(QStringLiteral("OT2")), QStringLiteral("19"));
    EXPECT_EQ(r.text(QStringLiteral("Description")), QStringLiteral("Meena,"));
    // 99.999 is rounded to two decimals before it is stored.
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("TotalAmount")), 100.0);
    EXPECT_EQ(r.text(QStringLiteral("OT1")), GetComputerNameText());
    ASSERT_TRUE(r.next());
    // A quick entry leaves the number column, the day and the time empty but keeps the typed number.
    EXPECT_TRUE(r.isNull(QStringLiteral("VchNo")));
    EXPECT_TRUE(r.isNull(QStringLiteral("OD1")));
    EXPECT_TRUE(r.isNull(QStringLiteral("EntryTime")));
    EXPECT_EQ(r.text(QStringLiteral("OT2")), QStringLiteral("R-2"));
    EXPECT_FALSE(r.next());
}

TEST_F(TimeLineTest, RowGoesWithTheDocumentsOwnTransaction) {
    auto saveDocument = [&](qint64 id, bool commit) {
        // Leaving the scope without commit() rolls back the Voucher row and the log row together.
        // The writer must therefore not commit by itself, or a document that was never saved would
        // leave a trace in the log.
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType) VALUES (?, ?, 'OPD')"), {id, id});
        GetAddTimeLine(db(), entry(id, "2025-04-02", "OPD", TimeLineAction::New, QString::number(id), "A,", 10));
        if (commit) t.commit();
    };
    saveDocument(1, false);
    EXPECT_EQ(logRows(), 0);
    saveDocument(2, true);
    // Document 2 is the one that was committed; together with the count of 1 this shows that
    // nothing of document 1 came back.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VoucherID FROM TimeLine")).toLongLong(), 2);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(TimeLineTest, GroupsByLoginNewestFirstWithRowsByDocumentDate) {
    fillLog();
    const auto groups = loadTimeLine(db(), april());
    // Within a login the rows go by document date, and rows of one date keep the order they were
    // written in. Login 3 gives 14 (4 April), then Print and Delete of 11 (both 5 April); login 1
    // gives 12 (1 April) before 11 (2 April). Voucher 15, dated in May, is left out.
    EXPECT_EQ(shape(groups, true),
              QStringList({"3:Asha", "3:14/New", "3:11/Print", "3:11/Delete", "2:Ravi", "2:11/Modify", "2:13/New", "1:Asha",
                           "1:12/New", "1:11/New"}));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_FALSE(groups[0].logoutAt.isValid());  // the login in progress
    EXPECT_EQ(groups[1].logoutAt, QDateTime(QDate(2025, 4, 3), QTime(18, 0)));
    EXPECT_EQ(groups[1].rows[1].entryTime, QString());  // quick entries have no time
    EXPECT_EQ(groups[1].rows[1].number, QStringLiteral("Q-4"));
}

TEST_F(TimeLineTest, EachFilterNarrowsTheList) {
    fillLog();
    // set changes only the fields a case is about, and expected lists the rows without their login
    // headers.
    struct Case {
        const char* name;
        std::function<void(TimeLineFilter&)> set;
        QStringList expected;
    };
    // The seven April rows in list order. Each narrower result below keeps this order.
    const QStringList all{"3:14/New", "3:11/Print", "3:11/Delete", "2:11/Modify", "2:13/New", "1:12/New", "1:11/New"};
    // A kind must match whole: "opd" finds OPD in any case but not OPD Billing, so 1:12 is
    // missing. The other typed texts match from the start. In "2?00" the ? stands for one
    // character, which fits 2100.00 but not 250.00. "[DL]" accepts either letter first and finds
    // D'Souza; Lata also fits but lies in May. "%" and "_" match only themselves, so they find
    // nothing here.
    const std::vector<Case> cases = {
        {"nothing chosen", [](TimeLineFilter&) {}, all},
        {"kind", [](TimeLineFilter& f) { f.kind = QStringLiteral("OPD Billing"); }, {"1:12/New"}},
        {"kind in other case", [](TimeLineFilter& f) { f.kind = QStringLiteral("opd"); },
         {"3:14/New", "3:11/Print", "3:11/Delete", "2:11/Modify", "1:11/New"}},
        {"user", [](TimeLineFilter& f) { f.user = QStringLiteral("Ravi"); }, {"2:11/Modify", "2:13/New"}},
        {"action", [](TimeLineFilter& f) { f.action = QStringLiteral("Delete"); }, {"3:11/Delete"}},
        {"amount from its start", [](TimeLineFilter& f) { f.amount = QStringLiteral("1"); }, {"3:14/New", "1:12/New", "1:11/New"}},
        {"amount with ?", [](TimeLineFilter& f) { f.amount = QStringLiteral("2?00"); }, {"3:11/Print", "3:11/Delete", "2:11/Modify"}},
        {"machine", [](TimeLineFilter& f) { f.machine = QStringLiteral("front"); }, {"3:14/New"}},
        {"description with apostrophe", [](TimeLineFilter& f) { f.description = QStringLiteral("D'S"); }, {"1:12/New"}},
        {"description with stars", [](TimeLineFilter& f) { f.description = QStringLiteral("*Kumar*"); },
         {"3:14/New", "3:11/Print", "3:11/Delete", "2:11/Modify", "1:11/New"}},
        {"percent is only a character", [](TimeLineFilter& f) { f.description = QStringLiteral("%"); }, {}},
        {"underscore is only a character", [](TimeLineFilter& f) { f.description = QStringLiteral("_"); }, {}},
        {"open bracket", [](TimeLineFilter& f) { f.description = QStringLiteral("["); }, {}},
        {"brackets of a set", [](TimeLineFilter& f) { f.description = QStringLiteral("[DL]"); }, {"1:12/New"}},
        {"number", [](TimeLineFilter& f) { f.number = QStringLiteral("Q-"); }, {"2:13/New"}},
        {"two filters", [](TimeLineFilter& f) { f.user = QStringLiteral("Asha"); f.amount = QStringLiteral("2"); },
         {"3:11/Print", "3:11/Delete"}},
        {"one day", [](TimeLineFilter& f) { f.from = f.to = QDate(2025, 4, 5); }, {"3:11/Print", "3:11/Delete"}},
        {"range ending before it starts", [](TimeLineFilter& f) { f.from = QDate(2025, 4, 30); f.to = QDate(2025, 4, 1); }, {}},
        {"range without activity", [](TimeLineFilter& f) { f.from = f.to = QDate(2025, 6, 1); }, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh April filter, so no choice carries over to the next one.
        TimeLineFilter f = april();
        c.set(f);
        EXPECT_EQ(shape(loadTimeLine(db(), f)), c.expected) << c.name;
    }
}

TEST_F(TimeLineTest, LoginOfADeletedUserKeepsTheLoggedNameAndTheListGoesOn) {
    fillLog();
    // Only the Users row goes; the login and its log rows stay. The group must not vanish or end
    // the list early, and its name has to come from the UserName that the writer stored with the
    // rows.
    db().exec(QStringLiteral("DELETE FROM Users WHERE UserID = 2"));
    const auto groups = loadTimeLine(db(), april());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].userName, QStringLiteral("Asha"));
    EXPECT_EQ(groups[1].userName, QStringLiteral("Ravi"));  // as his rows name him
    EXPECT_EQ(groups[1].rows.size(), 2u);
    EXPECT_EQ(groups[2].userName, QStringLiteral("Asha"));
}

// Amounts an older file keeps with a third decimal that lies a hair below its half in binary (2.675,
// 1.005): the box finds a row by the figure the list shows it at, never by another rounding of it.
TEST_F(TimeLineTest, AnAmountBoxFindsARowByTheFigureItShows) {
    fillLog();
    // Set directly in the table, because the writer rounds to two decimals and could not produce
    // such an amount.
    db().exec(QStringLiteral("UPDATE TimeLine SET TotalAmount = 2.675 WHERE VoucherID = 14"));
    db().exec(QStringLiteral("UPDATE TimeLine SET TotalAmount = 1.005 WHERE VoucherID = 12"));
    QStringList shown;
    for (const TimeLineGroup& g : loadTimeLine(db(), april()))
        for (const TimeLineRow& r : g.rows)
            if (r.voucherId == 12 || r.voucherId == 14) shown << money::text(r.amount);
    // Voucher 14 comes first because login 3 is listed before login 1.
    EXPECT_EQ(shown, QStringList({"2.68", "1.01"}));
    // The list shows 2.675 as 2.68, so "2.68" must find the row and "2.67" must not. Rounding the
    // binary value, which lies just under 2.675, would give 2.67 and turn both answers round.
    const struct {
        const char* box;
        QStringList expected;
    } cases[] = {{"2.68", {"3:14/New"}}, {"2.67", {}}, {"1.01", {"1:12/New"}}, {"1.00", {}}};
    for (const auto& c : cases) {
        TimeLineFilter f = april();
        f.amount = QString::fromLatin1(c.box);
        EXPECT_EQ(shape(loadTimeLine(db(), f)), c.expected) << c.box;
    }
}

TEST_F(TimeLineTest, FilterListsHoldEachValueOnce) {
    fillLog();
    // Values come sorted and from the whole log, with no date range; the six OPD rows give one
    // entry.
    EXPECT_EQ(timeLineValues(db(), TimeLineColumn::Kind), QStringList({"OPD", "OPD Billing", "Quick Payment"}));
    EXPECT_EQ(timeLineValues(db(), TimeLineColumn::User), QStringList({"Asha", "Ravi"}));
    EXPECT_EQ(timeLineValues(db(), TimeLineColumn::Action), QStringList({"Delete", "Modify", "New", "Print"}));
}

TEST_F(TimeLineTest, HistoryOfADeletedDocumentKeepsEveryRow) {
    fillLog();
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 11"));
    QStringList seen;
    // The history is read from the log, oldest first, with the user's name as each row holds it,
    // so it does not need the document to exist.
    for (const TimeLineRow& r : documentHistory(db(), 11)) seen << r.action + QLatin1Char('/') + r.userName;
    EXPECT_EQ(seen, QStringList({"New/Asha", "Modify/Ravi", "Print/Asha", "Delete/Asha"}));
    // A document that was never logged gives an empty list, not an error.
    EXPECT_TRUE(documentHistory(db(), 999).empty());
}

TEST_F(TimeLineTest, ClearingNeedsTheExactCodeWhoeverAsks) {
    // One digit short, a space before, a space after, an unrelated number and nothing at all: the
    // typed text is neither trimmed nor accepted in part.
    const char* refused[] = {"86421357", " 864213579", "864213579 ", "0", ""};
    fillLog();
    const qint64 before = logRows();
    for (const char* typed : refused) {
        EXPECT_EQ(clearTimeLine(db(), QString::fromLatin1(typed)), ClearOutcome::WrongCode) << typed;
        // A refusal must also leave the log untouched, so the count is compared after each try and
        // not only at the end.
        EXPECT_EQ(logRows(), before) << typed;
    }
    EXPECT_EQ(clearTimeLine(db(), QStringLiteral("864213579")), ClearOutcome::Cleared);
    EXPECT_EQ(logRows(), 0);
}

TEST_F(TimeLineTest, ClearingCodeIsASetting) {
    fillLog();
    Settings::set(QStringLiteral("Timeline/ClearCode"), QStringLiteral("5150"));
    // The results are collected first and checked only after the setting is removed, so the
    // changed code does not outlive the calls that need it.
    const ClearOutcome old = clearTimeLine(db(), QStringLiteral("864213579"));
    const qint64 left = logRows();
    const ClearOutcome changed = clearTimeLine(db(), QStringLiteral("5150"));
    Settings::remove(QStringLiteral("Timeline/ClearCode"));
    EXPECT_EQ(old, ClearOutcome::WrongCode);
    // Shows that the default code cleared nothing while another was set; the second call then had
    // all 8 rows to remove.
    EXPECT_EQ(left, 8);
    EXPECT_EQ(changed, ClearOutcome::Cleared);
    // With the setting gone, the default code is in force again.
    EXPECT_EQ(timeLineClearCode(), QStringLiteral("864213579"));
}

// Places logins within a minute or a second of the range's limits, gives two users names that
// begin alike, and adds inventory rows that must not count as sales, so that each rule of the
// summary has a row that would show it broken.
class LoginSummaryTest : public TimeLineFixture {
protected:
    static QStringList shape(const std::optional<std::vector<LoginSummaryRow>>& rows) {
        // "none" stands for no list at all, the answer when a typed name matches no user. A list
        // without logins comes out empty instead, so the two cannot be confused.
        if (!rows) return {QStringLiteral("none")};
        QStringList s;
        for (const LoginSummaryRow& r : *rows) s << QStringLiteral("%1 %2 %3").arg(r.loginNo).arg(r.userName).arg(r.sale);
        return s;
    }
    void SetUp() override {
        TimeLineFixture::SetUp();
        addPlainUser(1, QStringLiteral("Asha"), QStringLiteral("SUPER USER"), QVariant());
        addPlainUser(2, QStringLiteral("Ravi"), QStringLiteral("CASHIER"), QVariant());
        addPlainUser(3, QStringLiteral("Ravindra"), QStringLiteral("CASHIER"), QVariant());
        addLogin(1, 2, QStringLiteral("2025-04-09 23:59:00"), QStringLiteral("2025-04-10 00:30:00"));
        addLogin(2, 1, QStringLiteral("2025-04-10 00:00:00"));
        addLogin(3, 2, QStringLiteral("2025-04-10 00:01:00"));
        addLogin(4, 3, QStringLiteral("2025-04-08 12:00:00"));
        addLogin(5, 9, QStringLiteral("2025-04-09 08:00:00"));  // a user since deleted
        addLogin(6, 1, QStringLiteral("2025-04-07 23:59:59"));
        // The row carries a user but no login number, so a total can only be worked out by user.
        auto sale = [&](qint64 userId, const char* kind, const char* sub, double amount) {
            db().exec(QStringLiteral("INSERT INTO Inventory (TransactionType, SubType, UserID, BasicAmount) VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(kind), QString::fromLatin1(sub), userId, amount});
        };
        // Only rows that are both Sale and Quick count. Ravi's total is 500 + 20.5 = 520.5 without
        // the Bill of 900, and Asha's is 70 without the Purchase of 4.
        sale(2, "Sale", "Quick", 500);
        sale(2, "Sale", "Quick", 20.5);
        sale(2, "Sale", "Bill", 900);
        sale(1, "Sale", "Quick", 70);
        sale(1, "Purchase", "Quick", 4);
    }
};

TEST_F(LoginSummaryTest, RangeRunsToTheStartOfTheDayAfterTo) {
    // Logins come by time, and the upper limit is midnight at the start of 10 April, itself
    // included. Login 2 at 00:00:00 is in and login 3 at 00:01:00 is out; login 6, one second
    // before 8 April, is out as well. Login 5 has no user left, so its name is empty and two
    // spaces stand before the 0.
    EXPECT_EQ(shape(loginSummary(db(), QDate(2025, 4, 8), QDate(2025, 4, 9))),
              QStringList({"4 Ravindra 0", "5  0", "1 Ravi 520.5", "2 Asha 70"}));
}

TEST_F(LoginSummaryTest, TypedNameNarrowsToTheLastMatchingUser) {
    const QDate from(2025, 4, 1), to(2025, 4, 30);
    struct Case {
        const char* typed;
        QStringList expected;
    };
    // Without a star the whole name must match, in any case: "ravi" finds Ravi and not Ravindra.
    // "Ravi*" fits both, and only the last of them, Ravindra, is taken, so Ravi's logins drop out.
    // An apostrophe or an open bracket is looked up like other text and matches nobody, without an
    // error.
    const Case cases[] = {
        {"ravi", {"1 Ravi 520.5", "3 Ravi 520.5"}},  // sales by the user, not by the login's number
        {"Ravi*", {"4 Ravindra 0"}},
        {"Nobody", {"none"}},
        {"O'Brien", {"none"}},
        {"[", {"none"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(loginSummary(db(), from, to, QString::fromLatin1(c.typed))), c.expected) << c.typed;
}

} // namespace
