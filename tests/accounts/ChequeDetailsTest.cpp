// The cheque date of the bank and quick entries: refused when it is no date, shown as it is typed
// wherever it appears again, and printed on the cheque in place of the entry's date.
#include "AccountsFixture.h"
#include "Books.h"
#include "Refusal.h"

#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "books/Posting.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "reports/DayBookRegisters.h"

#include <QProcess>

#include <functional>

using namespace vantrel;

namespace {

class ChequeDetailsTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(101, QStringLiteral("City Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        // Both banks keep a book called SB-1, each with its own leaves 100001 to 100003.
        db().exec(QStringLiteral("INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName) VALUES (5, 'SB-1', 'State Bank'),"
                                 " (6, 'SB-1', 'City Bank')"));
        for (int leaf = 1; leaf <= 3; ++leaf)
            db().exec(QStringLiteral("INSERT INTO ChequeStatus (ChequeStatusID, BookName, AccountName, ChequeNumber)"
                                     " VALUES (?, 'SB-1', 'State Bank', ?), (?, 'SB-1', 'City Bank', ?)"),
                      {10 + leaf, QStringLiteral("10000%1").arg(leaf), 20 + leaf, QStringLiteral("10000%1").arg(leaf)});
        const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
        reg = Database::open(regPath, QStringLiteral("r"));
    }

    // Every box of the bank entry filled, as a desk leaves them after trying other kinds first.
    static BankEntryInput bankEntry(const QString& caption, const QString& party) {
        BankEntryInput in;
        in.caption = caption;
        in.date = QDate(2025, 6, 5);
        in.bankName = QStringLiteral("State Bank");
        in.partyName = party;
        in.amount = QStringLiteral("1000");
        in.expenses = QStringLiteral("50");
        in.chequeNo = QStringLiteral("445566");
        in.chequeDate = QStringLiteral("20-06-2025");
        in.bookName = QStringLiteral("SB-1");
        in.narration = QStringLiteral("rent");
        return in;
    }
    // A quick entry of 5 June with the cheque boxes filled, whatever the mode.
    static QuickEntryInput quickEntry(const QString& kind, const QString& mode) {
        QuickEntryInput in;
        in.kind = kind;
        in.date = QDate(2025, 6, 5);
        in.vchNo = QStringLiteral("7");
        in.cashName = mode;
        in.partyName = QStringLiteral("Ramesh");
        in.amount = QStringLiteral("1000");
        in.remarks = QStringLiteral("rent");
        in.chequeNo = QStringLiteral("445566");
        in.chequeDate = QStringLiteral("20-06-2025");
        in.bankName = QStringLiteral("Axis Bank");
        return in;
    }
    // The columns of one row, joined by "|"; numbers as plain numbers.
    QString columns(const QString& sql, const Params& p) {
        Recordset rs = db().query(sql, p);
        if (!rs.next()) return QStringLiteral("no row");
        QStringList out;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(c);
            out << (v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString());
        }
        return out.join(QLatin1Char('|'));
    }
    QVariantMap stagedRow() {
        Recordset rs = reg.query(QStringLiteral("SELECT * FROM Printing ORDER BY N1"));
        QVariantMap row;
        if (rs.next())
            for (int c = 0; c < rs.columnCount(); ++c) row.insert(rs.columnName(c).toUpper(), rs.value(c));
        return row;
    }
    QString pdfText(const QString& layout) {
        Report r = Report::open(layout);
        r.readStagedRows(reg);
        const QString pdf = home.file(QStringLiteral("cheque.pdf"));
        r.exportPdf(pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    Database reg;
};

// A cheque date that is no date is refused in words, the focus back in its box, in both entries;
// a date typed short is completed.
TEST_F(ChequeDetailsTest, AChequeDateThatIsNoDateIsRefused) {
    struct Entry {
        const char* name;
        std::function<qint64(const QString& chequeDate)> save;
    };
    const Entry entries[] = {
        {"bank entry", [&](const QString& d) {
             BankEntryInput in = bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"));
             in.bookName = QStringLiteral("N.A.");
             in.chequeDate = d;
             return saveBankEntry(db(), in, {});
         }},
        {"quick entry", [&](const QString& d) {
             QuickEntryInput in = quickEntry(QuickPaymentKind, QStringLiteral("State Bank"));
             in.chequeDate = d;
             return saveQuickEntry(db(), in, {});
         }},
    };
    for (const Entry& e : entries) {
        for (const char* bad : {"31-04-2025", "abc", "30-12-1899", "5-13-2025"}) {
            SCOPED_TRACE(std::string(e.name) + " " + bad);
            try {
                e.save(QLatin1String(bad));
                ADD_FAILURE() << "saved";
            } catch (const Refused& r) {
                EXPECT_EQ(r.text(), QStringLiteral("Date not valid!!!"));
                EXPECT_EQ(r.focus(), QStringLiteral("txtChequeDt"));
            }
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0) << e.name;
        for (const auto& [typed, stored] : {std::pair{"5-6", "2025-06-05"}, std::pair{"20.06.2025", "2025-06-20"}, std::pair{"", ""}}) {
            SCOPED_TRACE(std::string(e.name) + " " + typed);
            const qint64 id = e.save(QLatin1String(typed));
            EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(ChequeDate, '') FROM Voucher WHERE VoucherID = ?"), {id}), QLatin1String(stored));
            db().exec(QStringLiteral("DELETE FROM Ledger"));
            db().exec(QStringLiteral("DELETE FROM Voucher"));
        }
    }
}

// Wherever a saved cheque date is shown again, listed or printed, it reads as it was typed.
TEST_F(ChequeDetailsTest, EveryListAndPrintShowsTheChequeDateAsTyped) {
    const qint64 bankId = saveBankEntry(db(), bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent")), {});
    const qint64 quickId = saveQuickEntry(db(), quickEntry(QuickPaymentKind, QStringLiteral("State Bank")), {});
    const QDate day(2025, 6, 5);
    const auto firstStaged = [&](const char* column) { return stagedRow().value(QLatin1String(column)).toString(); };
    struct Shown {
        const char* where;
        std::function<QString()> text;
    };
    const Shown places[] = {
        {"bank entry reopened", [&] { return loadBankEntry(db(), bankId)->chequeDate; }},
        {"quick entry reopened", [&] { return loadQuickEntry(db(), quickId)->chequeDate; }},
        {"bank day list", [&] { return bankDayList(db(), 100, QStringLiteral("Chq Issd"), day).at(0).chequeDate; }},
        {"quick day list", [&] { return quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")).at(0).chequeDate; }},
        {"bank register", [&] { return loadBankRegister(db(), std::nullopt, kAllEntries, day, day).rows.at(0).chequeDate; }},
        {"quick register", [&] { return loadQuickRegister(db(), {QuickPaymentKind, day, day}).rows.at(0).chequeDate; }},
        {"bank cheque", [&] {
             stageBankPrint(db(), reg, bankDayList(db(), 100, QStringLiteral("Chq Issd"), day), {true});
             return firstStaged("T22");
         }},
        {"quick voucher and cheque", [&] {
             stageQuickPrint(db(), reg, quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")), {true}, {});
             return firstStaged("T17");
         }},
        {"bank register print", [&] {
             stageBankRegister(db(), reg, loadBankRegister(db(), std::nullopt, kAllEntries, day, day), QStringLiteral("BANK"));
             return firstStaged("T6");
         }},
        {"quick register print", [&] {
             stageQuickRegister(db(), reg, loadQuickRegister(db(), {QuickPaymentKind, day, day}));
             return firstStaged("T6");
         }},
    };
    for (const Shown& s : places) EXPECT_EQ(s.text(), QStringLiteral("20-06-2025")) << s.where;
}

// The cheque prints its own date, not the entry's: a cheque of 5 June dated 20 June, printed with
// the layouts the program ships (this home holds none of its own).
TEST_F(ChequeDetailsTest, AChequePrintsItsChequeDate) {
    const QDate day(2025, 6, 5);
    struct Print {
        const char* layout;
        std::function<void()> stage;
    };
    const Print prints[] = {
        {"QuickCheque.rpt", [&] {
             saveQuickEntry(db(), quickEntry(QuickPaymentKind, QStringLiteral("State Bank")), {});
             stageQuickPrint(db(), reg, quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")), {true}, {});
         }},
        {"Cheque.rpt", [&] {
             saveBankEntry(db(), bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent")), {});
             stageBankPrint(db(), reg, bankDayList(db(), 100, QStringLiteral("Chq Issd"), day), {true});
         }},
    };
    for (const Print& p : prints) {
        SCOPED_TRACE(p.layout);
        p.stage();
        const QString out = pdfText(programFile(QLatin1String(p.layout)));
        EXPECT_TRUE(out.contains(QStringLiteral("20-06-2025"))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("05-06-2025"))) << out.toStdString();
    }
}

} // namespace
