// The consultation print of both layouts, column by column: one stored consultation with two
// medicines, two services, a full payment split and a referring doctor, shown on each screen and
// printed from there. Every column of the staged row is compared, so a column staged that should
// stay empty fails as well as one staged in the wrong form.
#include "ConsultationFixture.h"
#include "DialogScript.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationScreens.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "printing/PdfFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

using namespace vantrel;

namespace {

const QString kNull = QStringLiteral("<null>");

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Carriage returns shown as "|" so that a failing line is readable.
QString shown(QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char('|')); }

} // namespace

class ConsultationPrintTest : public ConsultationFixture {
protected:
    qint64 id = 0;

    void SetUp() override {
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, Address2, city, phone, mobile, TINNo)"
                                 " VALUES ('Sunrise Clinic', 'MG Road', 'Near Park', 'Pune', '020-1234', '98220 00000', 'TIN42')"));
        db().exec(QStringLiteral("UPDATE Items SET OM3 = 'Fever' WHERE ItemName = 'Paracetamol 500'"));
        const qint64 doctor = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(doctor, QStringLiteral("Dr. Rao"), 16, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("UPDATE Account SET OM1 = 'MBBS, MD' WHERE AccountID = ?"), {doctor});
        Documents::resetForTests();
        registerConsultationScreens();

        // The visit: Dr. Rao's, referred by Dr. Mehta; its address, marital status and blood group left empty.
        const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
        db().exec(QStringLiteral("UPDATE Voucher SET OM1 = 'Dr. Mehta', ContactNo1 = '98765 43210', Year = 'Years', PatientType = 'New',"
                                 " OT4 = '72', OT5 = '98.6', OT6 = '60', OT7 = '97', DoctorID = ? WHERE VoucherID = ?"),
                  {doctor, v});
        PaymentSplit split;
        split.cash = 60;
        split.card = 35;
        split.cardAccount = RowPick{0, QStringLiteral("City Bank")};
        split.eWallet = 20;
        split.eWalletAccount = RowPick{0, QStringLiteral("Wallet Pay")};
        split.cheque = 10;
        split.bankAccount = RowPick{0, QStringLiteral("City Bank")};
        split.credit = 5;
        split.creditAccount = RowPick{0, QStringLiteral("Ravi Traders")};
        Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}, {0, QStringLiteral("Blood Test"), 50}}, split, 15);
        c.vchNo = 4;
        c.charges.discountPercentage = 10;
        c.history = {QStringLiteral("Cough"),  QStringLiteral("Asthma as a child"), QStringLiteral("CBC normal"),
                     QStringLiteral("Wheeze"), QStringLiteral("Bronchitis"),        QStringLiteral("Review in a week")};
        c.vitals = {QStringLiteral("120/80"), QStringLiteral("72"), QStringLiteral("98.6"), QStringLiteral("60"), QStringLiteral("97")};
        c.nextVisit = QDate(2025, 6, 12);
        c.admission = QDateTime(QDate(2025, 6, 5), QTime(10, 30));
        c.discharge = QDateTime(QDate(2025, 6, 7), QTime(16, 45));
        c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("1"), QStringLiteral("0"),
                                                  QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("after food")));
        c.prescription.push_back(prescriptionLine(0, QStringLiteral("Cetirizine 10"), QStringLiteral("0"), QStringLiteral("0"),
                                                  QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"), {}));
        id = saveConsultation(db(), c);
    }
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }

    // Every column of every staged row: "<null>" for a null, carriage returns shown as "|".
    std::vector<std::map<QString, QString>> staged() {
        std::vector<std::map<QString, QString>> rows;
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT * FROM Printing"));
        while (rs.next()) {
            std::map<QString, QString> row;
            for (int i = 0; i < rs.columnCount(); ++i) row[rs.columnName(i).toUpper()] = rs.isNull(i) ? kNull : shown(rs.text(i));
            rows.push_back(row);
        }
        return rows;
    }

    // Compares the one staged row with `expected`; every column it does not name must be null.
    void expectStaged(const std::map<QString, QString>& expected) {
        const auto rows = staged();
        ASSERT_EQ(rows.size(), 1u);
        for (const auto& [column, value] : rows.front()) {
            const auto it = expected.find(column);
            EXPECT_EQ(value, it == expected.end() ? kNull : shown(it->second)) << column.toStdString();
        }
        for (const auto& [column, value] : expected) EXPECT_TRUE(rows.front().count(column)) << column.toStdString();
    }

    // What both layouts stage alike.
    static std::map<QString, QString> common() {
        return {{"T12", "4"},           {"T1", "Mr."},      {"T2", "Asha Verma"}, {"T3", ""},       {"T4", "Mohan"},
                {"T6", "Pune"},         {"T7", "98765 43210"}, {"T8", "34"},     {"T9", "Years"},  {"T10", "Male"},
                {"T14", "Dr. Rao"},     {"T15", "New"},     {"T20", "1"},         {"T21", "7"},     {"T34", "MBBS, MD"},
                {"M1", "Cough"},        {"M2", "Asthma as a child"}, {"M3", "CBC normal"}, {"M4", "Wheeze"},
                {"M5", "Bronchitis"},   {"M6", "Review in a week"},
                {"ON1", "150"},         {"ON2", "10"},      {"ON3", "15"},        {"ON4", "135"},   {"ON5", "130"},
                {"ON6", "5"},           {"ON7", "60"},      {"ON8", "35"},        {"ON9", "20"},    {"ON10", "10"},
                {"ON11", "5"},
                {"C1", "Sunrise Clinic"}, {"C2", "MG Road"}, {"C3", "Near Park"}, {"C4", "Pune"},   {"C5", "020-1234"},
                {"C6", "98220 00000"},  {"C7", "TIN42"}};
    }
};

// The second layout: dates as "dd-MMM-yy" where it formats them and as stored where it does not, each
// list line in front of the ones before it, and the referring doctor at the end of the medicines.
TEST_F(ConsultationPrintTest, SecondLayoutStagesEveryColumnAsItsPrintSays) {
    auto* w = Screens::get<frmPatientEntry22>();
    w->LoadPatientEntryForEdit(id);
    w->cmdPrint_Click();

    auto expected = common();
    const std::map<QString, QString> own = {
        {"T11", "05-Jun-25"},
        {"T17", "2025-06-12"},
        {"T22", "05-Jun-25"},
        {"T23", "2025-06-05 10:30:00"},
        {"T24", "07-Jun-25"},
        {"T25", "2025-06-07 16:45:00"},
        {"OM1", "Cetirizine 10\rParacetamol 500\rDr. Mehta"},
        {"OM2", "Tablet\rTablet\r"},
        {"OM3", "Acme Pharma\rAcme Pharma\r"},
        {"OM4", "0-0-0-1\r1-0-1-0\r"},
        {"OM5", "3\r5\r"},
        {"OM6", "3\r10\r"},
        {"OM7", "\rafter food\r"},
        {"OM10", "Tablet\rTablet\r"},
        {"OM11", "Salt of Cetirizine 10\rSalt of Paracetamol 500\r"},
        {"OM12", "\rFever\r"},
        {"OM8", "Blood Test\rConsultation\r"},
        {"OM9", "50.00\r100.00\r"}};
    for (const auto& [column, value] : own) expected[column] = value;
    expectStaged(expected);
    expectBooksBalanced(db());
}

// The first layout: dates as "dd-MM-yyyy", the patient ID and the vitals, each list line after its
// separator in list order, and no admission or discharge.
TEST_F(ConsultationPrintTest, FirstLayoutStagesEveryColumnAsItsPrintSays) {
    auto* w = Screens::get<frmPatientEntry>();
    w->LoadPatientEntryForEdit(id);
    w->cmdPrint_Click();

    auto expected = common();
    const std::map<QString, QString> own = {
        {"T11", "05-06-2025"},
        {"T17", "12-06-2025"},
        {"T22", "P-7"},
        {"OT3", "120/80"},
        {"OT4", "72"},
        {"OT5", "98.6"},
        {"OT6", "60"},
        {"OT7", "97"},
        {"OM1", "\r\rParacetamol 500\r\rCetirizine 10"},
        {"OM2", "\r\rTablet\r\rTablet"},
        {"OM3", "\r\rAcme Pharma\r\rAcme Pharma"},
        {"OM4", "\r\r1-0-1-0\r\r0-0-0-1"},
        {"OM5", "\r\r5\r\r3"},
        {"OM6", "\r\r10\r\r3"},
        {"OM7", "\r\rafter food\r\r"},
        {"OM10", "\r\rTablet\r\rTablet"},
        {"OM11", "\r\rSalt of Paracetamol 500\r\rSalt of Cetirizine 10"},
        {"OM12", "\r\rFever\r\r"},
        {"OM8", "\rConsultation\rBlood Test"},
        {"OM9", "\r100.00\r50.00"}};
    for (const auto& [column, value] : own) expected[column] = value;
    expectStaged(expected);
    expectBooksBalanced(db());
}

// Without its visit the second layout prints nothing: the staging table is left empty and the
// command ends with the error box.
TEST_F(ConsultationPrintTest, SecondLayoutWithoutItsVisitStagesNothing) {
    auto* w = Screens::get<frmPatientEntry22>();
    w->LoadPatientEntryForEdit(id);
    w->cmdPrint_Click();
    ASSERT_EQ(staged().size(), 1u);
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE TransactionType = 'OPD Entry'"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);
    w->cmdPrint_Click();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("No current record."))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(staged().empty());
}

// The receipt layout reads both forms: the next visit prints alike, whichever form staged it.
TEST_F(ConsultationPrintTest, ReceiptLayoutPrintsEitherLayoutsDates) {
    QTemporaryDir dir;
    const struct {
        bool second;
        const char* date;
    } cases[] = {{false, "Date : 05-06-2025"}, {true, "Date : 05-Jun-25"}};
    for (const auto& k : cases) {
        if (k.second) {
            auto* w = Screens::get<frmPatientEntry22>();
            w->LoadPatientEntryForEdit(id);
            w->cmdPrint_Click();
        } else {
            auto* w = Screens::get<frmPatientEntry>();
            w->LoadPatientEntryForEdit(id);
            w->cmdPrint_Click();
        }
        const QString pdf = dir.filePath(QStringLiteral("receipt%1.pdf").arg(k.second));
        exportStagedReport(RegisterDb, consultationReceiptFile(), pdf);
        const QString t = pdfText(pdf);
        for (const char* want : {k.date, "Next Visit : 12-06-2025", "Cetirizine 10", "Paracetamol 500", "Blood Test", "50.00"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(want))) << k.second << " " << want << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("2025-06"))) << k.second << "\n" << t.toStdString();
        // The receipt's lines stand below the company header, not across it.
        for (const QString& line : t.split(QLatin1Char('\n')))
            EXPECT_FALSE(line.contains(QStringLiteral("Sunrise Clinic")) && line.contains(QStringLiteral("Receipt No."))) << line.toStdString();
        if (qEnvironmentVariableIsSet("RECEIPT_PDF")) QFile::copy(pdf, qEnvironmentVariable("RECEIPT_PDF") + QString::number(k.second) + QStringLiteral(".pdf"));
    }
    expectBooksBalanced(db());
}
