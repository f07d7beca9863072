#include "MessagingFixture.h"
#include "Refusal.h"
#include "messaging/SmsTemplates.h"

using namespace vantrel;

namespace {
class SmsTemplatesTest : public MessagingTest {};
} // namespace

TEST(SmsParts, CountsOneMorePerHundredAndSixtyUpToTen) {
    const std::pair<int, int> cases[] = {{0, 1},   {159, 1},  {160, 2},  {319, 2},   {320, 3},   {959, 6},
                                         {960, 7}, {1119, 7}, {1120, 8}, {1439, 9}, {1440, 10}, {5000, 10}};
    for (const auto& [length, parts] : cases) EXPECT_EQ(smsParts(length), parts) << length;
}

// A text in another script goes as 70 characters a part; GSM text as 160, an escaped sign counting twice.
TEST(SmsParts, CountByTheTextsEncoding) {
    const QString hindi = QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947");  // six characters of Devanagari
    const std::pair<QString, int> cases[] = {
        {QString(159, QLatin1Char('a')), 1},
        {QString(160, QLatin1Char('a')), 2},
        {QString(80, QLatin1Char('{')), 2},                       // 160 septets
        {QString(79, QLatin1Char('{')), 1},
        {hindi.repeated(11).left(69), 1},
        {hindi.repeated(12).left(70), 2},
        {hindi.repeated(24).left(140), 3},
        {QString(100, QLatin1Char('a')) + hindi.left(1), 2},      // one character outside GSM: 70 a part
        {QStringLiteral("Dear \u00C4sa, \u00A35 due"), 1},       // GSM's own letters and signs
    };
    for (const auto& [text, parts] : cases) EXPECT_EQ(smsParts(text), parts) << text.toStdString();
}

TEST(SmsTemplateText, FillsKnownFieldsOnceAndLeavesOthers) {
    EXPECT_EQ(fillSmsTemplate(QStringLiteral("Dear {Patient Name}, OPD {OPD No.} on {Date}. {Unknown} {"),
                              {{QStringLiteral("Patient Name"), QStringLiteral("Asha {Date}")},
                               {QStringLiteral("OPD No."), QStringLiteral("17")},
                               {QStringLiteral("Date"), QStringLiteral("02-04-2026")}}),
              QStringLiteral("Dear Asha {Date}, OPD 17 on 02-04-2026. {Unknown} {"));
}

TEST_F(SmsTemplatesTest, SavingKeepsTheIdentifierAndTheSwitch) {
    CompanyDb.exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName) VALUES (41, 'Discount')"));
    auto rows = listSmsTemplates(CompanyDb);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].event, smsTemplateEvents()[static_cast<int>(i)]);
        EXPECT_EQ(rows[i].id, 0);
        EXPECT_FALSE(rows[i].on);
    }
    // A new template takes the highest identifier of the table plus one, bill sundries included.
    const qint64 id = saveSmsTemplate(CompanyDb, HeldRow(), kPatientAtEntry, QStringLiteral("Dear {Patient Name}"));
    EXPECT_EQ(id, 42);
    switchSmsTemplate(CompanyDb, HeldRow::asItStands(id), true);
    EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry), QStringLiteral("Dear {Patient Name}"));

    EXPECT_EQ(saveSmsTemplate(CompanyDb, HeldRow::asItStands(id), kPatientAtEntry, QStringLiteral("Hello {Patient Name}")), id);
    rows = listSmsTemplates(CompanyDb);
    EXPECT_EQ(rows[0].text, QStringLiteral("Hello {Patient Name}"));
    EXPECT_EQ(rows[0].id, 42);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundry")).toInt(), 2);
    // The changed text is switched off until the user switches it on again.
    EXPECT_FALSE(rows[0].on);
    EXPECT_FALSE(activeSmsTemplate(CompanyDb, kPatientAtEntry));
    switchSmsTemplate(CompanyDb, HeldRow::asItStands(id), true);
    EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry), QStringLiteral("Hello {Patient Name}"));

    switchSmsTemplate(CompanyDb, HeldRow::asItStands(id), false);
    EXPECT_FALSE(activeSmsTemplate(CompanyDb, kPatientAtEntry));
    // Switching an event without a template changes no row.
    switchSmsTemplate(CompanyDb, HeldRow(), true);
    EXPECT_FALSE(listSmsTemplates(CompanyDb)[1].on);

    deleteSmsTemplate(CompanyDb, HeldRow::asItStands(id));
    EXPECT_EQ(listSmsTemplates(CompanyDb)[0].id, 0);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundry")).toInt(), 1);
}

TEST_F(SmsTemplatesTest, SenderReadsTheRowTheWindowShowsAndOnlyASwitchOfOne) {
    struct Row {
        QVariant on;  // ON2 as stored
        const char* text;
    };
    struct Case {
        std::vector<Row> rows;
        bool on;
        const char* text;  // the text a sender reads
    };
    const QVariant none;
    const Case cases[] = {
        {{{QStringLiteral("1"), "A"}}, true, "A"},
        {{{1.0, "A"}}, true, "A"},
        {{{QStringLiteral("2"), "A"}}, false, ""},
        {{{QStringLiteral("-1"), "A"}}, false, ""},
        {{{none, "A"}}, false, ""},
        {{{QStringLiteral("1"), "A"}, {QStringLiteral("0"), "B"}}, true, "A"},
        {{{QStringLiteral("0"), "A"}, {QStringLiteral("1"), "B"}}, false, ""},
        {{{QStringLiteral("1"), "A"}, {QStringLiteral("1"), "B"}}, true, "A"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        CompanyDb.exec(QStringLiteral("DELETE FROM BillSundry"));
        qint64 id = 50;
        for (const Row& r : c.rows)
            CompanyDb.exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName, OM1, ON2) VALUES (?, ?, ?, ?)"),
                           {id++, QStringLiteral("message to patient at entry time"), QString::fromLatin1(r.text), r.on});
        const SmsTemplateRow sent = smsTemplate(CompanyDb, kPatientAtEntry);
        EXPECT_EQ(sent.on, c.on);
        EXPECT_EQ(sent.text, QString::fromLatin1(c.text));
        EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry).value_or(QStringLiteral("-")),
                  c.on ? QString::fromLatin1(c.text) : QStringLiteral("-"));
        // The window shows and edits the same row.
        EXPECT_EQ(listSmsTemplates(CompanyDb)[0].id, 50);
        EXPECT_EQ(listSmsTemplates(CompanyDb)[0].text, QStringLiteral("A"));
    }
}

namespace {

// Desk A has the patient "at Entry" template open; desk B deletes it, writes a new one and switches it
// on. Desk A's save and switch are refused, and so is a second desk adding the event's first template:
// one row per event, which the window shows and the sender reads.
TEST_F(SmsTemplatesTest, ATemplateReplacedAtAnotherDeskIsNotSavedBesideIt) {
    Database deskB = Database::open(CompanyDb.path(), commonDbPassword());
    const HeldRow none;
    const SmsTemplateRow listedAtA = listSmsTemplates(CompanyDb)[0];
    const qint64 first = saveSmsTemplate(deskB, none, kPatientAtEntry, QStringLiteral("B's first"));
    const QString refused =
        QStringLiteral("This template was deleted or changed at another desk after it was opened here. Nothing was saved: open it again.");
    EXPECT_EQ(refusal([&] { saveSmsTemplate(CompanyDb, listedAtA.held, kPatientAtEntry, QStringLiteral("A's first")); }), refused);

    const SmsTemplateRow openAtA = listSmsTemplates(CompanyDb)[0];
    ASSERT_EQ(openAtA.id, first);
    deleteSmsTemplate(deskB, listSmsTemplates(deskB)[0].held);
    const qint64 again = saveSmsTemplate(deskB, none, kPatientAtEntry, QStringLiteral("B's text"));
    switchSmsTemplate(deskB, listSmsTemplates(deskB)[0].held, true);
    EXPECT_EQ(refusal([&] { saveSmsTemplate(CompanyDb, openAtA.held, kPatientAtEntry, QStringLiteral("A's text")); }), refused);
    EXPECT_EQ(refusal([&] { switchSmsTemplate(CompanyDb, openAtA.held, false); }), refused);

    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundry WHERE BillSundryName = ?"), {kPatientAtEntry}).toInt(), 1);
    const SmsTemplateRow shown = listSmsTemplates(CompanyDb)[0];
    EXPECT_EQ(shown.id, again);
    EXPECT_TRUE(shown.on);
    EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry), QStringLiteral("B's text"));
    deskB.close();
}

} // namespace
