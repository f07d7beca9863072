// Every print finds the layout the program ships when the user put none of their own in the home:
// each print's own way of finding its file, every layout a print of the program names, and every
// layout shipped, in a home as the first start lays it out.
#include "DialogScript.h"
#include "PrintingFixture.h"

#include "accounts/QuickEntry.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/DischargePrint.h"
#include "ipd/TreatmentPrint.h"
#include "opd/ConsultationPrint.h"
#include "opd/OpdBillPrint.h"
#include "opd/OpdVisitSlip.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

class ShippedLayoutsTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        // The first start lays out an empty Reports folder.
        QDir().mkpath(home.file(QStringLiteral("Reports")));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    }
    // Opens the layout as a preview or a print would; the failure's text when it cannot.
    static QString opened(const QString& path) {
        try {
            Report::open(path);
            return {};
        } catch (const Error& e) {
            return e.description();
        }
    }
    // Every report file a print of the program names in its source.
    static QStringList namedLayouts() {
        static const QRegularExpression literal(QStringLiteral("\"([A-Za-z0-9 _.-]+\\.rpt)\""));
        QSet<QString> names;
        QDirIterator files(QStringLiteral(VANTREL_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString source = QString::fromUtf8(f.readAll());
            for (auto m = literal.globalMatch(source); m.hasNext();) names.insert(m.next().captured(1));
        }
        QStringList out = names.values();
        out.sort();
        return out;
    }
};

TEST_F(ShippedLayoutsTest, EveryPrintOpensItsLayoutInAFreshHome) {
    DialogScript boxes;
    std::unique_ptr<frmBankEntry> bank(new frmBankEntry);
    std::unique_ptr<frmQuickPayment> quick(new frmQuickPayment);
    const auto choose = [](QWidget* screen, const char* option) {
        screen->findChild<QRadioButton*>(QLatin1String(option))->setChecked(true);
    };
    const auto quickKind = [&](const QString& kind) { quick->findChild<QLineEdit*>(QStringLiteral("txtTranType"))->setText(kind); };
    struct Print {
        const char* what;
        std::function<QString()> file;
    };
    const Print prints[] = {
        {"OPD slip", opdSlipFile},
        {"consultation receipt", consultationReceiptFile},
        {"OPD bill", opdBillReportPath},
        {"admission slip", admissionSlipFile},
        {"admission register", admissionRegisterFile},
        {"discharge slip", dischargeSlipFile},
        {"discharge book", dischargeBookFile},
        {"treatment bill", treatmentBillFile},
        {"treatment register", treatmentRegisterFile},
        {"outstanding slips", [] { return programFile(QStringLiteral("Slips.rpt")); }},
        {"bank entry cheques", [&] { choose(bank.get(), "optCheques"); return bank->chosenReport(); }},
        {"bank entry vouchers", [&] { choose(bank.get(), "optVoucher"); return bank->chosenReport(); }},
        {"quick payment voucher", [&] { quickKind(QuickPaymentKind); choose(quick.get(), "optVoucher"); return quick->chosenReport(); }},
        {"quick receipt voucher", [&] { quickKind(QuickReceiptKind); choose(quick.get(), "optVoucher"); return quick->chosenReport(); }},
        {"simple payment voucher", [&] { quickKind(SimplePaymentKind); choose(quick.get(), "optVoucher"); return quick->chosenReport(); }},
        {"quick cheque preview", [&] { quickKind(QuickPaymentKind); choose(quick.get(), "optCheque"); return quick->chosenReport(true); }},
        {"quick cheque print", [&] { quickKind(QuickPaymentKind); choose(quick.get(), "optCheque"); return quick->chosenReport(false); }},
    };
    for (const Print& p : prints) {
        const QString file = p.file();
        EXPECT_EQ(opened(file), QString()) << p.what << ": " << file.toStdString();
    }
    // Every layout a print names, found as a report of the Reports folder and as one of the
    // program folder alike.
    const QStringList named = namedLayouts();
    for (const char* print : {"DayBook.rpt", "Tran.rpt", "QuickCheque.rpt", "OPD Bill.rpt"})
        EXPECT_TRUE(named.contains(QLatin1String(print))) << print << " in " << named.join(QStringLiteral(", ")).toStdString();
    for (const QString& name : named) {
        EXPECT_EQ(opened(reportsFile(name)), QString()) << name.toStdString();
        EXPECT_EQ(opened(programFile(name)), QString()) << name.toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
}

// A layout of the user's own in the home is the one opened; the quick entry's voucher falls back to
// the home's Tran.rpt before the layout shipped.
TEST_F(ShippedLayoutsTest, ALayoutOfTheUsersOwnComesFirst) {
    const QByteArray own = R"({"kind": "list", "columns": [{"field": "T1", "title": "Own"}]})";
    writeFile(QStringLiteral("Cheque.rpt"), own);
    writeFile(QStringLiteral("Reports/DayBook.rpt"), own);
    EXPECT_EQ(programFile(QStringLiteral("Cheque.rpt")), home.file(QStringLiteral("Cheque.rpt")));
    EXPECT_EQ(reportsFile(QStringLiteral("DayBook.rpt")), home.file(QStringLiteral("Reports/DayBook.rpt")));
    EXPECT_TRUE(programFile(QStringLiteral("Tran.rpt")).startsWith(QLatin1String(":/")));
    // A name the program ships no layout of is named where the user would put it.
    EXPECT_EQ(programFile(QStringLiteral("Nothing.rpt")), home.file(QStringLiteral("Nothing.rpt")));

    DialogScript boxes;
    std::unique_ptr<frmQuickPayment> quick(new frmQuickPayment);
    quick->findChild<QRadioButton*>(QStringLiteral("optVoucher"))->setChecked(true);
    EXPECT_TRUE(quick->chosenReport().startsWith(QLatin1String(":/"))) << quick->chosenReport().toStdString();
    writeFile(QStringLiteral("Tran.rpt"), own);
    EXPECT_EQ(quick->chosenReport(), home.file(QStringLiteral("Tran.rpt")));
    writeFile(QStringLiteral("Receipt.rpt"), own);
    EXPECT_EQ(quick->chosenReport(), home.file(QStringLiteral("Receipt.rpt")));
}

} // namespace
