#pragma once
// Patient look-ups: a search panel lists the rows of its sources (OPD visits, admitted patients; each
// area defines its own) whose columns begin with what is typed in the panel's boxes.
//
//   const PatientSource visits = opdVisitsForBill();                       // opd/OpdVisitSearch.h
//   auto hits = findPatients(CompanyDb, visits, {"P-1", "as", "", ""});   // one text per box
//
//   auto* panel = new PatientSearchPanel(CompanyDb, QStringLiteral("fraSearch"), title, boxes, columns, this);
//   panel->addMode({{}, {}, visits, {}});
//   connect(panel, &PatientSearchPanel::picked, this, [](qint64 key, const QString& kind) { ... });
//
// Every typed text is a literal prefix, letter case ignored: quotes, %, _, * and ? match themselves;
// a source with `wildcards` reads * and ? as patterns, still against a bound value.
// An empty box adds no condition, so a row whose column is Null is never hidden by it.

#include "platform/Database.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace vantrel {

// One shown cell of a hit.
struct SearchCell {
    enum Form { Text, Date, ZeroWhenEmpty, Fixed };
    SearchCell(QString column, Form form = Text, QString fixed = {}) : column(std::move(column)), form(form), fixed(std::move(fixed)) {}
    QString column;    // a column the program names (never user text); empty for Fixed
    Form form = Text;  // Date: "dd-MM-yyyy"; ZeroWhenEmpty: "0" for a Null; Fixed: `fixed` on every row
    QString fixed;
};

// What a panel lists: one table under a fixed condition, in a fixed order.
struct PatientSource {
    QString table;
    QString condition;        // with exactly one "?" for conditionValue
    QVariant conditionValue;
    QString key;              // the record's key (a hit's key)
    std::vector<SearchCell> cells;
    QStringList filters;      // the column each box filters, in box order; empty for a box that narrows nothing
    QString order;
    QString kind;             // what a hit of this source is ("OPD Entry" for visits, empty for patients)
    bool wildcards = false;   // the typed text is a search pattern (* any run, ? one character) before the rest
};

struct PatientHit {
    qint64 key = 0;
    QStringList cells;  // one text per SearchCell, empty for a Null
    QString kind;
};

// A stretch of a search's rows in their order: `limit` rows after the first `offset`; a negative
// limit takes every row.
struct SearchPage {
    int offset = 0;
    int limit = -1;
};

// The rows of `source` whose filter columns begin with the texts typed in their boxes (one text per
// filter; missing texts count as empty), in the source's order, all of them unless a page is given.
std::vector<PatientHit> findPatients(Database& db, const PatientSource& source, const QStringList& typed, SearchPage page = {});

// The panel: a title that closes it, optional mode options, a row of search boxes and the list.
// Boxes: Enter moves to the next box (the last back to the first), Down to the list. List: Enter or a
// double-click picks the current row. Showing the panel neither empties the boxes nor reloads the list.
// A keystroke reads only the first rows of its search, more as the list scrolls toward its end: the
// cost of a keystroke does not grow with the year.
class PatientSearchPanel : public QFrame {
    Q_OBJECT
public:
    struct Box {
        QString name;     // objectName, e.g. "txtSearch(0)"
        QString caption;  // label above it
    };
    struct Column {
        Column(QString header, int twips, Qt::Alignment align = Qt::AlignLeft) : header(std::move(header)), twips(twips), align(align) {}
        QString header;
        int twips = 1000;  // 0 hides the column
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct Mode {
        QString optionName;      // objectName of its option button; empty with a single mode
        QString optionCaption;
        PatientSource source;
        QStringList headers;     // headers the list takes when this mode fills it; empty keeps them
    };

    PatientSearchPanel(Database& db, const QString& name, const QString& title, const std::vector<Box>& boxes, const std::vector<Column>& columns,
                       QWidget* parent = nullptr);
    // The first mode added is chosen; with two or more their option buttons show.
    void addMode(const Mode& mode);
    // Enter on an empty list hides the panel (the admission's rule); off by default.
    void setHideOnEmptyEnter(bool on) { hideOnEmptyEnter_ = on; }
    // Enter in a search box leaves the focus there (the admission's rule); off by default.
    void setEnterStaysInBox(bool on) { enterStaysInBox_ = on; }

    void open();           // shows the panel, the focus in the first box
    void toggle();         // shows a hidden panel (as open), hides a shown one
    void LvLoadSearch();   // rebuilds the list from the boxes and the chosen mode
    void fetchMore();      // adds the next rows of the last search; nothing once all are listed
    bool allListed() const { return allListed_; }
    static constexpr int kPageRows = 100;  // rows read at a time: a full list and more
    void pick();           // the current row as `picked`; nothing when there is none

    QLineEdit* box(int index) const { return boxes_.at(size_t(index)); }
    QTreeWidget* list() const { return LvSearch; }
    QLabel* titleLabel() const { return lblClose; }
    int modeIndex() const;

signals:
    void picked(qint64 key, const QString& kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Database& db_;
    QLabel* lblClose;
    QTreeWidget* LvSearch;
    std::vector<QLineEdit*> boxes_;
    std::vector<QRadioButton*> options_;
    std::vector<Mode> modes_;
    QWidget* optionRow_;
    bool hideOnEmptyEnter_ = false;
    bool enterStaysInBox_ = false;
    // The search the list shows, for its further rows.
    size_t listedMode_ = 0;
    QStringList listedTyped_;
    bool allListed_ = true;
    bool filling_ = false;

    // Lists a page of a search from `offset` (0 starts the list afresh); returns false, the list
    // kept, when the read fails.
    bool listRows(size_t modeAt, const QStringList& typed, int offset);
};

} // namespace vantrel
