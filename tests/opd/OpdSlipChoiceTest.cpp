/*
 * Runs one OPD save per table row and checks where the slip ends up. Each row writes the print
 * choice and the design to the databases, points the printer factory at a PDF file and queues the
 * message box answers, all before the screen opens. The outcome is then read from the file system,
 * the screen registry and PrintDocumentType. That state outlives a row, so it is set or reset each
 * time round.
 */
#include "DialogScript.h"
#include "OpdScreenFixture.h"
#include "ScreenDriver.h"

#include "common/Globals.h"
#include "printing/BillValues.h"
#include "common/Screens.h"
#include "opd/frmOPD.h"
#include "printing/frmPrint1.h"

#include <QFileInfo>
#include <QPrinter>

using namespace vantrel;

namespace {

// What the save does with the slip, by the company's print choice, the answer to its question and
// whether the desk keeps OPD designs: no question, a print straight to the printer, the preview or
// the design chooser. The slip is staged whatever the choice.
class OpdSlipChoiceTest : public OpdScreenFixture {
protected:
    // Runs even when an ASSERT leaves the test early, so a later test inherits neither the PDF
    // factory nor an open screen.
    void TearDown() override {
        frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
        Screens::resetForTests();
        OpdScreenFixture::TearDown();
    }
};

TEST_F(OpdSlipChoiceTest, TheSaveOffersTheSlipAsThePrintChoiceSays) {
    enum class Out { Nothing, Printed, Previewed, Chooser };
    struct Case {
        const char* choice;
        bool design;
        QMessageBox::StandardButton answer;
        bool asked;
        Out out;
    };
    // A design matters only to the preview choice: row 4 has one and still prints directly, while
    // rows 5 and 6 differ by it alone.
    const Case cases[] = {
        {"", false, QMessageBox::Yes, false, Out::Nothing},
        {"Dont Print", true, QMessageBox::Yes, false, Out::Nothing},
        {"Ask then Print", false, QMessageBox::No, true, Out::Nothing},
        {"Ask then Print", true, QMessageBox::Yes, true, Out::Printed},
        {"Ask then Preview", false, QMessageBox::Yes, true, Out::Previewed},
        {"Ask then Preview", true, QMessageBox::Yes, true, Out::Chooser},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 / design %2 / %3").arg(QLatin1String(c.choice)).arg(c.design).arg(int(c.answer));
        // An empty choice is stored as NULL, not as an empty string.
        db().exec(QStringLiteral("UPDATE Options SET AskForBillPrinting = ?"), {*c.choice ? QVariant(QLatin1String(c.choice)) : QVariant()});
        RegisterDb.exec(QStringLiteral("DELETE FROM Design"));
        if (c.design) RegisterDb.exec(QStringLiteral("INSERT INTO Design (TransactionType, DesignName) VALUES ('OPD', 'Slip')"));
        // A fresh name per row keeps slip4.pdf, printed by row 4, from satisfying the file check
        // of row 5.
        const QString printed = home.file(QStringLiteral("slip%1.pdf").arg(++n));
        // The path is captured by value because the factory outlives this pass of the loop.
        frmPrint1::printerFactory() = [printed] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(printed);
            return p;
        };
        PrintDocumentType.clear();
        DialogScript boxes;
        boxes.answer(QMessageBox::Ok);  // "O.P.D Entry Saved"
        // Queued for the unasked rows too; the count of boxes shown proves it went unused there.
        boxes.answer(c.answer);
        {
            frmOPD screen;  // the choice and the designs are read as the screen opens
            ScreenDriver d(&screen);
            ASSERT_TRUE(d.active());
            for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
            ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), QStringLiteral("Asha %1").arg(n)));
            ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), QStringLiteral("200")));
            // Same thread, so the slot runs directly and both boxes are answered before this
            // returns.
            QMetaObject::invokeMethod(&screen, "cmdSave_Click");
        }
        ASSERT_GE(boxes.shown.size(), 1) << label.toStdString();
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("O.P.D Entry Saved")) << label.toStdString();
        ASSERT_EQ(boxes.shown.size(), c.asked ? 2 : 1) << label.toStdString() << boxes.texts().join('|').toStdString();
        if (c.asked) {
            EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Do you want to Print")) << label.toStdString();
            EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Receipt Preview")) << label.toStdString();
            EXPECT_EQ(boxes.shown[1].icon, QMessageBox::Question) << label.toStdString();
        }
        // Staged in any case: the slip of the visit just saved.
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(), QStringLiteral("Asha %1").arg(n))
            << label.toStdString();
        // These four checks test absence as well as presence: row 6 needs frmPrintBill and "OPD",
        // but no slip6.pdf and no frmPrint1.
        EXPECT_EQ(QFileInfo::exists(printed), c.out == Out::Printed) << label.toStdString();
        EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")) != nullptr, c.out == Out::Previewed) << label.toStdString();
        EXPECT_EQ(Screens::find(QStringLiteral("frmPrintBill")) != nullptr, c.out == Out::Chooser) << label.toStdString();
        EXPECT_EQ(PrintDocumentType, c.out == Out::Chooser ? QStringLiteral("OPD") : QString()) << label.toStdString();
        // Otherwise the preview left by row 5 would still be found in row 6.
        Screens::resetForTests();
    }
    // n is 6 here: each row saved one voucher, even where printing was declined.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'")), n);
}

} // namespace
