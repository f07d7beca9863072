#include "books/CellFigures.h"

#include "Refusal.h"

#include <gtest/gtest.h>

using namespace vantrel;

// A cell is taken as the number it shows, or refused: never read by its leading number alone.
TEST(CellFigures, ACellIsOneNumberOrItIsRefused) {
    const QString refused = QStringLiteral("Enter Valid Amount");
    struct Case {
        const char* cell;
        double value;
        QString refusal;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"   ", 0, {}},
        {"150", 150, {}},
        {" 150.5 ", 150.5, {}},
        {"-20", -20, {}},
        {"+7", 7, {}},
        {".5", 0.5, {}},
        {"5.", 5, {}},
        {"1.5E+3", 1500, {}},       // a number cell's own text
        {"12.345", 12.35, {}},      // money to the paisa, as a box takes it
        {"abc", 0, refused},
        {"150abc", 0, refused},
        {"Rs 50", 0, refused},
        {"1,500", 0, refused},
        {"1.2.3", 0, refused},
        {"1e", 0, refused},
        {"--1", 0, refused},
        {"&H1F", 0, refused},
        {"1 500", 0, refused},
        {"1E+20", 0, QStringLiteral("Amount is too large (999999999999.99 at most)")},
        // The digits of every script, as a box takes them; a figure they would misread is refused.
        {"१५०", 150, {}},
        {"٢٠.٥", 20.5, {}},
        {"-৫", -5, {}},
        {"१,५००", 0, refused},
        {"५½", 0, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        double value = -1;
        EXPECT_EQ(refusal([&] { value = cellFigure(QString::fromUtf8(c.cell), QStringLiteral("Amount"), QStringLiteral("txtAmount")); }), c.refusal);
        if (c.refusal.isEmpty()) EXPECT_DOUBLE_EQ(value, c.value);
    }
    // A rate keeps every decimal.
    EXPECT_DOUBLE_EQ(cellFigure(QStringLiteral("12.345"), QStringLiteral("Comm. %"), QString(), Figure::Rate), 12.345);
}
