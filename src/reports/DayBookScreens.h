#pragma once
// What the day book, cash book and register windows share: the heading, the two dates with their
// pickers inside the open year, OK / Print / Close, the striped list, Escape, and the one call that
// makes the windows reachable by name.

#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "platform/Dates.h"

#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QProgressBar;
class QLineEdit;
class QShowEvent;
class QVBoxLayout;

namespace vantrel {

class FaceButton;
class KeyPreview;
class RowsList;

struct ListColumn {
    const char* header;
    int twips;  // 0 hides the column
    bool right = false;
    bool centre = false;
};

// A register's heading: the opener writes the register's title into it (by its "text" property), and
// the register hears of it to take the kind and drop the rows of the earlier one.
class HeaderLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setHeader)
public:
    using QLabel::QLabel;
    void setHeader(const QString& text) {
        setText(text);
        emit headerChanged(text);
    }
signals:
    void headerChanged(const QString& text);
};

class BookScreen : public QWidget {
    Q_OBJECT
public:
    QDate fromDate() const;
    QDate toDate() const;
    // Test hook and menu helper: both pickers at once (inside the year's bounds).
    void setPeriod(const QDate& from, const QDate& to);

protected:
    BookScreen(const QString& name, const QString& caption, const QString& header, QWidget* parent);
    // The date row; `toBox` is the To box's name ("txtToDate", or "txtDate" in the registers), `rules`
    // the window's form of the typed date, `captions` the labels of the two boxes.
    void addDates(const QString& toBox = QStringLiteral("txtToDate"), const TypedDateRules& rules = {},
                  const std::pair<QString, QString>& captions = {QStringLiteral("From Date"), QStringLiteral("To Date")});
    void addButtons(bool print = true, bool pictureClose = false);
    // The list over the rows the window read: the first row current after each fill.
    RowsList* addRows(const QString& name, std::initializer_list<ListColumn> columns);
    // Bounds the pickers by the year, then the To date (and the From date unless `fromAtYearStart`)
    // to the latest voucher date, today without one.
    void setDefaultDates(bool fromAtYearStart);
    // Enter in the From box moves to the To box, in the To box to `afterTo` (the OK button by default).
    void setAfterTo(QWidget* w) { afterTo_ = w; }
    // When a box takes its picker's date: at every change, when the picker's calendar closes, or when
    // the picker loses the focus. Set after addDates; every change unless a window says otherwise.
    enum class BoxTakes { Change, CloseUp, LostFocus };
    void boxesTake(BoxTakes from, BoxTakes to);
    // The boxes show the pickers' dates (after code set the pickers).
    void showDates();
    // Enter in the From picker moves to the To picker, in the To picker to the OK button.
    void pickersWalkOnEnter() { pickersWalk_ = true; }
    // Reads a book off the window's thread on a connection of its own to the company file: the
    // window paints (its bar, then the shared wait's dialog) and takes no input until the read ends;
    // what the read throws is thrown here.
    template <class R>
    R readOffThread(std::function<R(Database& company)> read) {
        return readCompany<R>(this, std::move(read));
    }
    // The bar shown while a list is built; it stays shown when the build fails. Added to `into`, else
    // under the list.
    void addProgressBar(QBoxLayout* into = nullptr);
    // Runs `action`; a refusal shows its box, any other failure the error box in `failureBox`. Returns
    // whether it ran through.
    bool guarded(const std::function<void()>& action, const ErrorBoxStyle& failureBox = {});
    // Previews Reports/<file> over the staged rows.
    void preview(const QString& file);
    virtual bool onKey(QObject* target, int key);
    // The key preview watches the controls the window made after it, too.
    void showEvent(QShowEvent* event) override;

    HeaderLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    QDateEdit* dtpFromDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
    FaceButton* cmdOK = nullptr;
    FaceButton* cmdPrint = nullptr;
    FaceButton* cmdClose = nullptr;
    QHBoxLayout* top = nullptr;
    QVBoxLayout* body = nullptr;
    KeyPreview* keys = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    QWidget* afterTo_ = nullptr;
    bool pickersWalk_ = false;
};

void registerDayBookScreens();

} // namespace vantrel
