// The grouped trial balance's paper lists the figures the window shows, on every desk.
#include "DeskLocale.h"
#include "FinalFixture.h"
#include "ScreenDriver.h"

#include "reports/frmTrial.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

class DeskFiguresTrial : public FinalFixture {};

TEST_F(DeskFiguresTrial, TheGroupedPaperKeepsThePaise) {
    openRegister();
    account(600, QStringLiteral("Ramesh"), 16);
    // A quick receipt's lines: the party's 1000.50 settled by 950.25 in cash and 50.25 of discount.
    voucher(d(2025, 6, 1), {{1, 950.25}, {42, 50.25}, {600, -1000.5}});
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    const DeskNumbers desk;
    QStringList listed;
    for (const QVariantMap& r : w->groupedPrintRows())
        listed << r.value(QStringLiteral("T1")).toString().trimmed() + QLatin1Char('=') + QString::number(r.value(QStringLiteral("N2")).toDouble()) +
                      QLatin1Char('/') + QString::number(r.value(QStringLiteral("N3")).toDouble());
    listed.sort();
    EXPECT_TRUE(listed.contains(QStringLiteral("Ramesh=0/1000.5"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(listed.filter(QStringLiteral("=950.25/0")).size(), 1) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(listed.filter(QStringLiteral("=50.25/0")).size(), 1) << listed.join(QLatin1Char(' ')).toStdString();
    delete w;
}

TEST(DeskFiguresTrialTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresTrial.*")); }

} // namespace
