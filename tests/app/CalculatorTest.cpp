// The calculator's evaluator and window.
#include "MainWindowFixture.h"

#include "app/CalculatorEval.h"
#include "app/frmCalculator.h"

#include <QTest>

using namespace vantrel;

// What the result box shows for each expression, as the script language evaluates and shows it.
TEST(CalculatorEval, EvaluatesOneScriptExpression) {
    const std::pair<const char*, const char*> cases[] = {
        // Arithmetic and its order: ^, signs, * /, \, Mod, + -.
        {"2+3*4", "14"},
        {"10/4", "2.5"},
        {" 2 * ( 3 + 4 ) ", "14"},
        {"10-4-3", "3"},
        {"2^3^2", "64"},
        {"-2^2", "-4"},
        {"2^-1", "0.5"},
        {"--3", "3"},
        {"7\\2", "3"},
        {"-7\\2", "-3"},
        {"2.5\\1", "2"},        // whole-number operands, halves to even
        {"7.5\\2", "4"},
        {"-7 mod 3", "-1"},
        {"1+2 MOD 2", "1"},
        {"2*3 Mod 4", "2"},     // * before Mod
        {"7 \\ 2 * 2", "1"},    // * before integer division
        {"32767+1", "32768"},   // a whole number too wide for its kind widens
        {"2147483647+1", "2147483648"},
        {"&HFF + &O17", "270"},
        {"&HFFFF", "-1"},
        {".5+1.", "1.5"},
        // Numbers shown with up to 15 digits, exponents as the language writes them.
        {"10/3", "3.33333333333333"},
        {"0.1+0.2", "0.3"},
        {"1E20", "1E+20"},
        {"1/100000", "1E-05"},
        {"1.5e3", "1500"},
        {"Atn(1)*4", "3.14159265358979"},
        {"CSng(1)/3", "0.3333333"},  // a Single shows 7 digits
        {"CSng(1)/3 + 0", "0.3333333"},
        {"CSng(1)/3 + CDbl(0)", "0.333333343267441"},
        // Comparisons give True or False; texts compare by character code.
        {"3 > 2", "True"},
        {"1 = 2", "False"},
        {"2 <> 2", "False"},
        {"2 <= 2", "True"},
        {"1+1 >= 3", "False"},
        {"1 < 2 < 3", "True"},  // True is -1
        {"\"a\" < \"b\"", "True"},
        {"\"a\" = \"A\"", "False"},
        {"\"10\" = 10", "True"},
        {"(3 > 2) + 1", "0"},
        // Logical operators: truth values, or whole numbers bit by bit; Not below comparisons.
        {"3 > 2 And 1 > 2", "False"},
        {"True Or False And False", "True"},
        {"Not 1 = 2", "True"},
        {"Not True", "False"},
        {"True Xor True", "False"},
        {"False Eqv False", "True"},
        {"True Imp False", "False"},
        {"False Imp Null", "True"},
        {"5 And 3", "1"},
        {"5 Or 3", "7"},
        {"5 Xor 3", "6"},
        {"Not 5", "-6"},
        {"Not 0", "-1"},
        {"True + True", "-2"},
        // Texts: & joins anything, + joins two texts and adds a number.
        {"\"Total: \" & 2 + 3", "Total: 5"},
        {"1 & 2", "12"},
        {"\"3\" + \"4\"", "34"},
        {"\"3\" + 4", "7"},
        {"\"3\" * \"4\"", "12"},
        {"\"it\"\"s\"", "it\"s"},
        {"3 > 2 & \"\"", "True"},
        {"Null & \"x\"", "x"},
        {"Empty + 5", "5"},
        {"Empty", ""},
        {"2+3 ' the rest is a comment", "5"},
        // Functions, with rounding of halves to even where the language rounds.
        {"Sqr(16)", "4"},
        {"sqr(2)", "1.4142135623731"},
        {"Round(2.567, 2)", "2.57"},
        {"Round(2.5)", "2"},
        {"Round(3.5)", "4"},
        {"Round(-2.5)", "-2"},
        {"Round(1234.5678, 0)", "1235"},
        {"Abs(-3.5)", "3.5"},
        {"Int(-2.5)", "-3"},
        {"Fix(-2.5)", "-2"},
        {"Sgn(-7)", "-1"},
        {"Exp(0) + Log(1)", "1"},
        {"Round(Sin(0) + Cos(0) + Tan(0), 5)", "1"},
        {"Hex(255)", "FF"},
        {"Hex(-1)", "FFFF"},        // an Integer shows its 16 bits
        {"Hex(-1.4)", "FFFFFFFF"},  // a Double becomes a Long first
        {"Hex(CLng(-1))", "FFFFFFFF"},
        {"Oct(8)", "10"},
        {"Hex(\"255\")", "FF"},
        {"CInt(2.5)", "2"},
        {"CInt(3.5)", "4"},
        {"CInt(\" 12 \")", "12"},
        {"CLng(-2.5)", "-2"},
        {"CByte(255)+1", "256"},
        {"CDbl(\"1.5\") + 1", "2.5"},
        {"CBool(2)", "True"},
        {"CBool(\"false\")", "False"},
        {"CStr(1/4) & \"!\"", "0.25!"},
        {"Round(CSng(1)/3, 2)", "0.33"},
        // Errors in the language's words; a function names itself.
        {"1/0", "Division by zero"},
        {"5\\0", "Division by zero"},
        {"5 mod 0", "Division by zero"},
        {"0/0", "Overflow"},
        {"1e300*1e300", "Overflow"},
        {"1e400", "Overflow"},
        {"2147483648 \\ 1", "Overflow"},
        {"CInt(32767.5)", "Overflow: 'CInt'"},
        {"CByte(-1)", "Overflow: 'CByte'"},
        {"CLng(3e9)", "Overflow: 'CLng'"},
        {"Exp(1000)", "Overflow: 'Exp'"},
        {"Sqr(-1)", "Invalid procedure call or argument: 'Sqr'"},
        {"Log(0)", "Invalid procedure call or argument: 'Log'"},
        {"Round(2.5, -1)", "Invalid procedure call or argument: 'Round'"},
        {"(-8)^(1/3)", "Invalid procedure call or argument"},
        {"Sqr(1, 2)", "Wrong number of arguments or invalid property assignment: 'Sqr'"},
        {"Round(1, 2, 3)", "Wrong number of arguments or invalid property assignment: 'Round'"},
        {"Sqr()", "Wrong number of arguments or invalid property assignment: 'Sqr'"},
        {"Sqr", "Wrong number of arguments or invalid property assignment: 'Sqr'"},
        {"abc", ""},
        {"2 * pi", "0"},
        {"Sqrt(16)", "Type mismatch: 'Sqrt'"},
        {"CInt(\"abc\")", "Type mismatch: 'CInt'"},
        {"\"abc\" * 2", "Type mismatch: '[string: \"abc\"]'"},
        {"1 < \"x\"", "Type mismatch: '[string: \"x\"]'"},
        {"Null", "Invalid use of Null"},
        {"Null + 1", "Invalid use of Null"},
        {"CStr(Null)", "Invalid use of Null: 'CStr'"},
        {"", "Syntax error"},
        {"   ", "Syntax error"},
        {"2+", "Syntax error"},
        {"*3", "Syntax error"},
        {"1 + Mod 2", "Syntax error"},
        {"(1+2", "Expected ')'"},
        {"Round(2.5, 1", "Expected ')'"},
        {"1+2)", "Expected end of statement"},
        {"2 3", "Expected end of statement"},
        {"7 modx 2", "Expected end of statement"},
        {"1/0 +", "Syntax error"},  // the text is read whole before anything is worked out
        {"\"abc", "Unterminated string constant"},
        {"2 $ 3", "Invalid character"},
    };
    for (const auto& [expr, shown] : cases) EXPECT_EQ(calculate(QString::fromLatin1(expr)), QString::fromLatin1(shown)) << expr;
}

// A text pasted into the box that nests or chains past what the evaluator can follow is refused in
// words; the program neither crashes nor hangs.
TEST(CalculatorEval, RefusesWhatWouldExhaustTheStack) {
    EXPECT_EQ(calculate(QString(20000, QLatin1Char('(')) + QLatin1Char('1')), QStringLiteral("Out of stack space"));
    EXPECT_EQ(calculate(QString(20000, QLatin1Char('-')) + QLatin1Char('1')), QStringLiteral("Out of stack space"));
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 20000; ++i) chain += QStringLiteral("+1");
    EXPECT_EQ(calculate(chain), QStringLiteral("Out of stack space"));
    QString sum = QStringLiteral("0");
    for (int i = 0; i < 1000; ++i) sum += QStringLiteral("+1");
    EXPECT_EQ(calculate(sum), QStringLiteral("1000"));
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
