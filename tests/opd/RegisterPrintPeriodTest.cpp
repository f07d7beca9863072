// The OPD registers print and export the period of the rows they list: dates moved after OK and
// not loaded change neither the print nor the sheet. The OPD register's sheet holds its dates and
// amounts as such.
#include "OpdBillFixture.h"
#include "OpdScreenFixture.h"

#include "DialogScript.h"
#include "StagedRows.h"
#include "ListReads.h"
#include "UrlCatcher.h"

#include "common/Screens.h"
#include "common/Session.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmTransactionRegister.h"
#include "platform/SheetReader.h"
#include "printing/frmPrint1.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>

#include <memory>

using namespace vantrel;

namespace registerPrintPeriod {

// Loads June, moves the pickers to July without OK, then prints and exports.
void loadJuneThenPickJuly(QWidget* w) {
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 7, 31));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 7, 1));
}

QString staged(const char* column) {
    viewStagedRows(RegisterDb);
    return RegisterDb.scalar(QStringLiteral("SELECT group_concat(DISTINCT %1) FROM Staged").arg(QLatin1String(column))).toString();
}

class OpdRegisterPeriodTest : public OpdScreenFixture {
protected:
    void TearDown() override {
        Screens::resetForTests();
        OpdScreenFixture::TearDown();
    }
};

TEST_F(OpdRegisterPeriodTest, PrintAndSheetSayThePeriodLoaded) {
    saveOpdVisit(db(), visit(QStringLiteral("Asha"), QStringLiteral("200")), desk());
    saveOpdVisit(db(), visit(QStringLiteral("Anil"), QStringLiteral("350.50")), desk());
    DialogScript boxes;
    UrlCatcher opened;
    auto screen = std::make_unique<frmTransactionRegister>();
    loadJuneThenPickJuly(screen.get());

    screen->findChild<QAbstractButton*>(QStringLiteral("cmdExport"))->click();
    ASSERT_EQ(opened.opened.size(), 1) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    const Sheet sheet = readFirstSheet(opened.opened.first().toLocalFile());
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("OPD REGISTER FROM 01-06-2025 To 30-06-2025"));
    // Headings on the third row, the visits under them: the date a date, the amount a number.
    ASSERT_EQ(sheet.text(2, 0), QStringLiteral("Date"));
    ASSERT_EQ(sheet.text(2, 9), QStringLiteral("Amount"));
    double sum = 0;
    for (int r = 3; r <= 4; ++r) {
        ASSERT_NE(sheet.cell(r, 0), nullptr);
        EXPECT_TRUE(sheet.cell(r, 0)->number) << "the date is a date";
        EXPECT_EQ(sheet.date(r, 0), QDate(2025, 6, 1));
        ASSERT_NE(sheet.cell(r, 9), nullptr);
        EXPECT_TRUE(sheet.cell(r, 9)->number) << "the amount is a number";
        sum += sheet.text(r, 9).toDouble();
        EXPECT_FALSE(sheet.cell(r, 1)->number) << "the slip number stays as the list shows it";
    }
    EXPECT_DOUBLE_EQ(sum, 550.5);

    screen->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(staged("T16"), QStringLiteral("From : 01-06-2025 To 30-06-2025"));
    if (auto* preview = Screens::find(QStringLiteral("frmPrint1"))) preview->close();
}

// The print and the sheet hold the visits the list shows, cell for cell in its order, and nothing
// else: not a visit its search left out, nor the file as it stands now (a listed visit deleted since
// is still printed and exported).
TEST_F(OpdRegisterPeriodTest, PrintAndSheetHoldTheVisitsListed) {
    OpdVisit asha = visit(QStringLiteral("Asha"), QStringLiteral("200"));
    asha.address = QStringLiteral("MG Road");
    asha.mobile = QStringLiteral("98220 11111");
    asha.refBy = QStringLiteral("Dr. Mehta");
    asha.remarks = QStringLiteral("first visit");
    asha.additional = {QStringLiteral("Ward 2")};
    saveOpdVisit(db(), asha, desk());
    OpdVisit anil = visit(QStringLiteral("Anil"), QStringLiteral("350.50"));
    anil.discount = QStringLiteral("0.25");
    const qint64 anilId = saveOpdVisit(db(), anil, desk()).voucherId;
    saveOpdVisit(db(), visit(QStringLiteral("Omar"), QStringLiteral("100")), desk());
    DialogScript boxes;
    UrlCatcher opened;
    frmTransactionRegister screen;
    screen.findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    screen.findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    screen.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("A"));
    screen.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    const QStringList listed = listedRows(&screen, "LV1");
    ASSERT_EQ(listed.size(), 2) << listed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("txtTotal"))->text(), QStringLiteral("550.25"));
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {anilId});

    // The sheet: every column but the key, the date a date and the amount a number.
    screen.findChild<QAbstractButton*>(QStringLiteral("cmdExport"))->click();
    ASSERT_EQ(opened.opened.size(), 1) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    const Sheet sheet = readFirstSheet(opened.opened.first().toLocalFile());
    EXPECT_EQ(sheet.lastRow(), 4);
    QStringList exported;
    for (int r = 3; r <= sheet.lastRow(); ++r) {
        QStringList cells{QStringLiteral("-")};  // the key the sheet leaves out
        for (int c = 0; c < 22; ++c) cells << (c == 0 ? sheet.date(r, c).toString(QStringLiteral("dd-MM-yyyy")) : sheet.text(r, c));
        exported << cells.join(QLatin1Char('|'));
    }
    QStringList shownWithoutKey;
    for (const QString& row : listed) shownWithoutKey << QStringLiteral("-|") + row.section(QLatin1Char('|'), 1);
    EXPECT_EQ(exported, shownWithoutKey);

    // The print: a staged row per listed visit with its cells, the amount as a number.
    screen.findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    QStringList printed;
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT T1, T2, T3, T4, T5, T6, T7, T8, T9, N2, OM1, T12 FROM Printing ORDER BY N1"));
    while (rs.next()) {
        QStringList cells{QStringLiteral("-")};
        for (int c = 0; c < 12; ++c) cells << rs.value(c).toString();
        printed << cells.join(QLatin1Char('|'));
    }
    QStringList shownPrinted;
    for (const QString& row : listed) shownPrinted << QStringLiteral("-|") + row.section(QLatin1Char('|'), 1, 12);
    EXPECT_EQ(printed, shownPrinted);
    if (auto* preview = Screens::find(QStringLiteral("frmPrint1"))) preview->close();
}

class OpdBillRegisterPeriodTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        saveOpdBill(db(), bill(), user());
    }
    void TearDown() override {
        Screens::resetForTests();
        RegisterDb.close();
        RegisterDb = Database();
        OpdBillFixture::TearDown();
    }
};

TEST_F(OpdBillRegisterPeriodTest, PrintAndSheetSayThePeriodLoaded) {
    DialogScript boxes;
    UrlCatcher opened;
    auto* w = Screens::get<frmOPDBillRegister>(false);
    loadJuneThenPickJuly(w);
    w->findChild<QAbstractButton*>(QStringLiteral("cmdExcel"))->click();
    ASSERT_EQ(opened.opened.size(), 1) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(readFirstSheet(opened.opened.first().toLocalFile()).text(1, 0),
              QStringLiteral("O.P.D BILLING REGISTER FROM 01-06-2025 To 30-06-2025"));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(staged("T17"), QStringLiteral("From 01-06-2025 To 30-06-2025"));
    if (auto* preview = Screens::find(QStringLiteral("frmPrint1"))) preview->close();
    Screens::close(w);
}

} // namespace registerPrintPeriod
