#pragma once
// One print of a report on a printer, as every print path makes it: the print service asked first
// whether the queue is there and takes prints, the paper the printer reports checked against the
// report's, the pages placed within the area the paper can be printed on, and the service's answer
// to the job. A print that cannot happen throws ReportError with words that say why; nothing of it
// is printed.

#include "printing/PrintQueue.h"

#include <QPageLayout>
#include <QString>

class QPrintDialog;
class QPrinter;

namespace vantrel {

class Report;

struct PrintedJob {
    QString printer;     // the printer's name; empty for a file
    double scale = 1;    // the share of its size the page printed at
    QueueState::Kind waits = QueueState::Ready;  // else handed to a queue that holds it: why
    QString reason;      // the service's words for the stop
};

// `deskPaper`: the paper on the printer is the one the desk chose in Printer Setup, not the report's.
PrintedJob printJob(const Report& report, QPrinter& printer, int currentPage = 0, bool deskPaper = false);

// What the desk is told after a print: that it waits in a queue that holds it, that its page was made
// smaller to stay within the printable area. Empty when there is nothing to say.
QString waitingNote(const PrintedJob& job);
QString scaleNote(const PrintedJob& job);

// A paper in words: "A5 landscape (210 x 148 mm)".
QString paperWords(const QPageLayout& paper);
// Words telling the desk that the printer is set to another paper than the report's (chosen in
// Printer Setup); empty when it is the report's.
QString otherPaperNote(const Report& report, const QPrinter& printer);

// Printer Setup's dialog shows its page settings at the printer's own default paper and sets the
// printer to whatever they hold when it closes. While this lives they are shown at the report's
// paper, and what they hold counts as the desk's choice only once the desk accepted them.
class PageSettingsWatch {
public:
    PageSettingsWatch(QPrintDialog& dialog, const Report& report);
    ~PageSettingsWatch();
    PageSettingsWatch(const PageSettingsWatch&) = delete;
    PageSettingsWatch& operator=(const PageSettingsWatch&) = delete;

    bool deskChosePaper() const;

private:
    class Filter;
    QPrintDialog& dialog_;
    Filter* filter_;
};

} // namespace vantrel
