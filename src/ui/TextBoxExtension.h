#pragma once
// Extra facts and actions for one multi-line text box: current line and caret column, counts of
// lines (wrapped lines count as lines), characters and words, single lines, undo, read-only,
// soft line breaks, and loading and saving the text as a file.

#include "platform/Errors.h"

#include <QPointer>
#include <QString>

#include <vector>

class QPlainTextEdit;

namespace vantrel {

// A member that needs a text box, a file or a line that is not there.
class TextBoxError : public Error {
public:
    using Error::Error;

    static constexpr int FileNotFound = 53;
    static constexpr int FileAccess = 75;
    static constexpr int ObjectNotSet = 91;
    static constexpr int InvalidValue = 380;
};

class clsETextBox {
public:
    void setETextBox(QPlainTextEdit* box) { box_ = box; }

    int LineNumber() const;
    int LineCount() const;
    int VisibleLines() const;
    int TopLine() const;
    int BottomLine() const;
    int CharacterCount() const;
    int WordCount() const;
    bool CanUndo() const;
    bool IsDirty() const;
    int CaretPos() const;
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    void setSoftBreaks(bool on);
    void ClearUndoBuffer();
    void UnSelect();
    void LoadTEXT(const QString& fileName);
    void SaveTEXT(const QString& fileName);
    void Clear();
    int LineLength(int lineNum) const;
    QString LineData(int lineNum);
    int LineIndex(int lineNum) const;
    bool Undo();

    // The box's text as the class reads it: CR LF between lines, CR CR LF at wrapped line ends
    // while soft breaks are on.
    QString boxText() const;

    // The last visible line from the top line, the lines that fit and the line count.
    static int bottomLineOf(int top, int visible, int count);
    static int countCharacters(const QString& text);
    static int countWords(const QString& text);

private:
    struct Line {
        int start;
        int length;
        bool wrapped; // the line ends where the box wrapped it, not at a line break
    };
    std::vector<Line> lines() const;
    QPlainTextEdit* need() const;

    QPointer<QPlainTextEdit> box_;
    bool readOnly_ = false;
    bool softBreaks_ = false;
};

} // namespace vantrel
