// The print designs, print bill and preview windows opened on a 1366x768 desk: nothing outside its
// window, every list column in view, no caption cut.
#include "PrintingFixture.h"
#include "WindowFit.h"

#include "common/Screens.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/frmDesign.h"
#include "printing/frmPrintBill.h"

using namespace vantrel;

namespace {

class PrintingWindowFitTest : public PrintingTest {
protected:
    void TearDown() override {
        Screens::resetForTests();
        PrintingTest::TearDown();
    }
};

TEST_F(PrintingWindowFitTest, WindowsOpenWithEveryColumnAndControlInView) {
    saveDesign(RegisterDb, {0, QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos"), QStringLiteral("Patient Admission"),
                            QStringLiteral("Y"), QStringLiteral("Admission Bill A4 with Letterhead and Stamp.rpt")});
    PrintDocumentType = QStringLiteral("Patient Admission");
    Desk desk;
    const ScreenOpeners screens = {
        {"frmDesign", [] { return Screens::get<frmDesign>(); }},
        {"frmPrintBill", [] { return Screens::get<frmPrintBill>(); }},
    };
    expectEachFits(desk, screens);
}

} // namespace
