#pragma once
#include "platform/Errors.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

namespace vantrel {

// What the desk may be told of a send: "sent" on the service's success; "not sent" when none of the
// request left this computer (no connection, refused, no such host, given up before it went), or
// when a whole answer came back that is no success (the service said no: nothing was done, and a
// desk told so may send again); "may have been sent" only when some of it left and no whole answer
// came back, whatever the error.
enum class Delivery { NotSent, MaybeSent, Sent };

// The one judgement: `left`, some of the request left (for a mail, its end); `answeredNo`, a whole
// answer of the service came back that is no success; `succeeded`, the service's own success came
// back.
Delivery judgeDelivery(bool left, bool answeredNo, bool succeeded);

// What a desk is shown of a service's own text (an answer's body, a server's reply): at most
// kShownServiceText characters, said as cut when it was longer.
inline constexpr int kShownServiceText = 300;
QString serviceWords(const QString& text);

struct HttpResult {
    bool ok = false;     // a response arrived (any status)
    long status = 0;     // HTTP status code
    QString body;        // response text (UTF-8)
    QString error;       // transport error when !ok
    bool cut = false;    // the answer ran past its limit: `body` holds its head only
    bool requestLeft = false;  // some of the request left this computer: the server may have acted on it
    bool timedOut = false;     // the exchange ran out of its time

    // A 2xx status came back.
    bool succeeded() const { return ok && status >= 200 && status < 300; }
    // A whole answer of the service itself came back. A gateway in between that got no good answer
    // from the service in time (502, 504) does not know what the service did.
    bool serviceAnswered() const { return ok && status != 502 && status != 504; }
    // The judgement of this exchange, given whether the answer is the service's success.
    Delivery delivery(bool success) const { return judgeDelivery(requestLeft, serviceAnswered() && !success, success); }
};

// Every exchange with a server has a bound on its whole time and on what it takes in, and stops as
// soon as whoever waits for it gives up: the worker running the task raises the thread's stop flag
// (ExchangeWatch), the exchange ends within a second and throws ExchangeGivenUp. A send given up
// before any of its request left did not happen; `requestLeft` says when the server may have it.
class ExchangeGivenUp : public Error {
public:
    static constexpr int Number = 1;
    explicit ExchangeGivenUp(bool requestLeft = false)
        : Error(Number, QStringLiteral("The exchange with the server was given up.")), requestLeft(requestLeft) {}
    bool requestLeft;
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
void throwIfGivenUp(int curlCode, bool requestLeft = false);

// How an exchange run by performWatched ended.
struct WatchedExchange {
    int code = 0;          // the CURLcode of the transfer
    bool stopped = false;  // it did not complete: it was given up, or its whole time passed
    qint64 bodyTaken = 0;  // how much of the body the exchange took to send
    bool bodyEnded = false;  // it took the whole body and asked for more: what ends it follows
    QByteArray replies;      // the server's reply lines (FTP, SMTP) as they came, but the farewell's
    QByteArray afterBody;    // those of them that came once the whole body was taken
};

// One reply of a server that talks in numbered lines (FTP, SMTP): its code and its words, the
// lines of a reply of several joined by blanks; code 0 when no whole reply is there.
struct ServerReply {
    int code = 0;
    QString words;  // the whole reply, code included ("552 5.3.4 Message too big")
};
// The first whole reply in `lines`.
ServerReply firstReply(const QByteArray& lines);

// How long the farewell of a connection (a mail server's answer to QUIT) may take once the
// exchange itself is over. It runs apart: whoever waits for the exchange is told at once.
inline constexpr int kFarewellMs = 3000;

// For protocols whose client waits for the server's words without looking at the bounds (a mail's
// confirmation, an upload's, the farewell when the connection closes): bounds `curl` (a CURL*
// whose other options are set, but for its reply lines, which this keeps) as boundExchange does,
// sends `body` (when given) as what it uploads, performs it and hands it over to be cleaned up
// apart, while a watch cuts the connections it holds as soon as it is given up or its whole time
// has passed, and the farewell after kFarewellMs. Only sockets the exchange still holds are cut:
// one it has closed may by then be another's. `stopBeforeBody`, when given, is shown each reply
// line that comes before any of the body was taken: true ends the exchange there, and nothing of
// the body leaves.
WatchedExchange performWatched(void* curl, int totalMs, QIODevice* body = nullptr,
                               std::function<bool(const QByteArray& line)> stopBeforeBody = {});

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
