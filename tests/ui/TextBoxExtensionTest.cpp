// The text-box extension over a plain text box: lines (wrapped lines counted), counts, files.
#include "ui/TextBoxExtension.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace vantrel;

namespace {

// The box is sized and shown so that wrapping and visible-line counts come from a real layout. The
// edit is declared before ext, so the extension is destroyed first, while its text box still
// exists.
struct Box {
    QPlainTextEdit edit;
    clsETextBox ext;
    explicit Box(const QString& text = QString()) {
        edit.resize(300, 200);
        edit.show();
        edit.setPlainText(text);
        ext.setETextBox(&edit);
    }
    // The anchor goes to start and the caret to start + length, so a length of 0 just places the
    // caret.
    void select(int start, int length) {
        QTextCursor c = edit.textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. Opening without the Text flag keeps "\r\n" as stored.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(TextBoxExtension, LineAndCaretColumn) {
    Box b(QStringLiteral("one\ntwo\nthree"));
    b.select(8, 0);
    EXPECT_EQ(b.ext.LineNumber(), 2);
    EXPECT_EQ(b.ext.CaretPos(), 1);
    b.select(8, 3);
    EXPECT_EQ(b.ext.CaretPos(), 4);
    EXPECT_EQ(b.ext.LineCount(), 3);
    EXPECT_EQ(b.ext.LineLength(2), 5);
    // -2 says the line does not exist; a missing box gives -1.
    EXPECT_EQ(b.ext.LineLength(3), -2);
    EXPECT_EQ(b.ext.LineIndex(1), 4);
    EXPECT_EQ(b.ext.LineIndex(7), -1);
    EXPECT_EQ(b.ext.LineData(1), QStringLiteral("two"));
    EXPECT_EQ(b.edit.textCursor().selectedText(), QStringLiteral("two")); // the selection stays there
    EXPECT_THROW(b.ext.LineData(9), TextBoxError);
}

TEST(TextBoxExtension, WrappedLinesCountAsLines) {
    Box b;
    b.edit.resize(120, 200);
    b.edit.setPlainText(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa\nend"));
    const int count = b.ext.LineCount();
    EXPECT_GT(count, 2);
    EXPECT_EQ(b.ext.LineData(count - 1), QStringLiteral("end"));
    // The caret at the start of the last paragraph sits on the last line, column 1.
    b.select(int(b.edit.toPlainText().indexOf(QStringLiteral("end"))), 0);
    EXPECT_EQ(b.ext.LineNumber(), count - 1);
    EXPECT_EQ(b.ext.CaretPos(), 1);
    // Soft breaks show the wrap points in the text the extension reads.
    EXPECT_FALSE(b.ext.boxText().contains(QStringLiteral("\r\r\n")));
    b.ext.setSoftBreaks(true);
    // Of count lines one is "end", so the first paragraph fills count - 1 lines and has count - 2
    // wrap points between them.
    EXPECT_EQ(b.ext.boxText().count(QStringLiteral("\r\r\n")), count - 2);
}

TEST(TextBoxExtension, BottomLineFromTopVisibleAndCount) {
    struct Case { int top, visible, count, expected; };
    // The bottom line is top + visible - 1, capped at the last line, count - 1: 3 + 5 - 1 gives 7,
    // while 8 + 5 - 1 gives 12 and is cut to 9.
    const Case cases[] = {{3, 5, 10, 7}, {8, 5, 10, 9}, {9, 5, 10, 9}, {0, 5, 3, 2}};
    for (const Case& c : cases) EXPECT_EQ(clsETextBox::bottomLineOf(c.top, c.visible, c.count), c.expected);
    Box b(QStringLiteral("a\nb"));
    EXPECT_EQ(b.ext.TopLine(), 0);
    EXPECT_GT(b.ext.VisibleLines(), 2);
    EXPECT_EQ(b.ext.BottomLine(), 1);
}

TEST(TextBoxExtension, CharacterAndWordCounts) {
    struct Case { QString text; int characters; int words; };
    // Spaces, tabs and line breaks are not counted as characters. In these rows a run between
    // blanks is a word when it holds a letter: "3rd" counts, "42" and "..." do not, and
    // "hello,world" is one.
    const Case cases[] = {
        {QStringLiteral("a b\tc"), 3, 3},
        {QStringLiteral("  \n \n"), 0, 0},
        {QStringLiteral("  "), 0, 0},
        {QStringLiteral("3rd place"), 8, 2},
        {QStringLiteral("-- 42 --"), 6, 0},
        {QStringLiteral("12ab cd"), 6, 2},
        {QStringLiteral("123 ..."), 6, 0},
        {QStringLiteral("hello,world"), 11, 1},
        {QString(QChar(0xAC00)) + QStringLiteral("x"), 1, 1}, // code units from 32768 up are not counted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clsETextBox::countCharacters(c.text), c.characters) << c.text.toStdString();
        EXPECT_EQ(clsETextBox::countWords(c.text), c.words) << c.text.toStdString();
    }
    Box b(QStringLiteral("two words"));
    EXPECT_EQ(b.ext.CharacterCount(), 8);
    EXPECT_EQ(b.ext.WordCount(), 2);
}

TEST(TextBoxExtension, LoadAndSaveText) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.txt"), out = dir.filePath("out.txt");
    {
        // The inner block closes the file, writing out its buffer, before LoadTEXT reads it.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\n\nx\n\ny\n");
    }
    Box empty;
    empty.ext.LoadTEXT(in);
    EXPECT_EQ(empty.ext.boxText(), QStringLiteral("x\r\n\r\ny")); // leading empty lines dropped, inner kept

    Box holding(QStringLiteral("a"));
    holding.ext.LoadTEXT(in);
    // Loading appends on a new line instead of replacing the text.
    EXPECT_EQ(holding.ext.boxText(), QStringLiteral("a\r\nx\r\n\r\ny"));

    Box hi(QStringLiteral("  hi  "));
    hi.ext.SaveTEXT(out);
    // Saving trims the surrounding blanks and ends with a line break, which loading drops again.
    EXPECT_EQ(readAll(out), QByteArray("hi\r\n"));
    Box back;
    back.ext.LoadTEXT(out);
    EXPECT_EQ(back.ext.boxText(), QStringLiteral("hi"));

    // Blank names do nothing; a missing file is an error and leaves the box alone.
    back.ext.LoadTEXT(QStringLiteral("   "));
    EXPECT_THROW(back.ext.LoadTEXT(dir.filePath("missing.txt")), TextBoxError);
    EXPECT_THROW(back.ext.SaveTEXT(dir.filePath("no/such/folder/x.txt")), TextBoxError);
    EXPECT_EQ(back.ext.boxText(), QStringLiteral("hi"));

    // A link at the name is replaced by the saved text; the file it points to stays as it was.
    const QString linked = dir.filePath("linked.txt");
    ASSERT_TRUE(QFile::link(in, linked));
    const QByteArray before = readAll(in);
    hi.ext.SaveTEXT(linked);
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(readAll(linked), QByteArray("hi\r\n"));
    EXPECT_EQ(readAll(in), before);
}

TEST(TextBoxExtension, FlagsUndoAndNoBox) {
    Box b(QStringLiteral("abc"));
    b.ext.setReadOnly(true);
    EXPECT_TRUE(b.edit.isReadOnly());
    b.edit.setReadOnly(false);
    EXPECT_TRUE(b.ext.ReadOnly()); // the flag last set through the extension

    b.edit.document()->setModified(false);
    b.edit.textCursor().insertText(QStringLiteral("d"));
    EXPECT_TRUE(b.ext.IsDirty());
    EXPECT_TRUE(b.ext.CanUndo());
    EXPECT_TRUE(b.ext.Undo());
    b.ext.ClearUndoBuffer();
    EXPECT_FALSE(b.ext.CanUndo());
    EXPECT_FALSE(b.ext.Undo());
    // Undo has taken the "d" back out, so "ab" is selected here. UnSelect deletes the selected
    // text, leaving "c".
    b.select(0, 2);
    b.ext.UnSelect();
    EXPECT_EQ(b.edit.toPlainText(), QStringLiteral("c"));
    b.ext.Clear();
    EXPECT_TRUE(b.edit.toPlainText().isEmpty());

    clsETextBox none;
    EXPECT_EQ(none.LineCount(), -1);
    EXPECT_EQ(none.CaretPos(), -1);
    EXPECT_EQ(none.LineLength(0), -1);
    EXPECT_FALSE(none.CanUndo());
    // Without a box the readers return marker values, while Clear and setReadOnly throw.
    EXPECT_EQ(none.LineData(0), QStringLiteral("ERROR"));
    none.UnSelect();
    none.ClearUndoBuffer();
    EXPECT_THROW(none.Clear(), TextBoxError);
    EXPECT_THROW(none.setReadOnly(true), TextBoxError);
    EXPECT_TRUE(none.ReadOnly()); // the flag is kept before the missing box fails the call
    EXPECT_THROW(none.LoadTEXT(QStringLiteral("x.txt")), TextBoxError);
}
