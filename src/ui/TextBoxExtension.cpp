/*
 * Reads line, word and caret facts out of a plain text box and runs edits and file transfers on
 * it. Line questions go through lines(), which walks the document's layout and gives each
 * displayed line a start, a length and a wrap flag; nothing is cached, so an edit or resize shows
 * in the next call. Line numbers are 0-based, and positions count a line break as one character,
 * while boxText() writes it as CR LF. Without a box the numeric queries return -1, and members
 * that call need() throw.
 */
#include "ui/TextBoxExtension.h"
#include "ui/InputHold.h"

#include "platform/FileRights.h"
#include "platform/OwnFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace vantrel {

namespace {

// Strips plain spaces only; tabs and line breaks at the ends stay, unlike with QString::trimmed().
QString trimSpaces(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

} // namespace

// box_ is a QPointer, so a box that has been destroyed raises the same error as one never
// attached.
QPlainTextEdit* clsETextBox::need() const {
    if (!box_) throw TextBoxError(TextBoxError::ObjectNotSet, QStringLiteral("Object variable not set: no text box is attached"));
    return box_;
}

std::vector<clsETextBox::Line> clsETextBox::lines() const {
    std::vector<Line> out;
    if (!box_) return out;
    QTextDocument* doc = box_->document();
    auto* layout = doc->documentLayout();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out for the box's current width
        const QTextLayout* tl = block.layout();
        const int n = tl ? tl->lineCount() : 0;
        if (n == 0) {
            // A block without laid-out lines still counts as one line. length() includes the block
            // separator, hence the minus one.
            out.push_back({block.position(), block.length() - 1, false});
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const QTextLine line = tl->lineAt(i);
            int len = line.textLength();
            // Keeps the separator out of the last line: block "abc" has length 4, so a line
            // starting at 0 gets at most 3.
            if (i == n - 1) len = std::min(len, block.length() - 1 - line.textStart());
            out.push_back({block.position() + line.textStart(), len, i < n - 1});
        }
    }
    return out;
}

QString clsETextBox::boxText() const {
    if (!box_) return QString();
    const QString plain = box_->document()->toPlainText();
    QString out;
    for (const Line& l : lines()) {
        out += plain.mid(l.start, l.length);
        if (l.wrapped) {
            if (softBreaks_) out += QStringLiteral("\r\r\n");
        } else if (l.start + l.length < plain.size()) {
            // Text left after an unwrapped line means a break follows. "ab\ncd" has lines (0,2)
            // and (3,2): 2 < 5 adds CR LF, 5 < 5 does not, so nothing trails the last line.
            out += QStringLiteral("\r\n");
        }
    }
    return out;
}

int clsETextBox::LineNumber() const {
    if (!box_) return -1;
    const int start = box_->textCursor().selectionStart();
    const auto ls = lines();
    // Searching from the end finds the last line that starts at or before the selection; a
    // position right at a wrap belongs to the lower line.
    for (int i = int(ls.size()) - 1; i >= 0; --i)
        if (ls[size_t(i)].start <= start) return i;
    return 0;
}

int clsETextBox::LineCount() const {
    if (!box_) return -1;
    return int(lines().size());
}

int clsETextBox::VisibleLines() const {
    if (!box_) return -1;
    const double margin = box_->document()->documentMargin();
    const double height = box_->viewport()->height() - 2 * margin;
    const int lineHeight = box_->fontMetrics().lineSpacing();
    if (lineHeight <= 0) return 0;
    // Rounds to the nearest line: 108 pixels with a margin of 4 and 16-pixel lines give 100 / 16 =
    // 6.25, so 6.
    return int(std::nearbyint(height / lineHeight));
}

int clsETextBox::TopLine() const {
    if (!box_) return -1;
    // The box scrolls by whole lines, so the scroll position is the top line.
    return box_->verticalScrollBar()->value();
}

int clsETextBox::bottomLineOf(int top, int visible, int count) {
    // Matters when no line fits: with visible 0 the last formula would name the line above top.
    if (top == count - 1) return top;
    // Top 5, visible 10 and 12 lines: 15 > 12 gives 11. From top 0 the last formula gives 9.
    if (top + visible > count) return count - 1;
    return top + visible - 1;
}

int clsETextBox::BottomLine() const {
    if (!box_) return -1;
    return bottomLineOf(TopLine(), VisibleLines(), LineCount());
}

int clsETextBox::countCharacters(const QString& text) {
    int n = 0;
    // Compared as signed 16-bit numbers, units from 0x8000 up are negative and drop out along with
    // spaces, tabs and line breaks. "a b\n" gives 2.
    for (QChar c : text)
        if (qint16(c.unicode()) > 32) ++n;
    return n;
}

int clsETextBox::CharacterCount() const {
    if (!box_) return -1;
    return countCharacters(box_->document()->toPlainText());
}

// A word starts at a unit whose low byte is an ASCII letter and runs until a low byte below 33.
// Digits and signs start none but may continue one: "ab 12 c3" gives 2, "12ab" gives 1.
int clsETextBox::countWords(const QString& text) {
    const QString t = trimSpaces(text);
    if (t.isEmpty()) return 0;
    auto low = [&](int i) { return int(t[i].unicode() & 0xFF); };
    auto isLetter = [](int l) { return (l >= 65 && l <= 90) || (l >= 97 && l <= 122); };
    int count = 0, i = 0;
    const int n = int(t.size());
    while (i < n) {
        if (isLetter(low(i))) {
            ++count;
            while (i < n && low(i) >= 33) ++i;
        } else {
            ++i;
        }
    }
    return count;
}

int clsETextBox::WordCount() const {
    if (!box_) return -1;
    // Counts in boxText(), so with soft breaks on, a word wrapped in its middle counts as two
    // pieces if the second has a letter.
    return countWords(boxText());
}

bool clsETextBox::CanUndo() const { return box_ && box_->document()->isUndoAvailable(); }

bool clsETextBox::IsDirty() const { return box_ && box_->document()->isModified(); }

int clsETextBox::CaretPos() const {
    if (!box_) return -1;
    const QTextCursor c = box_->textCursor();
    const int selStart = c.selectionStart(), selLength = c.selectionEnd() - c.selectionStart();
    // The 1-based column of the selection's end, measured from the line where the selection
    // starts: selection 5 to 8 in a line starting at 3 gives 5 + 3 - 3 + 1 = 6.
    return selStart + selLength - LineIndex(LineNumber()) + 1;
}

// Both flags are kept before the box is asked for: without one the call fails, the flag stays set.
void clsETextBox::setReadOnly(bool on) {
    readOnly_ = on;
    need()->setReadOnly(on);
}

void clsETextBox::setSoftBreaks(bool on) {
    softBreaks_ = on;
    need();
}

void clsETextBox::ClearUndoBuffer() {
    if (box_) box_->document()->clearUndoRedoStacks();
}

void clsETextBox::UnSelect() {
    if (!box_) return;
    QTextCursor c = box_->textCursor();
    // Deletes the selected text from the document, not just the highlight.
    c.removeSelectedText();
    box_->setTextCursor(c);
}

void clsETextBox::LoadTEXT(const QString& fileName) {
    QPlainTextEdit* box = need();
    if (trimSpaces(fileName).isEmpty()) return;
    QFile f;  // a pipe at the name is refused, never waited on
    if (!openToRead(f, fileName)) throwUnreadable<TextBoxError>(fileName, TextBoxError::FileNotFound, QStringLiteral("File not found: %1").arg(fileName));
    f.setTextModeEnabled(true);
    // One decoder serves the whole file, so its state carries over from line to line.
    QStringDecoder decode(QStringDecoder::System);
    QString collected;
    // The windows paint between lines, but nothing closes the box before its text is in.
    const InputHold hold;
    while (!f.atEnd()) {
        QString line = decode(f.readLine());
        if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // While nothing is collected a line goes in without a break before it, so empty lines at
        // the file's start leave no trace.
        if (collected.isEmpty()) collected = line;
        else collected += QStringLiteral("\r\n") + line;
        InputHold::pulse();
    }
    // box_ turns null if the box was destroyed during the loop; the raw pointer would not show it.
    if (!box_) return;
    collected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString current = box->toPlainText();
    // Appends the file below the existing text. setPlainText() replaces the whole document, so the
    // undo history is lost.
    box->setPlainText(current.isEmpty() ? collected : current + QLatin1Char('\n') + collected);
}

void clsETextBox::SaveTEXT(const QString& fileName) {
    need();
    if (trimSpaces(fileName).isEmpty()) return;
    QStringEncoder encode(QStringEncoder::System);
    // Only spaces are trimmed, so an empty box yields a file of one CR LF. With soft breaks on,
    // the wraps are written too.
    const QByteArray bytes = encode(trimSpaces(boxText()) + QStringLiteral("\r\n"));
    // A new file in the name's place: a link standing there is replaced, never written through.
    if (!replaceWithNewFile(fileName, bytes))
        throw TextBoxError(TextBoxError::FileAccess, QStringLiteral("Path/File access error: %1").arg(fileName));
}

void clsETextBox::Clear() { need()->clear(); }

int clsETextBox::LineLength(int lineNum) const {
    if (!box_) return -1;
    const auto ls = lines();
    // -2 tells a missing line from a missing box, which gives -1.
    if (lineNum < 0 || lineNum >= int(ls.size())) return -2;
    return ls[size_t(lineNum)].length;
}

// Fetches the line by selecting it in the box, so the user's own selection is replaced.
QString clsETextBox::LineData(int lineNum) {
    if (!box_) return QStringLiteral("ERROR");
    const auto ls = lines();
    if (lineNum < 0 || lineNum >= int(ls.size())) throw TextBoxError(TextBoxError::InvalidValue, QStringLiteral("Invalid property value: no such line"));
    QTextCursor c = box_->textCursor();
    c.setPosition(ls[size_t(lineNum)].start);
    c.setPosition(ls[size_t(lineNum)].start + ls[size_t(lineNum)].length, QTextCursor::KeepAnchor);
    box_->setTextCursor(c);
    return c.selectedText();
}

int clsETextBox::LineIndex(int lineNum) const {
    if (!box_) return -1;
    const auto ls = lines();
    if (lineNum < 0 || lineNum >= int(ls.size())) return -1;
    return ls[size_t(lineNum)].start;
}

bool clsETextBox::Undo() {
    QPlainTextEdit* box = need();
    if (!CanUndo()) return false;
    box->undo();
    return true;
}

} // namespace vantrel
