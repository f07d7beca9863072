/*
 * Shows the pages of a report one under the other in a scroll area, each a fixed-size widget that
 * paints itself at the current zoom. setReportSource only stores the report; the screen changes
 * when viewReport throws away the old page widgets and makes new ones, and Zoom ends in the same
 * rebuild. The page widgets refer to the report held by the viewer and have no copy, so a change
 * of report needs a viewReport after it.
 */
#include "printing/ReportViewer.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace vantrel {

namespace {

// One page of the report, painted only when it is on screen: a year's register has a thousand pages,
// and an image of each would take gigabytes.
class PageView : public QFrame {
public:
    // k_ is pixels per millimetre at 96 pixels to the inch: 96 / 25.4 = 3.78 at 100 percent. An A4
    // width of 210 mm comes to 793.7, rounded up to 794 so that the edge is not cut, with the
    // frame added on both sides.
    PageView(const Report& report, int page, int zoom) : report_(report), page_(page), k_(96.0 * zoom / 100.0 / 25.4) {
        QSizeF mm = report.layout().pageSize.size(QPageSize::Millimeter);
        if (report.layout().orientation == QPageLayout::Landscape) mm.transpose();
        setFrameShape(QFrame::Box);
        setFixedSize(static_cast<int>(std::ceil(mm.width() * k_)) + 2 * frameWidth(),
                     static_cast<int>(std::ceil(mm.height() * k_)) + 2 * frameWidth());
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter p(this);
        const QRect inside = contentsRect();
        p.fillRect(inside, Qt::white);
        // Moves the origin inside the frame, so the report paints from the page's own corner.
        p.translate(inside.topLeft());
        report_.paintPage(p, page_, k_);
    }

private:
    const Report& report_;
    int page_;
    double k_;
};

} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
    setAccessibleName(QStringLiteral("Report Preview"));
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pages_ = new QWidget;
    pages_->setAutoFillBackground(true);
    QPalette pal = pages_->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    pages_->setPalette(pal);
    layout_ = new QVBoxLayout(pages_);
    layout_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout_->setSpacing(12);
    layout_->setContentsMargins(12, 12, 12, 12);
    setWidget(pages_);
}

void ReportViewer::setReportSource(const Report& report) { report_ = report; }

void ReportViewer::viewReport() {
    // takeAt hands over only the layout's item; the widget would stay a child of pages_, so both
    // are deleted.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!report_) return;
    for (int i = 0; i < report_->pageCount(); ++i) {
        auto* page = new PageView(*report_, i, zoom_);
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        layout_->addWidget(page, 0, Qt::AlignHCenter);
    }
}

void ReportViewer::Zoom(int percent) {
    // Zoom(1000) gives 400 and Zoom(0) gives 25, so a page never shrinks to nothing.
    zoom_ = std::clamp(percent, 25, 400);
    viewReport();
}

int ReportViewer::shownPages() const { return layout_->count(); }

} // namespace vantrel
