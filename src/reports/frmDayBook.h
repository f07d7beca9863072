#pragma once
// The day book: every voucher of a period with all its lines, narrowed by account, kind, narration
// as the user types (the amount box waits for the next search), with the two totals; Enter opens a
// voucher.

#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"

#include <memory>

namespace vantrel {

class frmDayBook : public BookScreen {
    Q_OBJECT
public:
    explicit frmDayBook(QWidget* parent = nullptr);
    const DayBookResult& lastLoad() const { return *last_; }
    // A line's cell as the list shows it: a voucher's first line shows its date, kind and number,
    // the lines after it only their accounts.
    static QString cellText(const DayBookLine& line, int column);

public slots:
    void GetSimpleSearch();
    void cmdPrint_Click();
    void Lv1_Open();

private:
    void searchTyped();
    void search(bool typed);

    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txtV1;
    QLineEdit* txtV2;
    RowsList* Lv1;
    // Shared with the list, which reads its cells from it while it stands.
    std::shared_ptr<const DayBookResult> last_ = std::make_shared<const DayBookResult>();
    quint64 searches_ = 0;
};

} // namespace vantrel
