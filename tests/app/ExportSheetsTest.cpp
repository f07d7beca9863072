// The program's .xlsx copies read back as a spreadsheet reads them: the headings, then the rows (a
// list's Excel button copies it whole: its hidden key column first, row 2 left empty); amounts are
// numbers shown with two decimals, dates are dates.
#include "MainWindowFixture.h"
#include "SheetLook.h"
#include "UrlCatcher.h"

#include "app/ProgramFlow.h"
#include "appointments/Appointment.h"
#include "clinic/Doctors.h"
#include "common/Globals.h"
#include "opd/OpdBillRegister.h"
#include "opd/OpdVisit.h"
#include "opd/OpdVisitExcel.h"
#include "platform/SheetReader.h"
#include "ui/FaceButton.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace vantrel;

namespace {

const QString kLongName = QStringLiteral("Shrimati Rajeshwari Devi Subramaniam Venkataramana");  // 50 characters
// Twelve digits before the point and two after make 14 significant digits, which a double still
// carries exactly enough to give back the last decimal.
constexpr double kLongAmount = 123456789012.34;
// Falls within the financial year the test sets, 1 April 2026 to 31 March 2027.
const QDate kDay(2026, 12, 12);

// Opens the screen on the desk, lets `load` fill its list, clicks its export button and returns the
// workbook it handed to the spreadsheet program.
QString exportedFrom(const QString& screen, const char* button, const std::function<void(QWidget*)>& load) {
    // Must exist before the button is clicked, since the workbook's path is known only from the
    // address caught here.
    UrlCatcher urls;
    QWidget* w = Screens::show(screen);
    if (!w) return {};
    if (load) load(w);
    if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(button))) b->click();
    QCoreApplication::processEvents();
    Screens::close(w);
    // An empty string means that no workbook was handed over; the caller's assertion on the path
    // reports it.
    return urls.opened.isEmpty() ? QString() : urls.opened.last().toLocalFile();
}

// Returns the first of the 60 leftmost columns whose text equals the caption exactly, or -1.
// Callers check for -1 before they use the result as a column.
int columnOf(const Sheet& sheet, int row, const QString& caption) {
    for (int c = 0; c < 60; ++c)
        if (sheet.text(row, c) == caption) return c;
    return -1;
}

} // namespace

class ExportSheetsTest : public MainWindowTest {};

// Each export is a table entry that writes its workbook and says where the headings and rows
// belong and which columns hold amounts or dates. The loop then checks all the workbooks in the
// same way, so a new export needs only a new entry.
TEST_F(ExportSheetsTest, EverySheetReadsBackWithTypedAmountsAndDates) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1366, 768);
    main->show();
    wireProgram();
    Session.FYStartYear = QStringLiteral("01-04-2026");
    Session.FYEndYear = QStringLiteral("31-03-2027");
    // One doctor, one appointment and one OPD visit of the day, with the longest values a desk meets.
    saveDoctor(CompanyDb, HeldRow(), DoctorEntry{kLongName, QStringLiteral("MD"), {}, {}, QStringLiteral("Pune"), {}, QStringLiteral("9876543210"), {}});
    AppointmentEntry a;
    a.entryDate = kDay;
    a.number = 1;
    a.patientName = kLongName;
    a.city = QStringLiteral("Pune");
    a.mobile = QStringLiteral("9876543210");
    // Three days after the entry date, so the list, which is asked for by entry date on kDay
    // alone, would miss this appointment if it filtered by the appointment's own date.
    a.appointmentDate = kDay.addDays(3);
    saveAppointment(CompanyDb, a);
    // EntryDate, DOB and DueDate are all filled, as are both amounts, because the loop demands a
    // typed cell under every listed heading and an empty one would fail.
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, ON1, PatientName, BasicAmount,"
                                  " MarginDiscount, DOB, DueDate) VALUES (5, ?, ?, 1, 1, ?, ?, 100.5, '1990-05-17', ?)"),
                   {kOpdKind, kDay, kLongName, kLongAmount, kDay.addDays(7)});
    // Lives as long as the whole test: opd.xlsx is read once more after the loop, and the folder
    // goes when this object does.
    QTemporaryDir dir;

    struct Export {
        const char* name;
        std::function<QString()> write;
        int headingRow;         // the sheet's row of the column headings (0 is row 1)
        int firstRow;           // the sheet's row of the first list row
        QStringList amounts;    // headings of the amount columns
        QStringList dates;      // headings of the date columns
        QString key;            // the heading of the list's hidden key column, copied into column A
    };
    // The list buttons put the headings in row 1 and the first list row in row 3. The two direct
    // exports have their headings in row 3 and the rows straight after, hence 2 and 3 counted from
    // 0.
    const Export exports[] = {
        {"doctor list",
         [] { return exportedFrom(QStringLiteral("frmDoctorList"), "cmdPrint", {}); },
         0, 2, {}, {}, QStringLiteral("DoctorID")},
        {"appointments",
         [] {
             // The choice of entry date and both ends of the range are set before OK is clicked,
             // and the export button is clicked only after this function returns.
             return exportedFrom(QStringLiteral("frmAppointment"), "cmdExcel", [](QWidget* w) {
                 w->findChild<QRadioButton*>(QStringLiteral("optEntryDate"))->setChecked(true);
                 w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kDay);
                 w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(kDay);
                 if (auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))) ok->click();
             });
         },
         0, 2, {}, {QStringLiteral("Date")}, QStringLiteral("ID")},
        {"OPD visits of a day",
         [&] {
             const QString path = dir.filePath(QStringLiteral("opd.xlsx"));
             exportOpdDay(CompanyDb, kDay, kLongName, path);
             return path;
         },
         2, 3, {QStringLiteral("Amount"), QStringLiteral("Discount")}, {QStringLiteral("Date"), QStringLiteral("D.O.B"), QStringLiteral("Next Visit Date")}, {}},
        {"OPD bill register",
         [&] {
             OpdRegisterLine l;
             l.firstOfBill = true;
             l.date = kDay;
             l.vchNo = 7;
             l.patientName = kLongName;
             l.item = QStringLiteral("Dressing");
             l.qty = 1;
             l.rate = kLongAmount;
             // The figures aren't meant to add up: net equals basic in spite of a discount of 50
             // paise, 0.50. Only the kind and format of the cells are checked for this sheet.
             l.basic = l.subtotal = l.billTotal = l.net = *money::Amount::of(kLongAmount);
             l.discount = money::Amount::fromPaise(50);
             const QString path = dir.filePath(QStringLiteral("register.xlsx"));
             exportOpdRegister(path, kLongName, {l}, kDay, kDay);
             return path;
         },
         2, 3,
         {QStringLiteral("Rate"), QStringLiteral("Basic"), QStringLiteral("Discount"), QStringLiteral("SubTotal"),
          QStringLiteral("Total Amount"), QStringLiteral("Net Amt")},
         {QStringLiteral("Date")}, {}},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        const QString path = e.write();
        // A failed ASSERT leaves the whole test, not just this round, so the exports after it go
        // unchecked in that run.
        ASSERT_FALSE(path.isEmpty());
        const Sheet sheet = readFirstSheet(path);
        // The same workbook is read twice: the sheet gives the values, the look gives each cell's
        // number format by its reference.
        const SheetLook look = readLook(path);
        const int heading = e.headingRow;
        ASSERT_FALSE(sheet.text(heading, 0).isEmpty());
        const int first = e.firstRow;
        ASSERT_GE(sheet.lastRow(), first);
        // Runs once for the list copies, over row 2, and not at all for the exports whose rows
        // follow their headings directly.
        for (int r = heading + 1; r < first; ++r)
            for (int c = 0; c < 40; ++c) EXPECT_EQ(sheet.cell(r, c), nullptr) << "row " << r + 1 << " is not empty";
        bool filled = false;
        for (int c = 0; c < 40; ++c) filled = filled || !sheet.text(first, c).isEmpty();
        EXPECT_TRUE(filled) << "no list row where the first belongs";
        if (!e.key.isEmpty()) {
            EXPECT_EQ(columnOf(sheet, heading, e.key), 0) << e.key.toStdString();
            EXPECT_FALSE(sheet.text(first, 0).isEmpty());
        }
        // Turns places counted from 0 into a spreadsheet reference: row 3, column 0 is A4, and
        // column 27 gives 27 / 26 - 1 = 0 for A and 27 % 26 = 1 for B, so AB. Two letters reach
        // column 701, well beyond the 60 that columnOf searches.
        const auto cellRef = [](int row, int column) {
            const QString letters = column < 26 ? QString(QChar(u'A' + column))
                                                : QString(QChar(u'A' + column / 26 - 1)) + QChar(u'A' + column % 26);
            return letters + QString::number(row + 1);
        };
        for (const QString& caption : e.amounts) {
            const int c = columnOf(sheet, heading, caption);
            ASSERT_GE(c, 0) << caption.toStdString();
            const SheetCell* cell = sheet.cell(first, c);
            ASSERT_NE(cell, nullptr) << caption.toStdString();
            EXPECT_TRUE(cell->number) << caption.toStdString() << " holds text \"" << cell->text.toStdString() << '"';
            // Accepts a plain 0.00, with or without further sections after it, as well as formats
            // that put something before it, such as #,##0.00.
            EXPECT_TRUE(look.formats.value(cellRef(first, c)).startsWith(QStringLiteral("0.00")) ||
                        look.formats.value(cellRef(first, c)).endsWith(QStringLiteral("0.00")))
                << caption.toStdString();
        }
        for (const QString& caption : e.dates) {
            const int c = columnOf(sheet, heading, caption);
            ASSERT_GE(c, 0) << caption.toStdString();
            const SheetCell* cell = sheet.cell(first, c);
            ASSERT_NE(cell, nullptr) << caption.toStdString();
            EXPECT_TRUE(cell->number && sheet.date(first, c).isValid()) << caption.toStdString() << " holds text";
            // A spreadsheet stores a date as a plain day number; only a format with a year in it
            // makes the cell show as a date.
            EXPECT_TRUE(look.formats.value(cellRef(first, c)).contains(QLatin1Char('y'))) << caption.toStdString();
        }
    }
    // A name and a whole amount come back as they went in.
    const Sheet opd = readFirstSheet(dir.filePath(QStringLiteral("opd.xlsx")));
    // Row 3 and heading row 2 are the places given for the OPD visits entry in the table above and
    // must change along with it.
    EXPECT_EQ(opd.text(3, columnOf(opd, 2, QStringLiteral("Patient Name"))), kLongName);
    // The cell's text is turned back into a double, and the comparison allows a difference in the
    // last few bits only, so an amount cut to fewer digits would fail.
    EXPECT_DOUBLE_EQ(opd.text(3, columnOf(opd, 2, QStringLiteral("Amount"))).toDouble(), kLongAmount);
}
