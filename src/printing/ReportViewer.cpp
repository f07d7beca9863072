#include "printing/ReportViewer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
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
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!report_) return;
    for (int i = 0; i < report_->pageCount(); ++i) {
        auto* page = new QLabel;
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        page->setPixmap(QPixmap::fromImage(report_->pageImage(i, zoom_)));
        page->setFrameShape(QFrame::Box);
        layout_->addWidget(page, 0, Qt::AlignHCenter);
    }
}

void ReportViewer::Zoom(int percent) {
    zoom_ = std::clamp(percent, 25, 400);
    viewReport();
}

int ReportViewer::shownPages() const { return layout_->count(); }

} // namespace vantrel
