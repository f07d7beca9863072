#pragma once
// The day book: every voucher of a period with all its lines, narrowed by account, kind, narration
// as the user types (the amount box waits for the next search), with the two totals; Enter opens a
// voucher.

#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"

namespace vantrel {

class frmDayBook : public BookScreen {
    Q_OBJECT
public:
    explicit frmDayBook(QWidget* parent = nullptr);
    const DayBookResult& lastLoad() const { return last_; }

public slots:
    void GetSimpleSearch();
    void cmdPrint_Click();
    void Lv1_Open();

protected:
    bool onKey(QObject* target, int key) override;

private:
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txtV1;
    QLineEdit* txtV2;
    QTreeWidget* Lv1;
    DayBookResult last_;
};

} // namespace vantrel
