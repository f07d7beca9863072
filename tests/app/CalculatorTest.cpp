// The calculator's evaluator and window.
#include "MainWindowFixture.h"

#include "app/CalculatorEval.h"
#include "app/frmCalculator.h"

#include <QTest>

using namespace vantrel;

TEST(CalculatorEval, EvaluatesExpressions) {
    const std::pair<const char*, const char*> cases[] = {
        {"2+3*4", "14"},
        {"10/4", "2.5"},
        {"(2+3)*4", "20"},
        {" 2 * ( 3 + 4 ) ", "14"},
        {"((1+2)*(3+4))/7", "3"},
        {"10-4-3", "3"},
        {"2^3^2", "64"},        // left to right
        {"-2^2", "-4"},         // the power before the sign
        {"2^-1", "0.5"},
        {"--3", "3"},
        {"7\\2", "3"},
        {"-7\\2", "-3"},
        {"2.5\\1", "2"},        // whole-number operands, halves to even
        {"7.5\\2", "4"},
        {"7 Mod 3", "1"},
        {"-7 mod 3", "-1"},
        {"1+2 MOD 2", "1"},     // Mod before +
        {"10/3", "3.33333333333333"},
        {"0.1+0.2", "0.3"},
        {"1E20", "1E+20"},
        {"1.5e3", "1500"},
        {"1/0", "Division by zero"},
        {"5\\0", "Division by zero"},
        {"5 mod 0", "Division by zero"},
        {"0/0", "Overflow"},
        {"1e300*1e300", "Overflow"},
        {"", "Syntax error"},
        {"2+", "Syntax error"},
        {"(1+2", "Syntax error"},
        {"1+2)", "Syntax error"},
        {"abc", "Syntax error"},
        {"2 3", "Syntax error"},
        {"7 modx 2", "Syntax error"},
    };
    for (const auto& [expr, shown] : cases) EXPECT_EQ(calculate(QString::fromLatin1(expr)), QString::fromLatin1(shown)) << expr;
}

TEST_F(MainWindowTest, CalculatorShowsTheResultOnEnterAndClosesOnEscape) {
    MDIForm1::instance()->show();
    auto* calc = Screens::get<frmCalculator>();
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Calculator"));
    auto* type = calc->findChild<QLineEdit*>(QStringLiteral("txttype"));
    auto* result = calc->findChild<QLineEdit*>(QStringLiteral("txtresult"));
    QTest::keyClicks(type, QStringLiteral("2+3*4"));
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(result->text(), QStringLiteral("14"));
    // A bad expression shows why, and the window stays usable.
    type->clear();
    QTest::keyClicks(type, QStringLiteral("1/0"));
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(result->text(), QStringLiteral("Division by zero"));
    EXPECT_EQ(type->text(), QStringLiteral("1/0"));

    QPointer<frmCalculator> alive = calc;
    QTest::keyClick(type, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(childNames().isEmpty());
}

TEST_F(MainWindowTest, KeyboardHelpStandsTopLeftAndClosesOnEscape) {
    MDIForm1::instance()->show();
    QWidget* help = Screens::show(QStringLiteral("frmKeyBoardShortcut"));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Keyboard Help"));
    EXPECT_EQ(help->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(help->findChild<QLabel*>(QStringLiteral("Label1(28)"))->text(), QStringLiteral("                   CTRL + W"));
    EXPECT_EQ(help->findChild<QLabel*>(QStringLiteral("Label1(31)"))->text(), QStringLiteral("Close any of the opened Form."));
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(childNames().isEmpty());
}
