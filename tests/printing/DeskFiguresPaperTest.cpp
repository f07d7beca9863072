// The figures a paper prints and a message sends are the same on every desk.
#include "DeskLocale.h"

#include "printing/BillSending.h"
#include "printing/ReportEngine.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

// Covers two paths to a figure: the message takes its amount as ready text, the report cell
// formats a double.
TEST(DeskFiguresPaper, PrintedAndSentFiguresKeepThePaise) {
    const DeskNumbers desk;
    const QString sms = billSmsText(QStringLiteral("7"), QStringLiteral("05-06-2025"), QStringLiteral("950.25"), QStringLiteral("x"),
                                    QStringLiteral("Clinic"), QStringLiteral("site"));
    // The spaces on both sides make the match exact, so 1950.25 or 950.250 would fail.
    EXPECT_TRUE(sms.contains(QLatin1String(" Amount = 950.25 "))) << sms.toStdString();
    // The "0.00" format pads 1000.5 to 1000.50, while an empty format adds no zero; neither groups
    // thousands.
    const struct { double value; const char* format; const char* want; } cells[] = {
        {950.25, "0.00", "950.25"}, {1000.5, "0.00", "1000.50"}, {12500.5, "", "12500.5"},
    };
    for (const auto& c : cells) EXPECT_EQ(formatReportValue(c.value, QLatin1String(c.format)), QLatin1String(c.want)) << c.format;
}

// The dot before the star keeps this suite, DeskFiguresPaperTable, out of the filter, so the run
// cannot start itself again.
TEST(DeskFiguresPaperTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresPaper.*")); }
