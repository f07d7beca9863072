/*
 * Takes a report through one print: the queue's state is asked, the paper is compared, the pages
 * are painted and the print service's refusal, if there is one, is turned into an error. What did
 * not stop the print but matters to the desk is kept in PrintedJob, from which waitingNote and
 * scaleNote make their sentences. PageSettingsWatch works earlier, while the print dialog is open:
 * an event filter on the application presets the dialog's page settings to the report's paper and
 * remembers which of those windows were accepted.
 */
#include "printing/PrintJob.h"

#include "common/Worker.h"
#include "printing/PrintQueue.h"
#include "printing/ReportEngine.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPrinterInfo>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace vantrel {

namespace {

// A print of this many pages or more goes to the printer in the shared wait.
constexpr int kLongPrintPages = 100;

QString nothingPrinted(const QString& what) { return what + QStringLiteral(": nothing was printed."); }

// Brings its own leading space, so it can be appended directly; an empty reason leaves no empty
// brackets behind.
QString withReason(const QString& reason) { return reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason); }

QPageLayout reportPaper(const Report& report) {
    return QPageLayout(report.layout().pageSize, report.layout().orientation, QMarginsF());
}

// Compares dimensions and orientation, not names: a paper the driver calls by another name still
// matches if its size is the same. Margins are left out of the comparison.
bool samePaper(const QPageLayout& a, const QPageLayout& b) {
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation();
}

// Whether the printer lists the paper, or takes paper of any size within its bounds.
bool printerTakes(const QPrinter& printer, const QPageSize& paper) {
    const QPrinterInfo info(printer);
    // A printer without information, or one that lists no sizes, gives nothing to judge by and is
    // let through; printJob still compares the paper the printer reports afterwards.
    if (info.isNull()) return true;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    if (sizes.isEmpty()) return true;
    for (const QPageSize& s : sizes)
        if (s.isEquivalentTo(paper)) return true;
    if (!info.supportsCustomPageSizes()) return false;
    const QSizeF want = paper.size(QPageSize::Point), least = info.minimumPhysicalPageSize().size(QPageSize::Point),
                 most = info.maximumPhysicalPageSize().size(QPageSize::Point);
    // One point of slack on each side absorbs rounding between units: with a largest width of 595
    // points, 596 passes and 597 does not.
    const auto within = [&](QSizeF s) {
        return s.width() >= least.width() - 1 && s.height() >= least.height() - 1 && s.width() <= most.width() + 1 &&
               s.height() <= most.height() + 1;
    };
    // The bounds may be given for the other way round: 842 x 595 points fails against a maximum of
    // 600 x 850, but turned to 595 x 842 it fits.
    return within(want) || within(want.transposed());
}

} // namespace

QString paperWords(const QPageLayout& paper) {
    // fullRect already follows the orientation, so width and height come out as the paper lies.
    const QSizeF mm = paper.fullRect(QPageLayout::Millimeter).size();
    const QString name = paper.pageSize().id() == QPageSize::Custom ? QStringLiteral("paper") : paper.pageSize().name();
    return QStringLiteral("%1 %2 (%3 x %4 mm)")
        .arg(name, paper.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
        .arg(std::lround(mm.width()))
        .arg(std::lround(mm.height()));
}

PrintedJob printJob(const Report& report, QPrinter& printer, int currentPage, bool deskPaper) {
    PrintedJob job;
    const QPageLayout wanted = reportPaper(report);
    // Output to a file skips the queue questions and leaves job.printer empty, which scaleNote
    // later reads as "not on a printer".
    const bool queue = printer.outputFormat() == QPrinter::NativeFormat;
    if (queue) {
        job.printer = printer.printerName();
        // Asked off the window's thread: a queue that sends to a far printer is asked of it too.
        const WorkResult<QueueState> asked = Worker::wait<QueueState>([queue = job.printer] { return queueState(queue); },
                                                                      WorkOptions{QStringLiteral("Asking the printer..."), 0});
        // A question that failed on the worker is treated like a service that does not answer,
        // with the worker's error as the reason.
        const QueueState state = asked.ok() ? *asked.value : QueueState{QueueState::Unreachable, asked.error};
        const QString named = QStringLiteral("The printer \"%1\"").arg(job.printer);
        switch (state.kind) {
        case QueueState::Unreachable:
            throw ReportError(ReportError::PrinterError, nothingPrinted(QStringLiteral("The print service does not answer") + withReason(state.reason)));
        case QueueState::Gone:
            throw ReportError(ReportError::PrinterError,
                              nothingPrinted(job.printer.isEmpty() ? QStringLiteral("No printer is installed") : named + QStringLiteral(" is not installed")));
        case QueueState::Rejecting:
            throw ReportError(ReportError::PrinterError, nothingPrinted(named + QStringLiteral(" is not accepting prints") + withReason(state.reason)));
        case QueueState::Stopped:
        case QueueState::Unconnected:
        case QueueState::MembersStopped:
            // These three states do not stop the print: the pages are still handed over, and the
            // state and reason are kept for waitingNote.
            job.waits = state.kind;
            job.reason = state.reason;
            break;
        case QueueState::Ready:
            break;
        }
        if (!deskPaper && !printerTakes(printer, wanted.pageSize()))
            throw ReportError(ReportError::PrinterError, nothingPrinted(named + QStringLiteral(" cannot take the paper of this report, ") + paperWords(wanted)));
    }
    // Asked back: the paper the printer reports is the one it prints on.
    if (!deskPaper && !samePaper(printer.pageLayout(), wanted))
        throw ReportError(ReportError::PrinterError,
                          nothingPrinted(QStringLiteral("The printer did not take the paper of this report, %1; it is set to %2")
                                             .arg(paperWords(wanted), paperWords(printer.pageLayout()))));
    // The window keeps painting; Escape gives nothing up, for pages handed over cannot be taken back.
    std::optional<WaitingWork> wait;
    // Below 100 pages `wait` stays empty and the callback does nothing; from 100 on, each callback
    // from print pulses it.
    if (report.pageCount() >= kLongPrintPages) wait.emplace(QStringLiteral("Printing..."), QStringLiteral("The print"));
    job.scale = report.print(printer, currentPage, [&] {
        if (wait) wait->pulse();
    });
    if (queue) {
        // The printer's end() handed the job to the service on this thread: its answer is the last one here.
        const QString refused = jobRefusal();
        if (!refused.isEmpty())
            throw ReportError(ReportError::PrinterError, nothingPrinted(QStringLiteral("The printer \"%1\" refused the print (%2)").arg(job.printer, refused)));
    }
    return job;
}

// With deskPaper set, printJob skips both paper checks, so a differing paper prints without an
// error; these are the words for that difference.
QString otherPaperNote(const Report& report, const QPrinter& printer) {
    const QPageLayout own = reportPaper(report);
    if (samePaper(printer.pageLayout(), own)) return {};
    return QStringLiteral("This report is laid out on %1; it prints on %2, the paper chosen in Printer Setup.")
        .arg(paperWords(own), paperWords(printer.pageLayout()));
}

QString waitingNote(const PrintedJob& job) {
    switch (job.waits) {
    case QueueState::Stopped:
        return QStringLiteral("The printer \"%1\" is stopped%2: the print waits in its queue until the printer is started again.")
            .arg(job.printer, withReason(job.reason));
    case QueueState::Unconnected:
        return QStringLiteral("The printer \"%1\" sends its prints to a printer that does not print now%2: the print waits until that printer prints again.")
            .arg(job.printer, withReason(job.reason));
    case QueueState::MembersStopped:
        return QStringLiteral("No printer of the printer class \"%1\" can print now (%2): the print waits in its queue until one is started again.")
            .arg(job.printer, job.reason);
    default:
        return {};
    }
}

QString scaleNote(const PrintedJob& job) {
    if (job.scale >= 1) return {};
    // Rounded down, so that a reduced page is not announced as full size: 0.996 gives 99%, where
    // rounding to the nearest would say 100%.
    const int percent = static_cast<int>(std::floor(job.scale * 100));
    return job.printer.isEmpty()
               ? QStringLiteral("Printed at %1% of its size, to stay within the paper's printable area.").arg(percent)
               : QStringLiteral("Printed at %1% of its size on \"%2\", to stay within the area its paper can be printed on.")
                     .arg(percent)
                     .arg(job.printer);
}

// Installed on the application, it sees the events of all its windows and picks out the page
// settings of one print dialog. It keeps a reference to that dialog, which must therefore outlive
// it.
class PageSettingsWatch::Filter : public QObject {
public:
    Filter(QPrintDialog& dialog, const QPageLayout& paper) : dialog_(dialog), paper_(paper) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cheap test of the event type comes first because this runs for every event;
        // isWidgetType is what makes the cast below it valid. The event is passed on, so the
        // window still shows normally.
        if (event->type() == QEvent::Show && watched->isWidgetType() && isPageSettings(watched)) showReportPaper(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

    // The dialog's own window of page settings (Properties), while it is one of this dialog's.
    bool isPageSettings(const QObject* o) const {
        return o->parent() == &dialog_ && qobject_cast<const QDialog*>(o) && o->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    }

private:
    void showReportPaper(QWidget* settings) {
        // Once a window: shown again, it holds what the desk chose in it before.
        if (shown_.contains(settings)) return;
        // QPointer turns null when its window is deleted, so a new window that gets the same
        // address is not mistaken for one already seen.
        shown_ << QPointer<QObject>(settings);
        // A later look closed with Cancel keeps what was accepted before; the dialog prints that.
        connect(static_cast<QDialog*>(settings), &QDialog::accepted, this, [this, settings] { accepted_ << QPointer<QObject>(settings); });
        if (auto* sizes = settings->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().isEquivalentTo(paper_.pageSize())) {
                    // Setting the index in code emits the same change signal as a choice by hand.
                    // If no entry has the report's size, the loop ends and the combo keeps its
                    // value.
                    sizes->setCurrentIndex(i);
                    break;
                }
        // The size entry does not carry the orientation, so it is set separately through the radio
        // button of that name.
        const char* turn = paper_.orientation() == QPageLayout::Landscape ? "landscape" : "portrait";
        if (auto* button = settings->findChild<QRadioButton*>(QLatin1String(turn))) button->setChecked(true);
    }

    QPrintDialog& dialog_;
    QPageLayout paper_;
    QList<QPointer<QObject>> shown_;

public:
    // Read by deskChosePaper, hence public. A window accepted twice is listed twice, which does no
    // harm, as the list is only searched.
    QList<QPointer<QObject>> accepted_;
};

// The report is read here once for its paper and not kept. The watch has to exist before the page
// settings are first shown, since it acts on their Show event.
PageSettingsWatch::PageSettingsWatch(QPrintDialog& dialog, const Report& report)
    : dialog_(dialog), filter_(new Filter(dialog, reportPaper(report))) {
    qApp->installEventFilter(filter_);
}

PageSettingsWatch::~PageSettingsWatch() {
    qApp->removeEventFilter(filter_);
    // The filter is the context object of the accepted connections, so deleting it ends them too
    // and no later signal reaches it.
    delete filter_;
}

// Needs both: a page settings window that is still a child of the dialog, and its earlier
// acceptance. Opening the window and cancelling it, with no acceptance before, gives false.
bool PageSettingsWatch::deskChosePaper() const {
    // The dialog keeps its page settings once the desk accepted them, though a later look was
    // cancelled; never-accepted ones it drops.
    for (const QObject* child : dialog_.children())
        if (filter_->isPageSettings(child) && filter_->accepted_.contains(child)) return true;
    return false;
}

} // namespace vantrel
