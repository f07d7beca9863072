/*
 * Runs the e-way bill export against a small seeded company: one voucher with two item lines and
 * two accounts. The fixture swaps the dialog handler for a recorder, so a test can read what the
 * desk would have been told. Some tests call exportEwayBill and look at the file, the returned
 * path and the recorded dialogs. Others call buildEwayBill directly and look at the JSON text or
 * the EwayBillError it throws. Tests change the seeded rows with SQL first, then run the code
 * against them.
 */
#include "PrintingFixture.h"
#include "PlantedNames.h"
#include "printing/EwayBill.h"
#include "printing/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vantrel;

namespace {

class EwayBillTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        saved_ = setDialogHandler([this](const DialogCall& c) {
            // Questions are recorded as bare text and answered No; other dialogs are recorded as
            // title, bar, text. A bar in an expected string therefore also shows that the dialog
            // was not a question.
            if (c.kind == DialogCall::Kind::Question) {
                shown << c.text;
                return DialogAnswer{QMessageBox::No, std::nullopt};
            }
            shown << c.title + QLatin1Char('|') + c.text;
            icons << c.icon;
            return DialogAnswer{};
        });
        // The quotes and the backslash are there to need escaping in JSON. ExciseType serves as
        // the company's pincode: blanking it brings up the pincode message in the failed-checks
        // test.
        CompanyDb.exec(QStringLiteral(
            "INSERT INTO Company (CompanyName, address, Address2, city, DutyType, ExciseType, SubName) VALUES"
            " ('Sunrise \"Care\" Clinic', '12 Park Road', 'Block C\\2', 'Noida', '09AAACS1234F1Z5', '201301', '09')"));
        // OT23 supplies the buyer's state code and OT24 the pincode. The rows differ on purpose:
        // '09' against '7' for the leading zero, an empty against a NULL Address2.
        CompanyDb.exec(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName, address, Address2, city, OT21, OT23, OT24) VALUES"
            " (901, 'Medico Traders', '5 Mall Road', '', 'Agra', '09BBBCM5678K1Z2', '09', '282001'),"
            " (902, 'Delhi Pharma', '7 Ring Road', NULL, 'Delhi', '07CCCDP9012L1Z9', '7', '110001')"));
        // The sums agree: the item lines' 600 + 400 make the goods value of 1000, and 90 + 90 of
        // tax make the total of 1180. IGSTAmount is NULL, so the golden bill also covers a missing
        // tax amount.
        CompanyDb.exec(QStringLiteral(
            "INSERT INTO Voucher (VoucherID, PurchaseBillNo, EntryDate, AccountID, PartyID, TotalAmount, ValueOfGoods,"
            " CGSTAmount, SGSTAmount, IGSTAmount, AdditionalTaxAmount, EWBSubType, EWBDocType, transMode, Distance,"
            " EWBTransporter, TransID, TransDocNo, TransDocDate, EWBVehicle) VALUES"
            " (7, 'INV 12/2024', '2024-03-05', 901, 901, 1180, 1000, 90, 90, NULL, 0, 'Supply', 'Invoice', 'Road', '50 KM',"
            "  'Fast Movers', '09AAAFM1111A1Z1', 'LR-88', '05-03-2024', 'UP16AB1234')"));
        CompanyDb.exec(QStringLiteral(
            "INSERT INTO Inventory (VoucherID, ItemName, Qty, HSNCode, TaxableAmt, SGSTPercentage, CGSTPercentage, IGSTPercentage)"
            " VALUES (7, 'Syringe 5ml', 100, '9018', 600, 9, 9, 18), (7, 'Gloves \"L\"', 2.5, '4015', 400, 9, 9, 18)"));
    }
    void TearDown() override {
        // The installed handler captures this fixture, so it must be replaced before the fixture
        // is destroyed; a later dialog would otherwise write into dead lists.
        setDialogHandler(saved_);
        PrintingTest::TearDown();
    }
    QStringList shown;
    QList<QMessageBox::Icon> icons;

private:
    DialogHandler saved_;
};

TEST_F(EwayBillTest, BillMatchesTheGoldenFile) {
    const QString path = exportEwayBill(CompanyDb, 7, QStringLiteral("09"));
    // The name comes from the bill number: 'INV 12/2024' loses its blank and its slash becomes an
    // underscore, giving INV12_2024.
    ASSERT_EQ(path, home.file(QStringLiteral("JSON/ewb_INV12_2024_0000.json")));
    QFile written(path), golden(QStringLiteral(VANTREL_SOURCE_DIR "/tests/printing/data/ewb_INV12_2024_0000.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_EQ(text, golden.readAll());
    QJsonParseError err{};
    // Matching bytes prove nothing about the golden file itself, so the text is parsed as well; a
    // wrongly escaped quote in a name would show here.
    QJsonDocument::fromJson(text, &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError);
    ASSERT_EQ(shown.size(), 1);
    // No title and bar in front: the success message comes as a question, which the fixture
    // answers with No.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("JSON File Sucessfully Created\nFile Name: ewb_INV12_2024_0000.json\nPath : ")));
}

// The bill's file name is one anyone can work out: a link a desk user planted there before the
// export is replaced by the bill, and the file it points to stays as it was.
TEST_F(EwayBillTest, ALinkPlantedAtTheBillsNameIsNeverWrittenThrough) {
    const QString outside = home.file(QStringLiteral("outside.txt"));
    planted::ownFile(outside, "the user's own file");
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("JSON"))));
    const QString link = home.file(QStringLiteral("JSON/ewb_INV12_2024_0000.json"));
    ASSERT_TRUE(QFile::link(outside, link));
    ASSERT_EQ(exportEwayBill(CompanyDb, 7, QStringLiteral("09")), link);
    // Reading the path would show the bill even if it had been written through the link, so the
    // entry itself must be checked for no longer being one.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(planted::contents(outside), QByteArray("the user's own file"));
    EXPECT_TRUE(planted::contents(link).startsWith("{\"version\""));
}

TEST_F(EwayBillTest, StateCodesChooseTheRates) {
    struct Case {
        qint64 buyer;
        QString companyCode;
        double sgst, igst;
        int toState;
    };
    // The rates follow a comparison of the two codes as text, while the bill carries them as
    // numbers. With company code "9" and buyer '09' the texts differ, so IGST is 18 and SGST 0,
    // yet both state codes come out as 9.
    const Case cases[] = {{901, QStringLiteral("09"), 9, 0, 9},   // same text: intra-state
                          {901, QStringLiteral("9"), 0, 18, 9},   // 09 and 9 differ
                          {902, QStringLiteral("09"), 0, 18, 7}};
    for (const Case& c : cases) {
        CompanyDb.exec(QStringLiteral("UPDATE Voucher SET AccountID = ?"), {c.buyer});
        const auto doc = buildEwayBill(CompanyDb, 7, c.companyCode);
        ASSERT_TRUE(doc);
        const QJsonObject bill = QJsonDocument::fromJson(doc->text).object().value(QStringLiteral("billLists")).toArray().at(0).toObject();
        // Both item lines carry the same percentages, so the result does not depend on which comes
        // first.
        const QJsonObject item = bill.value(QStringLiteral("itemList")).toArray().at(0).toObject();
        EXPECT_EQ(item.value(QStringLiteral("sgstRate")).toDouble(), c.sgst);
        EXPECT_EQ(item.value(QStringLiteral("igstRate")).toDouble(), c.igst);
        EXPECT_EQ(bill.value(QStringLiteral("toStateCode")).toInt(), c.toState);
        EXPECT_EQ(bill.value(QStringLiteral("fromStateCode")).toInt(), 9);
    }
}

TEST_F(EwayBillTest, BillWithoutLinesHasNoMainHsnAndAnEmptyList) {
    CompanyDb.exec(QStringLiteral("DELETE FROM Inventory"));
    const auto doc = buildEwayBill(CompanyDb, 7, QStringLiteral("09"));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->text.contains("mainHsnCode"));
    EXPECT_TRUE(doc->text.endsWith("\"itemList\":[]}]}\r\n"));
    // An unknown voucher gives an empty result, not an EwayBillError.
    EXPECT_FALSE(buildEwayBill(CompanyDb, 99, QStringLiteral("09")));
}

// A bill that cannot be built is refused with the program's own failure: a number and words.
TEST_F(EwayBillTest, ABillThatCannotBeBuiltIsRefusedWithANumberAndWords) {
    const struct {
        const char* change;
        int number;
        const char* words;
    } cases[] = {
        {"UPDATE Voucher SET PurchaseBillNo = NULL", 94, "The bill has no number."},
        {"UPDATE Voucher SET EntryDate = NULL", 94, "The bill has no date."},
        {"DELETE FROM Company", 3021, "The company's details are missing."},
        {"UPDATE Voucher SET AccountID = 999", 3021, "The bill's account is missing."},
    };
    for (const auto& c : cases) {
        // Never committed, so each change must be gone before the next case; otherwise a bill
        // number set to NULL by the first would still be missing in the second.
        Transaction undo(CompanyDb);
        CompanyDb.exec(QString::fromLatin1(c.change));
        try {
            buildEwayBill(CompanyDb, 7, QStringLiteral("09"));
            ADD_FAILURE() << c.change << ": built";
        } catch (const EwayBillError& e) {
            EXPECT_EQ(e.number(), c.number) << c.change;
            EXPECT_EQ(e.description(), QString::fromLatin1(c.words)) << c.change;
        }
    }
}

TEST_F(EwayBillTest, FailedChecksAreListedAndNoFileIsWritten) {
    CompanyDb.exec(QStringLiteral("UPDATE Voucher SET EWBSubType = '', Distance = NULL, ValueOfGoods = 0"));
    CompanyDb.exec(QStringLiteral("UPDATE Account SET OT24 = NULL WHERE AccountID = 901"));
    CompanyDb.exec(QStringLiteral("UPDATE Inventory SET HSNCode = NULL WHERE ItemName = 'Syringe 5ml'"));
    CompanyDb.exec(QStringLiteral("UPDATE Company SET ExciseType = ''"));
    EXPECT_TRUE(exportEwayBill(CompanyDb, 7, QStringLiteral("09")).isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("E-Way Bill Data Validation|Invoice No : INV 12/2024\n\n"
                                       "Sub Type is Blank\n"
                                       "Party Distance is not entered e.g 50 KM,85 KM\n"
                                       "Taxable Value is not entered in this Invoice\n"
                                       "Party's Pincode is not entered in account master\n"
                                       "HSN Code is Blank for Syringe 5ml\n"
                                       "Kindly input Company's Pincode in Masters >> Company Info."));
    // A missing folder also lists no files, so its existence is checked first to give the next
    // check meaning.
    EXPECT_TRUE(QDir(home.file(QStringLiteral("JSON"))).exists());
    EXPECT_TRUE(QDir(home.file(QStringLiteral("JSON"))).entryList(QDir::Files).isEmpty());
}

} // namespace

// A failure on the way shows the program-wide error box: the information icon, no title of its own,
// "Error ", the number, a carriage return, a blank and the words; no file is written.
TEST_F(EwayBillTest, AFailureOnTheWayShowsTheProgramsErrorBox) {
    CompanyDb.exec(QStringLiteral("DELETE FROM Company"));
    EXPECT_TRUE(exportEwayBill(CompanyDb, 7, QStringLiteral("09")).isEmpty());
    ASSERT_EQ(shown.size(), 1);
    // The text before the bar is the empty title. Number and words are those buildEwayBill throws
    // for a missing company; the export shows them and returns an empty path instead of letting
    // the error out.
    EXPECT_EQ(shown[0], QStringLiteral("|Error 3021\r The company's details are missing."));
    EXPECT_EQ(icons[0], QMessageBox::Information);
    EXPECT_TRUE(QDir(home.file(QStringLiteral("JSON"))).entryList(QDir::Files).isEmpty());
}
