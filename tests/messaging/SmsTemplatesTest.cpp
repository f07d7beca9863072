#include "MessagingFixture.h"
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
    const qint64 id = saveSmsTemplate(CompanyDb, 0, kPatientAtEntry, QStringLiteral("Dear {Patient Name}"));
    EXPECT_EQ(id, 42);
    switchSmsTemplate(CompanyDb, id, true);
    EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry), QStringLiteral("Dear {Patient Name}"));

    EXPECT_EQ(saveSmsTemplate(CompanyDb, id, kPatientAtEntry, QStringLiteral("Hello {Patient Name}")), id);
    rows = listSmsTemplates(CompanyDb);
    EXPECT_EQ(rows[0].text, QStringLiteral("Hello {Patient Name}"));
    EXPECT_EQ(rows[0].id, 42);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundry")).toInt(), 2);
    // The changed text is switched off until the user switches it on again.
    EXPECT_FALSE(rows[0].on);
    EXPECT_FALSE(activeSmsTemplate(CompanyDb, kPatientAtEntry));
    switchSmsTemplate(CompanyDb, id, true);
    EXPECT_EQ(activeSmsTemplate(CompanyDb, kPatientAtEntry), QStringLiteral("Hello {Patient Name}"));

    switchSmsTemplate(CompanyDb, id, false);
    EXPECT_FALSE(activeSmsTemplate(CompanyDb, kPatientAtEntry));
    // Switching an event without a template changes no row.
    switchSmsTemplate(CompanyDb, 0, true);
    EXPECT_FALSE(listSmsTemplates(CompanyDb)[1].on);

    deleteSmsTemplate(CompanyDb, id);
    EXPECT_EQ(listSmsTemplates(CompanyDb)[0].id, 0);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundry")).toInt(), 1);
}
