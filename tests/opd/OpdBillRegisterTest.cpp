/*
 * Checks the OPD bill register from the query to the window, the workbook and the printed bill,
 * against three saved bills. SetUp saves them in a fixed order, and the tests rely on their
 * voucher ids being 1, 2 and 3. A register line stands for one service line, and the bill's own
 * amounts sit on the first line shown for that bill, which is what keeps the totals from counting
 * a bill twice. The printing tests load bill 1 and stage it into a separate register database,
 * from which the PDF is made.
 */
#include "OpdBillFixture.h"

#include "Books.h"

#include "DialogScript.h"
#include "ListReads.h"
#include "UrlCatcher.h"

#include "common/Screens.h"
#include "common/Session.h"
#include "opd/OpdBillPrint.h"
#include "opd/OpdBillRegister.h"
#include "opd/frmOPDBillRegister.h"
#include "platform/SheetReader.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace vantrel;

namespace {

// The expected figures in these tests come from the bills saved in SetUp, so a changed price,
// discount or date there changes them too.
class OpdBillRegisterTest : public OpdBillFixture {
protected:
    // Bill 1 has lines of 900, 2 x 150.5 = 301 less 30.1 = 270.9, and 300, together 1470.9;
    // charges of 100 - 30 = 70 bring it to 1540.9. Bill 2 differs in patient, doctor, age and
    // description, so that searches can tell it apart. Bill 3 is dated 3 June, so that a range
    // ending on 2 June leaves it out. Bills 2 and 3 come to 900 each.
    void SetUp() override {
        OpdBillFixture::SetUp();
        OpdBillInput a = bill();  // 1 June, one line, 900
        a.lines.push_back(line(QStringLiteral("Dressing"), 2, 150.5, 10));
        a.lines.push_back(line(QStringLiteral("Consultation"), 1, 300));
        a.charges = {charge(QStringLiteral("Service Charge"), {}, 100), charge(QStringLiteral("Rebate"), {}, 30)};
        saveOpdBill(db(), a, user());
        OpdBillInput b = bill();
        b.patientName = QStringLiteral("Binod");
        b.age = QString();
        b.doctorName = QStringLiteral("Dr. Sen");
        b.lines[0].description = QStringLiteral("follow-up");
        saveOpdBill(db(), b, user());
        OpdBillInput c = bill();
        c.date = QDate(2025, 6, 3);
        saveOpdBill(db(), c, user());
    }
    // Writes each line as voucher:patient:item:subtotal:net. A "-" for the patient marks a line
    // that is not the first of its bill, so a wrong firstOfBill shows up in the compared text.
    static QString shown(const std::vector<OpdRegisterLine>& lines) {
        QStringList out;
        for (const OpdRegisterLine& l : lines)
            out << QStringLiteral("%1:%2:%3:%4:%5").arg(l.voucherId).arg(l.firstOfBill ? l.patientName : QStringLiteral("-"), l.item,
                                                                           money::text(l.subtotal), money::text(l.net));
        return out.join(QStringLiteral(" | "));
    }
};

TEST_F(OpdBillRegisterTest, FirstLineOfEachBillCarriesTheBillAndTotalsCountItOnce) {
    // The range ends on 2 June, so bill 3 stays out and four lines remain.
    const auto lines = opdBillRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 2));
    EXPECT_EQ(shown(lines), QStringLiteral("1:Asha Devi:Consultation:900.00:1540.90 | 1:-:Dressing:270.90:0.00 | 1:-:Consultation:300.00:0.00"
                                           " | 2:Binod:Consultation:900.00:900.00"));
    // Basic is 1000 + 301 + 300 + 1000 = 2601 and discount 100 + 30.1 + 0 + 100 = 230.1, taken
    // over the lines. Net is 1540.9 + 900 = 2440.9, taken once per bill, which equals the subtotal
    // of 2370.9 plus the charges of 70.
    const OpdRegisterTotals t = opdRegisterTotals(lines);
    EXPECT_DOUBLE_EQ(t.basic.value(), 2601);
    EXPECT_DOUBLE_EQ(t.discount.value(), 230.1);
    EXPECT_DOUBLE_EQ(t.subtotal.value(), 2370.9);
    EXPECT_DOUBLE_EQ(t.charges.value(), 70);
    EXPECT_DOUBLE_EQ(t.net.value(), 2440.9);
    EXPECT_DOUBLE_EQ(t.billTotal.value(), 2440.9);
}

TEST_F(OpdBillRegisterTest, SearchesNarrowAndEmptyOnesAddNothing) {
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    // The expected text repeats a voucher's id for each of its lines found, so "1 1 1 3" means
    // three lines of bill 1 and one of bill 3. Both searches must hold: no patient here matches
    // "a" and "b" at once. Letter case does not matter ("as" finds Asha), and a quote or percent
    // sign in the text must neither break the query nor match everything.
    struct Case { OpdRegisterSearch a; OpdRegisterSearch b; const char* vouchers; };
    const Case cases[] = {
        {{QStringLiteral("Patient Name"), {}}, {QStringLiteral("Age"), {}}, "1 1 1 2 3"},
        {{QStringLiteral("Patient Name"), QStringLiteral("as")}, {}, "1 1 1 3"},
        {{QStringLiteral("DoctorName"), QStringLiteral("dr. s")}, {}, "2"},
        {{QStringLiteral("ItemName"), QStringLiteral("Dress")}, {}, "1"},
        {{QStringLiteral("Description"), QStringLiteral("follow")}, {}, "2"},
        {{QStringLiteral("TreamentName"), QStringLiteral("x")}, {}, ""},
        {{QStringLiteral("Patient Name"), QStringLiteral("a")}, {QStringLiteral("Patient Name"), QStringLiteral("b")}, ""},
        {{QStringLiteral("Patient Name"), QStringLiteral("O'Brien%")}, {}, ""},
        {{QStringLiteral("Age"), QStringLiteral("3")}, {QStringLiteral("Series"), QStringLiteral("gen")}, "1 1 1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.text.toStdString() + "/" + c.b.text.toStdString());
        QStringList ids;
        for (const OpdRegisterLine& l : opdBillRegister(db(), from, to, c.a, c.b)) ids << QString::number(l.voucherId);
        EXPECT_EQ(ids.join(QLatin1Char(' ')), QLatin1String(c.vouchers));
    }
    // A line search keeps the bill columns on the first line shown.
    const auto dressing = opdBillRegister(db(), from, to, {QStringLiteral("ItemName"), QStringLiteral("Dress")});
    // The size is asserted before dressing[0] is read, since an empty result has no first element.
    ASSERT_EQ(dressing.size(), 1u);
    EXPECT_TRUE(dressing[0].firstOfBill);
    // The net is that of the whole bill, 1540.9, not the 270.9 of the one line the search left.
    EXPECT_DOUBLE_EQ(dressing[0].net.value(), 1540.9);
}

TEST_F(OpdBillRegisterTest, RegisterExportsToXlsx) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reg.xlsx"));
    exportOpdRegister(path, QStringLiteral("Clinic"), opdBillRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 30)), QDate(2025, 6, 1),
                      QDate(2025, 6, 30));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, and those begin with the letters PK. The contents are not
    // looked at here.
    EXPECT_TRUE(f.read(2) == "PK");
}

// The window reads the month off its thread, the first two days' lines shown meanwhile, then lists
// every line to the paisa: the bill's own columns (its total with its charges) on its first line
// only; the six boxes total each line's amounts and each bill's once.
TEST_F(OpdBillRegisterTest, TheWindowListsEachLineAndTotalsTheBillsToThePaisa) {
    DialogScript boxes;
    auto* w = Screens::get<frmOPDBillRegister>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 2));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    // Three lines of bill 1 and one of bill 2. This first listing has to be in place before the
    // range is widened, because the next read is checked with these lines already in the list.
    ASSERT_EQ(listedRows(w, "lv1").size(), 4);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    checkListRead(w, "cmdOK", [w] { return listedRows(w, "lv1"); },
                  {"1|01-06-2025|1|P-1|Asha Devi|Ram|Dr. Rao|Consultation|2|500|1000|100|900|1540.9|70|1540.9",
                   "1|||||||Dressing|2|150.5|301|30.1|270.9|||",
                   "1|||||||Consultation|1|300|300|0|300|||",
                   "2|01-06-2025|2|P-1|Binod|Ram|Dr. Sen|Consultation|2|500|1000|100|900|900|0|900",
                   "3|03-06-2025|3|P-1|Asha Devi|Ram|Dr. Rao|Consultation|2|500|1000|100|900|900|0|900"});
    QStringList totals;
    for (int i = 1; i <= 6; ++i) totals << w->findChild<QLineEdit*>(QStringLiteral("txtV%1").arg(i))->text();
    // In order: basic 3601, discount 330.1, subtotal 3270.9, bill total, charges 70 and net. The
    // bill amounts are 1540.9 + 900 + 900 = 3340.9; adding bill 1 once per line would give more.
    EXPECT_EQ(totals, (QStringList{"3601", "330.1", "3270.9", "3340.9", "70", "3340.9"}));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    Screens::close(w);
}

TEST_F(OpdBillRegisterTest, ExcelTitleIsTheOpenCompanysName) {
    DialogScript boxes;
    // The company row gets a different name from the session, so a title taken from the table
    // would fail the test.
    db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Name In The Company Row'"));
    const QString before = Session.CurrentCompanyName;
    Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    // Must exist before cmdExcel is clicked: the path of the workbook is read from the address it
    // catches.
    UrlCatcher opened;
    auto* w = Screens::get<frmOPDBillRegister>(false);
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    w->findChild<QAbstractButton*>(QStringLiteral("cmdExcel"))->click();
    // Session outlives the test, so the old name goes back before the assertions, any of which
    // could end the test early.
    Session.CurrentCompanyName = before;
    Screens::close(w);
    ASSERT_EQ(opened.opened.size(), 1);
    const Sheet sheet = readFirstSheet(opened.opened.first().toLocalFile());
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
}

TEST_F(OpdBillRegisterTest, OpdBillPrintsToPdf) {
    const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic'"));
    // The UPDATE changes nothing when the table has no row, so one is inserted in that case. The
    // printed header needs it.
    if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    const auto loaded = loadOpdBill(db(), 1);
    ASSERT_TRUE(loaded.has_value());
    stageOpdBill(reg, db(), *loaded, QStringLiteral("admin"));
    // One Printing row for each of bill 1's three lines. The charges are expected on the last row,
    // each after a carriage return with its sign, and the bill's net on the first.
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 3);
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT M2 FROM Printing WHERE N1 = 3")).toString(),
              QStringLiteral("\r(+) Service Charge\r(-) Rebate"));
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT T30 FROM Printing WHERE N1 = 1")).toString(), QStringLiteral("1540.90"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    exportStagedReport(reg, opdBillReportPath(), pdf);
    QProcess p;
    // Needs the pdftotext program on the machine. The final "-" sends the text to standard output,
    // where it is read below; waitForFinished also returns false if the program could not start.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"Sunrise Clinic", "Asha Devi", "Dressing", "270.90", "Service Charge", "1540.90", "Dr. Rao"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    reg.close();
}

TEST_F(OpdBillRegisterTest, ABillWithoutTheCompanyRowIsNotStaged) {
    const QString regPath = home.file(QStringLiteral("Rirurizur13.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    // A row left by an earlier report, there to show that staging clears the table even when it
    // then fails. Otherwise the old report could be printed in place of this bill.
    reg.exec(QStringLiteral("INSERT INTO Printing (T1) VALUES ('another report')"));
    db().exec(QStringLiteral("DELETE FROM Company"));
    const auto loaded = loadOpdBill(db(), 1);
    ASSERT_TRUE(loaded.has_value());
    // Lines are required for the refusal to be tested, because a bill without any is staged with
    // no company row needed.
    ASSERT_FALSE(loaded->lines.empty());
    try {
        stageOpdBill(reg, db(), *loaded, QStringLiteral("admin"));
        // Reached only if no error was thrown. It records the failure and lets the test go on.
        ADD_FAILURE() << "staged without the company row";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
    // A bill without lines has nothing to print and needs no header.
    OpdBillInput empty = *loaded;
    // The company row is still missing here, so an error from this call would end the test as a
    // failure.
    empty.lines.clear();
    stageOpdBill(reg, db(), empty, QStringLiteral("admin"));
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
    reg.close();
}

} // namespace
