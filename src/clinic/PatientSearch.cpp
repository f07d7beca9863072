/*
 * Builds a prefix search over a source's table and shows its hits in a panel that reads them a
 * page at a time. A keystroke runs LvLoadSearch, which hands the chosen mode and the box texts to
 * listRows at offset 0; listRows asks findPatients for the rows and remembers that search.
 * Scrolling near the end, or a key pressed on the last row, runs fetchMore, which continues the
 * remembered search after the rows already listed. pick then sends the key and kind stored on the
 * current item. A mode has to be added before typing lists anything.
 */
#include "clinic/PatientSearch.h"

#include "common/ColumnWidths.h"
#include "common/GuardedAction.h"
#include "company/SchemaCatalogue.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace vantrel {

namespace {

QString cellText(const Recordset& rs, int index, const SearchCell& cell) {
    switch (cell.form) {
    case SearchCell::Fixed: return cell.fixed;
    case SearchCell::Date: {
        // Just the first ten characters are read, so a stored time is dropped: "2024-03-05
        // 10:20:00" shows as "05-03-2024". Text that is no ISO date is shown as stored.
        const QDate d = QDate::fromString(rs.value(index).toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : rs.value(index).toString();
    }
    case SearchCell::ZeroWhenEmpty:
    case SearchCell::Text: break;
    }
    const QVariant v = rs.value(index);
    if (v.isNull()) return cell.form == SearchCell::ZeroWhenEmpty ? QStringLiteral("0") : QString();
    if (v.typeId() == QMetaType::Double) return numberText(v.toDouble());
    return v.toString();
}

// The first typed box whose column the file indexes by its folded text, narrowed through that index
// when few rows begin with the text (they are read and sorted); when many do, the list's own order
// reaches a page sooner, so nothing is added. The count stops at kNarrowAtMost either way.
constexpr int kNarrowAtMost = 2000;

// What a box's text fixes of the start of its column: all of it, or up to a pattern's first wildcard.
QString literalStart(const PatientSource& source, const QString& text) {
    if (!source.wildcards) return text;
    // "as*n" gives "as", while "*as" gives an empty start, which narrowing() skips because it
    // fixes nothing at the beginning of the column.
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[*?#\\[]")));
    return at < 0 ? text : text.left(at);
}

std::optional<FoldedPrefixRange> narrowing(Database& db, const PatientSource& source, const QStringList& typed) {
    for (int i = 0; i < source.filters.size(); ++i) {
        const QString text = literalStart(source, typed.value(i));
        if (text.isEmpty() || source.filters.at(i).isEmpty() || !hasFoldedIndex(source.table, source.filters.at(i))) continue;
        FoldedPrefixRange range = foldedPrefixRange(source.filters.at(i), text);
        Params params{source.conditionValue};
        for (const QVariant& p : range.params) params.push_back(p);
        params.push_back(kNarrowAtMost);
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 AND %3 LIMIT ?)")
                                       .arg(source.table, source.condition, range.sql),
                                   params)
                             .toInt();
        // A count of 2000 means 2000 or more, since the inner LIMIT stops there. The first box
        // with usable text and an index decides alone: later boxes are not tried even when this
        // one matches too many rows.
        if (rows < kNarrowAtMost) return range;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Typed text enters the statement as bound values. Params are pushed in the order their question
// marks enter the SQL, so a new condition has to add its text and its value at the same point.
std::vector<PatientHit> findPatients(Database& db, const PatientSource& source, const QStringList& typed, SearchPage page) {
    QStringList columns{source.key};
    // A Fixed cell selects NULL to hold its place, so cell i stays at result column i + 1, after
    // the key in column 0.
    for (const SearchCell& c : source.cells) columns << (c.form == SearchCell::Fixed ? QStringLiteral("NULL") : c.column);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(QStringLiteral(", ")), source.table, source.condition);
    Params params{source.conditionValue};
    for (int i = 0; i < source.filters.size(); ++i) {
        const QString text = typed.value(i);
        if (text.isEmpty() || source.filters.at(i).isEmpty()) continue;
        const LikeCondition c = source.wildcards ? patternStartCondition(source.filters.at(i), text)
                                                 : prefixCondition(source.filters.at(i), text);
        sql += QStringLiteral(" AND ") + c.sql;
        params.push_back(c.param);
    }
    // The range is added to the conditions above and does not replace them: it helps the index
    // find the rows, while the conditions still decide what matches.
    if (const auto range = narrowing(db, source, typed)) {
        sql += QStringLiteral(" AND ") + range->sql;
        for (const QVariant& p : range->params) params.push_back(p);
    }
    sql += QStringLiteral(" ORDER BY ") + source.order;
    // SQLite takes OFFSET only after a LIMIT and reads a negative LIMIT as no limit, so offset 50
    // with limit -1 gives every row after the 50th.
    if (page.limit >= 0 || page.offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        params.push_back(page.limit);
        params.push_back(qMax(page.offset, 0));
    }
    Recordset rs = db.query(sql, params);
    std::vector<PatientHit> hits;
    while (rs.next()) {
        PatientHit h;
        h.key = rs.value(0).toLongLong();
        h.kind = source.kind;
        for (size_t i = 0; i < source.cells.size(); ++i) h.cells << cellText(rs, int(i) + 1, source.cells[i]);
        hits.push_back(std::move(h));
    }
    return hits;
}

PatientSearchPanel::PatientSearchPanel(Database& db, const QString& name, const QString& title, const std::vector<Box>& boxes,
                                       const std::vector<Column>& columns, QWidget* parent)
    : QFrame(parent), db_(db) {
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    lblClose = new QLabel(title, this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->installEventFilter(this);

    optionRow_ = new QWidget(this);
    auto* options = new QHBoxLayout(optionRow_);
    options->setContentsMargins(0, 0, 0, 0);
    options->addStretch(1);
    optionRow_->hide();

    auto* row = new QHBoxLayout;
    for (const Box& b : boxes) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(new QLabel(b.caption, this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(b.name);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &PatientSearchPanel::LvLoadSearch);
        cell->addWidget(edit);
        row->addLayout(cell);
        boxes_.push_back(edit);
    }

    LvSearch = new QTreeWidget(this);
    LvSearch->setAccessibleName(QStringLiteral("Search Results"));
    LvSearch->setObjectName(QStringLiteral("LvSearch"));
    LvSearch->setRootIsDecorated(false);
    LvSearch->setAlternatingRowColors(true);
    LvSearch->setUniformRowHeights(true);
    // One column more than the caller gave: column 0 holds the record's key, which pick() reads
    // back, and gets width 0 below so that it stays hidden. The caller's column i is therefore
    // list column i + 1.
    LvSearch->setColumnCount(int(columns.size()) + 1);
    QStringList headers{QStringLiteral("ID")};
    for (const Column& c : columns) headers << c.header;
    LvSearch->setHeaderLabels(headers);
    std::vector<int> twips{0};
    for (size_t i = 0; i < columns.size(); ++i) {
        twips.push_back(columns[i].twips);
        LvSearch->headerItem()->setTextAlignment(int(i) + 1, columns[i].align | Qt::AlignVCenter);
    }
    setDesignedWidths(LvSearch, twips);
    LvSearch->installEventFilter(this);
    connect(LvSearch, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });
    // Near the end of what is listed (by the wheel, the bar or the keys) the next rows are read.
    connect(LvSearch->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = LvSearch->verticalScrollBar();
        // With a maximum of 80 and a page step of 20, values from 60 on ask for more.
        if (value >= bar->maximum() - bar->pageStep()) fetchMore();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblClose);
    layout->addWidget(optionRow_);
    layout->addLayout(row);
    layout->addWidget(LvSearch, 1);
    // An explicit hide keeps the panel from appearing together with its parent; it waits for
    // open().
    hide();
}

void PatientSearchPanel::addMode(const Mode& mode) {
    modes_.push_back(mode);
    auto* option = new QRadioButton(mode.optionCaption, optionRow_);
    option->setObjectName(mode.optionName);
    option->setChecked(modes_.size() == 1);
    // options_ does not hold the new button yet, so its size is the position after the earlier
    // buttons and before the stretch.
    static_cast<QHBoxLayout*>(optionRow_->layout())->insertWidget(int(options_.size()), option);
    options_.push_back(option);
    optionRow_->setVisible(modes_.size() > 1);
}

int PatientSearchPanel::modeIndex() const {
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked()) return int(i);
    return 0;
}

void PatientSearchPanel::open() {
    show();
    raise();
    if (!boxes_.empty()) boxes_.front()->setFocus(Qt::OtherFocusReason);
}

void PatientSearchPanel::showEvent(QShowEvent* event) {
    // Outside a layout the panel lies over the middle of its window.
    QWidget* host = parentWidget();
    if (host && !(host->layout() && host->layout()->indexOf(this) >= 0)) {
        // Four fifths of the width and half the height, but at least 600 by 300 where the window
        // has that much: a 1000 by 800 window gives 800 by 400 at (100, 133), a 640 by 480 one
        // gives 600 by 300 at (20, 60).
        const QSize size(qMax(host->width() * 4 / 5, qMin(host->width(), 600)), qMax(host->height() / 2, qMin(host->height(), 300)));
        setGeometry(QRect(QPoint((host->width() - size.width()) / 2, (host->height() - size.height()) / 3), size));
    }
    QFrame::showEvent(event);
}

void PatientSearchPanel::toggle() {
    if (isVisible()) hide();
    else open();
}

void PatientSearchPanel::LvLoadSearch() {
    if (modes_.empty()) return;
    const size_t modeAt = size_t(modeIndex());
    const Mode& mode = modes_.at(modeAt);
    for (int i = 0; i < mode.headers.size() && i + 1 < LvSearch->columnCount(); ++i) LvSearch->headerItem()->setText(i + 1, mode.headers.at(i));
    QStringList typed;
    for (QLineEdit* b : boxes_) typed << b->text();
    listRows(modeAt, typed, 0);
}

// Uses the remembered texts and not the boxes, so the added rows continue the search that is
// listed; with 100 rows shown the next read starts at offset 100. The texts go in as a copy
// because listRows assigns to listedTyped_ while it holds its argument by reference.
void PatientSearchPanel::fetchMore() {
    // Not while a page goes in: clearing and filling the list move its scroll bar.
    if (!allListed_ && !filling_) listRows(listedMode_, QStringList(listedTyped_), LvSearch->topLevelItemCount());
}

bool PatientSearchPanel::listRows(size_t modeAt, const QStringList& typed, int offset) {
    const Mode& mode = modes_.at(modeAt);
    // One row past the page tells whether more follow. The query runs first: a failure leaves the
    // rows listed.
    std::vector<PatientHit> hits;
    if (!runGuarded([&] { hits = findPatients(db_, mode.source, typed, {offset, kPageRows + 1}); })) return false;
    // Reached only after a successful read, so the remembered search, allListed_ and the rows
    // shown change together.
    listedMode_ = modeAt;
    listedTyped_ = typed;
    allListed_ = hits.size() <= size_t(kPageRows);
    // A 101st row proves that more follow; it is dropped here and read again as the first row of
    // the next page.
    if (!allListed_) hits.pop_back();
    const QScopedValueRollback filling(filling_, true);
    if (offset == 0) LvSearch->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(int(hits.size()));
    for (const PatientHit& h : hits) {
        auto* item = new QTreeWidgetItem(QStringList{QString::number(h.key)} + h.cells);
        // The kind travels on the item, so pick() reports the source the row came from even if
        // another option has been chosen since.
        item->setData(0, Qt::UserRole, h.kind);
        for (int c = 1; c < LvSearch->columnCount(); ++c) item->setTextAlignment(c, Qt::Alignment(LvSearch->headerItem()->textAlignment(c)));
        items.append(item);
    }
    LvSearch->addTopLevelItems(items);
    return true;
}

void PatientSearchPanel::pick() {
    QTreeWidgetItem* item = LvSearch->currentItem();
    if (!item) return;
    emit picked(item->text(0).toLongLong(), item->data(0, Qt::UserRole).toString());
}

bool PatientSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == LvSearch && (key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_End)) {
        const int count = LvSearch->topLevelItemCount();
        // On the last row these keys no longer move the scroll bar, so its handler would not read
        // on. The rows are added before the list sees the key, which can then move onto them.
        if (count > 0 && LvSearch->currentItem() == LvSearch->topLevelItem(count - 1)) fetchMore();
        return QFrame::eventFilter(watched, event);
    }
    if (watched == LvSearch && enter) {
        if (LvSearch->topLevelItemCount() == 0 && hideOnEmptyEnter_) hide();
        else pick();
        return true;
    }
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (watched != boxes_[i]) continue;
        if (key == Qt::Key_Down) {
            LvSearch->setFocus(Qt::OtherFocusReason);
            if (!LvSearch->currentItem() && LvSearch->topLevelItemCount() > 0) LvSearch->setCurrentItem(LvSearch->topLevelItem(0));
            return true;
        }
        if (enter) {
            if (!enterStaysInBox_) boxes_[(i + 1) % boxes_.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vantrel
