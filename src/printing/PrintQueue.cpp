#include "printing/PrintQueue.h"

#include <cups/cups.h>

#include <memory>

namespace vantrel {

namespace {

// A scheduler that does not answer within this long is taken as not there.
constexpr int kConnectMs = 5000;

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

// The words the printer's keeper gave when stopping it or closing it to prints.
QString stateMessage(http_t* http, const QString& uri) {
    if (uri.isEmpty()) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    const std::unique_ptr<ipp_t, IppFree> answer(cupsDoRequest(http, request, "/"));
    if (!answer) return {};
    ipp_attribute_t* message = ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT);
    return message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed() : QString();
}

} // namespace

QueueState queueState(const QString& printer) {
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
    const bool accepting = option(dest.get(), "printer-is-accepting-jobs") != QLatin1String("false");
    const bool stopped = option(dest.get(), "printer-state").toInt() == IPP_PSTATE_STOPPED;
    if (accepting && !stopped) return {QueueState::Ready, {}};
    const QString reason = stateMessage(http.get(), option(dest.get(), "printer-uri-supported"));
    return {accepting ? QueueState::Stopped : QueueState::Rejecting, reason};
}

QString jobRefusal() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const QString words = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return words.isEmpty() ? QStringLiteral("the print service gave no reason") : words;
}

} // namespace vantrel
