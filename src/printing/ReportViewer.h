#pragma once
// The preview's viewer: the pages of one rendered report, one under the other, at a zoom.

#include "printing/ReportEngine.h"

#include <QScrollArea>
#include <optional>

class QVBoxLayout;

namespace vantrel {

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    void setReportSource(const Report& report);   // keeps the report and the rows it holds
    void viewReport();                            // renders the pages at the current zoom
    void Zoom(int percent);
    int zoom() const { return zoom_; }
    bool hasReport() const { return report_.has_value(); }
    const Report& report() const { return *report_; }
    int shownPages() const;

private:
    std::optional<Report> report_;
    int zoom_ = 100;
    QWidget* pages_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace vantrel
