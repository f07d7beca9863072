#pragma once
#include "platform/Errors.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

class QIODevice;

namespace vantrel {

struct HttpResult {
    bool ok = false;     // a response arrived (any status)
    long status = 0;     // HTTP status code
    QString body;        // response text (UTF-8)
    QString error;       // transport error when !ok
    bool cut = false;    // the answer ran past its limit: `body` holds its head only
};

// Every exchange with a server has a bound on its whole time and on what it takes in, and stops as
// soon as whoever waits for it gives up: the worker running the task raises the thread's stop flag
// (ExchangeWatch), the exchange ends within a second and throws ExchangeGivenUp, so a send given up
// is one that did not happen.
class ExchangeGivenUp : public Error {
public:
    static constexpr int Number = 1;
    ExchangeGivenUp() : Error(Number, QStringLiteral("The exchange with the server was given up.")) {}
};

// Makes `flag` the stop flag of this thread's exchanges while it lives.
class ExchangeWatch {
public:
    explicit ExchangeWatch(const std::atomic<bool>* flag);
    ~ExchangeWatch();
    ExchangeWatch(const ExchangeWatch&) = delete;
    ExchangeWatch& operator=(const ExchangeWatch&) = delete;

private:
    const std::atomic<bool>* before_;
};

// Whether this thread's exchanges were told to stop.
bool exchangeGivenUp();

// Sets the bounds of one libcurl exchange: its whole time (`totalMs`), the stop flag, and, with a
// second handle of its own, nothing else. `curl` is a CURL*.
void boundExchange(void* curl, int totalMs);
// After curl_easy_perform: throws ExchangeGivenUp when the exchange ended because it was given up.
void throwIfGivenUp(int curlCode);

// For protocols whose client waits for the server's last word without looking at the bounds (a
// mail's confirmation, an upload's): while it lives, the exchange's connection is cut as soon as it
// is given up or its whole time has passed, so the server never takes it as complete. Made after
// the other options of `curl` are set, before curl_easy_perform.
class ExchangeCutter {
public:
    ExchangeCutter(void* curl, int totalMs);
    ~ExchangeCutter();
    ExchangeCutter(const ExchangeCutter&) = delete;
    ExchangeCutter& operator=(const ExchangeCutter&) = delete;
    bool cut() const;  // the connection was cut

private:
    struct State;
    State* state_;
};

inline constexpr qint64 kWebAnswerLimit = 256 * 1024;  // a text answer (JSON, a link, a gateway's reply)

// Plain GET of an http(s) address, following redirects, bounded by `timeoutMs`; of an answer longer
// than `maxBytes` only the head is read (`cut`).
HttpResult httpGet(const QString& url, int timeoutMs = 15000);
// The same with request headers of its own, each a whole "Name: value" line.
HttpResult httpGet(const QString& url, int timeoutMs, const QStringList& headers, qint64 maxBytes = kWebAnswerLimit);

// GET of an http(s) address with the body streamed into `out` (binary safe; `body` stays empty).
// Connecting is bounded by `connectTimeoutMs`, the whole transfer by `totalTimeoutMs`, the body by
// `maxBytes`.
HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs, int totalTimeoutMs, qint64 maxBytes);

// Percent-encodes one URL parameter value (RFC 3986 unreserved characters stay).
QString percentEncode(const QString& value);

// Whether the system reports a connection beyond this computer: a default route, IPv4 or IPv6, that
// is up. Work that needs the internet asks it first and does nothing without one.
bool internetConnected();
// Fixes the answer of internetConnected (nullopt: ask the system again). For tests.
void setInternetConnectedForTests(std::optional<bool> answer);

} // namespace vantrel
