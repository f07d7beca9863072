#include "printing/PrintQueue.h"

#include <cups/cups.h>

#include <QStringList>

#include <cerrno>
#include <iterator>
#include <memory>

namespace vantrel {

namespace {

// A scheduler that does not answer within this long is taken as not there.
constexpr int kConnectMs = 5000;
// A printer on the network, or another scheduler, gets less: a class may ask several, and a far end
// that takes the connection yet never answers would otherwise hold the ask a minute.
constexpr int kFarMs = 2000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

QString option(const cups_dest_t* dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// A printer's state as its scheduler has it now.
struct Standing {
    bool answered = false;
    bool silent = false;  // no answer came at all (not even a refusal)
    bool accepting = true;
    bool stopped = false;
    bool held = false;   // running, yet what it prints on cannot be reached or is off
    QString message;     // the words its keeper or its backend gave
    QStringList members; // a class's printers, by their addresses
    QString device;      // where it sends its jobs, when the service tells
};

// State reasons under which a running queue holds its jobs: the device it sends them to (a printer
// on the network, another scheduler) does not answer, is off, or keeps the job it was sent.
bool holdsJobs(QString reason) {
    static const QStringList holding{QStringLiteral("connecting-to-device"), QStringLiteral("offline"), QStringLiteral("paused"),
                                     QStringLiteral("shutdown"), QStringLiteral("timed-out"), QStringLiteral("stopped"),
                                     QStringLiteral("cups-remote-pending"), QStringLiteral("cups-remote-held"), QStringLiteral("cups-remote-stopped")};
    if (reason.endsWith(QLatin1String("-error"))) return true;
    for (const QLatin1String level : {QLatin1String("-warning"), QLatin1String("-report")})
        if (reason.endsWith(level)) reason.chop(level.size());
    return holding.contains(reason);
}

Standing standing(http_t* http, const QString& uri) {
    Standing s;
    if (uri.isEmpty()) return s;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message", "printer-state-reasons",
                                         "member-uris", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(std::size(wanted)), nullptr, wanted);
    const std::unique_ptr<ipp_t, IppFree> answer(cupsDoRequest(http, request, "/"));
    s.silent = !answer && httpError(http) == ETIMEDOUT;
    if (!answer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return s;
    s.answered = true;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) s.accepting = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM)) s.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT))
        s.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i) s.held = s.held || holdsJobs(QString::fromUtf8(ippGetString(a, i, nullptr)));
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "device-uri", IPP_TAG_URI)) s.device = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "member-uris", IPP_TAG_URI))
        for (int i = 0; i < ippGetCount(a); ++i) s.members << QString::fromUtf8(ippGetString(a, i, nullptr));
    return s;
}

// A queue that sends its jobs over the network holds them while nothing answers at the far end,
// or while the printer there does not print: the words for that, else empty. The service itself
// finds out only once a job is there.
QString farEndSilent(const QString& device) {
    static const QStringList network{QStringLiteral("ipp"), QStringLiteral("ipps"), QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("socket"), QStringLiteral("lpd")};
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, device.toUtf8().constData(), scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                        resource, sizeof resource) < HTTP_URI_STATUS_OK ||
        !network.contains(QString::fromUtf8(scheme)) || port <= 0)
        return {};
    const QString where = QStringLiteral("%1:%2").arg(QString::fromUtf8(host)).arg(port);
    const bool secure = qstrcmp(scheme, "ipps") == 0 || qstrcmp(scheme, "https") == 0;
    const std::unique_ptr<http_t, HttpClose> far(
        httpConnect2(host, port, nullptr, AF_UNSPEC, secure ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, 1, kFarMs, nullptr));
    if (!far) return QStringLiteral("nothing answers at %1").arg(where);
    if (!QString::fromUtf8(scheme).startsWith(QLatin1String("ip")) && !QString::fromUtf8(scheme).startsWith(QLatin1String("http"))) return {};
    httpSetTimeout(far.get(), kFarMs / 1000.0, nullptr, nullptr);
    // A printer that speaks the same protocol tells how it stands; asked by its address without the
    // user and password the queue may carry, which go to no one but the print service.
    char bare[HTTP_MAX_URI];
    if (httpAssembleURI(HTTP_URI_CODING_ALL, bare, sizeof bare, scheme, nullptr, host, port, resource) < HTTP_URI_STATUS_OK) return {};
    const Standing there = standing(far.get(), QString::fromUtf8(bare));
    if (there.silent) return QStringLiteral("nothing answers at %1").arg(where);
    if (!there.answered || (there.accepting && !there.stopped && !there.held)) return {};
    const QString how = !there.accepting ? QStringLiteral("takes no prints") : QStringLiteral("is stopped");
    return QStringLiteral("the printer at %1 %2%3").arg(where, how, there.message.isEmpty() ? QString() : QStringLiteral(": ") + there.message);
}

// A class prints on the first of its printers that takes the job: it holds the job while none is
// running and accepting. The words say which printer stands how.
QueueState classState(http_t* http, const QStringList& members) {
    QStringList said;
    for (const QString& uri : members) {
        const Standing m = standing(http, uri);
        const QString silent = m.answered && !m.held ? farEndSilent(m.device) : QString();
        if (m.answered && m.accepting && !m.stopped && !m.held && silent.isEmpty()) return {QueueState::Ready, {}};
        const QString name = uri.section(QLatin1Char('/'), -1);
        const QString how = !m.answered   ? QStringLiteral("does not answer")
                            : !m.accepting ? QStringLiteral("is not accepting prints")
                            : m.stopped    ? QStringLiteral("is stopped")
                                           : QStringLiteral("sends to a printer that does not print now");
        const QString words = m.message.isEmpty() ? silent : m.message;
        said << QStringLiteral("\"%1\" %2%3").arg(name, how, words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(words));
    }
    return {QueueState::MembersStopped, said.join(QStringLiteral(", "))};
}

} // namespace

QueueState queueState(const QString& printer) {
    // The client keeps, per thread, the service it asked first; a pool thread asks the one set now.
    cupsSetServer(nullptr);
    const std::unique_ptr<http_t, HttpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr));
    if (!http) return {QueueState::Unreachable, {}};
    // Qt names an instance of a printer "name/instance"; the queue is the name's.
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_NOT_FOUND) return {QueueState::Gone, {}};
        return {QueueState::Unreachable, QString::fromUtf8(cupsLastErrorString())};
    }
    Standing s = standing(http.get(), option(dest.get(), "printer-uri-supported"));
    if (!s.answered) {
        s.accepting = option(dest.get(), "printer-is-accepting-jobs") != QLatin1String("false");
        s.stopped = option(dest.get(), "printer-state").toInt() == IPP_PSTATE_STOPPED;
    }
    if (!s.accepting) return {QueueState::Rejecting, s.message};
    if (s.stopped) return {QueueState::Stopped, s.message};
    if (s.held) return {QueueState::Unconnected, s.message};
    if (!s.members.isEmpty()) return classState(http.get(), s.members);
    if (const QString silent = farEndSilent(s.device); !silent.isEmpty()) return {QueueState::Unconnected, silent};
    return {QueueState::Ready, {}};
}

QString jobRefusal() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const QString words = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return words.isEmpty() ? QStringLiteral("the print service gave no reason") : words;
}

} // namespace vantrel
