// The OPD registers print and export the period of the rows they list: dates moved after OK and
// not loaded change neither the print nor the sheet. The OPD register's sheet holds its dates and
// amounts as such.
#include "OpdBillFixture.h"
#include "OpdScreenFixture.h"

#include "DialogScript.h"
#include "UrlCatcher.h"

#include "common/Screens.h"
#include "common/Session.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmTransactionRegister.h"
#include "platform/SheetReader.h"
#include "printing/frmPrint1.h"

#include <QAbstractButton>
#include <QDateEdit>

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
    return RegisterDb.scalar(QStringLiteral("SELECT group_concat(DISTINCT %1) FROM Printing").arg(QLatin1String(column))).toString();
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
