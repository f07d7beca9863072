/*
 * Calls the question, input, password, folder and error boxes under one DialogScript, which
 * answers in place of a person and records each call in shown. An answer is queued just before the
 * call that takes it, so the order of the statements matters. The record is then compared, in call
 * order, with a table of what each box should have asked.
 */
#include "DialogScript.h"
#include "common/SharedRoutines.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vantrel;
using Kind = DialogCall::Kind;

TEST(Dialogs, EachBoxReachesTheHandlerWithItsKindAndGivesBackTheAnswer) {
    DialogScript script;
    script.answer(QMessageBox::No);
    EXPECT_FALSE(askYesNo(QStringLiteral("T"), QStringLiteral("Sure?"), QMessageBox::Critical));
    EXPECT_TRUE(askYesNo(QString(), QStringLiteral("Again?")));  // nothing queued: Yes
    script.type(QStringLiteral("98765"));
    EXPECT_EQ(inputBox(QStringLiteral("Mobile"), QString()), QStringLiteral("98765"));
    script.cancel();
    // Cancelling gives nullopt, which a caller can tell from an empty text.
    EXPECT_EQ(passwordBox(QStringLiteral("Enter Password")), std::nullopt);
    script.type(QStringLiteral("/data"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("/no/such/folder"), QStringLiteral("Pick")), QStringLiteral("/data"));
    // With nothing queued a folder box gives an empty path, where the question above gave Yes.
    EXPECT_EQ(BrowseForFolder(nullptr, QString(), QStringLiteral("Pick")), QString());  // cancelled
    showErrorBox(3024, QStringLiteral("gone"));

    struct Expected { Kind kind; QMessageBox::Icon icon; const char* title; const char* text; bool masked; };
    // Rows pair with calls by position alone.
    const Expected expected[] = {
        {Kind::Question, QMessageBox::Critical, "T", "Sure?", false},
        {Kind::Question, QMessageBox::Question, "", "Again?", false},
        {Kind::Input, QMessageBox::NoIcon, "", "Mobile", false},
        {Kind::Input, QMessageBox::NoIcon, "", "Enter Password", true},
        {Kind::Folder, QMessageBox::NoIcon, "", "Pick", false},
        {Kind::Folder, QMessageBox::NoIcon, "", "Pick", false},
        {Kind::Message, QMessageBox::Information, "", "Error 3024\r gone", false},
    };
    // Must stop the test on a mismatch: the loop runs to the size of shown and would read past
    // expected.
    ASSERT_EQ(script.shown.size(), int(std::size(expected)));
    for (int i = 0; i < script.shown.size(); ++i) {
        const DialogCall& c = script.shown[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.icon, e.icon);
        EXPECT_EQ(c.title, QString::fromLatin1(e.title));
        EXPECT_EQ(c.text, QString::fromLatin1(e.text));
        EXPECT_EQ(c.masked, e.masked);
    }
    // Index 4 is the fifth call, the folder box opened on /no/such/folder.
    EXPECT_EQ(script.shown[4].proposed, QDir::homePath());  // a missing start folder falls back to home
}
