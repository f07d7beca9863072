#pragma once
// A company made by the real catalogue (the template's groups, fixed accounts and Options), opened as
// CompanyDb for the year 1 April 2025 to 31 March 2026, with helpers that write accounts and
// balanced vouchers, reach a window's controls by name and print a layout to text.
#include "PdfText.h"
#include "TempHome.h"

#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include <QAbstractButton>
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class FinalFixture : public TempHomeTest {
protected:
    void SetUp() override {
        using namespace vantrel;
        resetSession();
        MasterRefresh::resetForTests();
        const QString path = home.file(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(path, QStringLiteral("k"));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    }
    void TearDown() override {
        using namespace vantrel;
        if (registerOpened_) {
            RegisterDb.close();
            RegisterDb = Database();
        }
        Screens::resetForTests();
        MasterRefresh::resetForTests();
        CompanyDb.close();
        CompanyDb = vantrel::Database();
        resetSession();
    }

    vantrel::Database& db() { return vantrel::CompanyDb; }

    // The register database, where prints stage their rows; closed again by TearDown.
    void openRegister() {
        using namespace vantrel;
        const QString reg = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(reg, QStringLiteral("r"), DbKind::Register);
        RegisterDb = Database::open(reg, QStringLiteral("r"));
        registerOpened_ = true;
    }
    // The text of `layout` printed to `pdf` over `rows`, under the columns `header` stages once.
    static QString printedText(const QString& layout, const std::vector<QVariantMap>& rows, const QString& pdf,
                               const QVariantMap& header = {}) {
        using namespace vantrel;
        stagePrintingRows(RegisterDb, header, rows);
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + layout);
        r.readStagedRows(RegisterDb);
        r.exportPdf(pdf);
        return pdfText(pdf);
    }

    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }

    // An account of `group` with an unsigned opening and its side.
    void account(qint64 id, const QString& name, qint64 group, double opBal = 0, const QString& dc = QStringLiteral("D")) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC,"
                                 " OpBal1) VALUES (?, ?, ?, (SELECT AccountsGroupName FROM AccountsGroup"
                                 " WHERE AccountsGroupID = ?), ?, ?, ?)"),
                  {id, name, group, group, opBal, dc, dc == QLatin1String("D") ? opBal : -opBal});
    }
    // A voucher of signed lines (debit positive) on `date`, of the kind `kind`; they must sum to 0.
    // Each line carries its account's group as it stands, as the posting service writes it.
    qint64 voucher(const QDate& date, const std::vector<std::pair<qint64, double>>& lines, const QVariant& on5 = 0,
                   const QString& kind = QStringLiteral("Journal")) {
        const qint64 id = db().nextNumber(QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate) VALUES (?, ?, ?, ?)"),
                  {id, id, kind, date.toString(Qt::ISODate)});
        for (const auto& [accountId, amount] : lines)
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1, ON5,"
                                     " AccountsGroupID, AccountsGroupName) SELECT ?, ?, ?, ?, ?, ?, ?, ?,"
                                     " (SELECT AccountsGroupID FROM Account WHERE AccountID = ?), (SELECT AccountsGroupName FROM Account WHERE AccountID = ?)"),
                      {id, date.toString(Qt::ISODate), kind, accountId, qAbs(amount), amount >= 0 ? "D" : "C", amount, on5, accountId, accountId});
        return id;
    }
    void setOptions(const QString& openingSource, const QString& closingMethod) {
        db().exec(QStringLiteral("UPDATE Options SET BillFooter1 = ?, ClosingStockValuation = ?"), {openingSource, closingMethod});
    }
    static QDate d(int y, int m, int day) { return {y, m, day}; }

private:
    bool registerOpened_ = false;
};
