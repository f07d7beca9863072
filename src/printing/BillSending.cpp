/*
 * Builds the texts and addresses with which a bill is sent by WhatsApp or SMS, and talks to the
 * services that give its PDF a public link. uploadBillPdf puts the file on the file space and
 * yields a long link, which shortenLink can turn into a short one for the message texts. Both work
 * from a VendorServices filled beforehand by vendorServices, so they touch neither settings nor
 * database. The WhatsApp queue is a table: queueWhatsapp leaves one row marked "N/A", and
 * sendQueuedWhatsapp opens the chat address of such rows and marks them "Sent".
 */
#include "printing/BillSending.h"

#include "common/SmsGateway.h"
#include "platform/Database.h"
#include "platform/Http.h"
#include "platform/OwnFiles.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"
#include "printing/PdfFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>

namespace vantrel {

namespace {

// Trimming makes a setting of blanks count as empty, which the callers take as not configured.
QString setting(const char* key) { return Settings::get(QLatin1String(key)).toString().trimmed(); }

// QVariantMap looks keys up by exact case, while the column names may come in another; hence the
// walk over all entries. A missing column gives an empty text, the same as an empty one.
QString field(const QVariantMap& row, const char* name) {
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return it.value().toString();
    return {};
}

} // namespace

QString makerWebsite() { return setting("Vendor/Website"); }
QString makerMobile() { return setting("Vendor/Mobile"); }

// Without a row the details and the SMS parts stay empty. With one, the flag decides which group
// is filled: the preview window gets the details, the bill window the three parts vendorSmsUrl
// needs.
Branding readBranding(Database& packageDb, bool previewWindow) {
    Branding b;
    Recordset rs = packageDb.query(QStringLiteral("SELECT * FROM Develop"));
    if (!rs.next()) {
        b.mobileLine = QStringLiteral("Mobile : ") + makerMobile();
        b.website = makerWebsite();
        return b;
    }
    b.mobileLine = QStringLiteral("Mobile :  ") + rs.text(QStringLiteral("mobile"));
    b.website = rs.text(QStringLiteral("Website"));
    if (previewWindow) {
        b.details = rs.text(QStringLiteral("OM3"));
    } else {
        b.smsPart1 = rs.text(QStringLiteral("OM1"));
        b.smsPart2 = rs.text(QStringLiteral("OT3"));
        b.smsPart3 = rs.text(QStringLiteral("OT4"));
    }
    return b;
}

// The line separator is written as two characters and becomes a real line break only in
// sendQueuedWhatsapp, so the two must change together. An empty company still takes up one blank
// line, and the contact and GSTIN lines are left out when they have no value.
QString whatsappQueueMessage(const QVariantMap& company, const QString& partyMessage, const QString& details,
                             const QString& website, const QString& programName) {
    QStringList lines{QStringLiteral("File has been Generated To"), partyMessage, QStringLiteral("From :-")};
    if (company.isEmpty()) {
        lines << QString();
    } else {
        lines << QStringLiteral("*") + field(company, "CompanyName") + QStringLiteral("*") << field(company, "address")
              << field(company, "Address2");
        if (!field(company, "mobile").isEmpty()) lines << QStringLiteral("Contact : *") + field(company, "mobile") + QStringLiteral("*");
        if (!field(company, "DutyType").isEmpty()) lines << QStringLiteral("GSTIN : *") + field(company, "DutyType") + QStringLiteral("*");
    }
    lines << details << QString() << QStringLiteral("Whatsapp Send Through : ") + programName
          << (website.isEmpty() ? makerWebsite() : website);
    return lines.join(QStringLiteral("\\n"));
}

// The number is expected without its country code, since 91 is put before it here. The marker
// "N/A" in t1 is what sendQueuedWhatsapp selects by; a row with any other value there would not be
// picked up.
void queueWhatsapp(Database& waDb, const QString& number, const QString& pdfPath, const QString& message) {
    // Deleting and inserting belong together: without the transaction a failed insert would leave
    // the queue emptied of its former row and without the new one.
    Transaction tx(waDb);
    waDb.exec(QStringLiteral("DELETE FROM wa"));
    waDb.exec(QStringLiteral("INSERT INTO wa (t1, wanumber, M1, Msg) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("N/A"), QStringLiteral("91") + number, pdfPath, message});
    tx.commit();
}

int sendQueuedWhatsapp(Database& waDb, const std::function<bool(const QString& url)>& open) {
    struct Queued {
        qint64 id;
        QString url;
    };
    // The rows are gathered before any is opened, so the updates below do not change the table
    // while the query is still stepping through it.
    std::vector<Queued> queued;
    Recordset rs = waDb.query(QStringLiteral("SELECT rowid AS id, wanumber, Msg FROM wa WHERE t1 = 'N/A'"));
    while (rs.next()) {
        QString text = rs.text(QStringLiteral("Msg"));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        queued.push_back({rs.integer(QStringLiteral("id")), whatsappChatUrl(rs.text(QStringLiteral("wanumber")), text)});
    }
    int sent = 0;
    for (const Queued& q : queued) {
        // A row whose address did not open keeps its "N/A" and is tried again by the next call.
        // Each row is marked right after its own opening, so trouble with a later one does not
        // send the earlier ones twice.
        if (!open(q.url)) continue;
        waDb.exec(QStringLiteral("UPDATE wa SET t1 = 'Sent' WHERE rowid = ?"), {q.id});
        ++sent;
    }
    return sent;
}

bool whatsappQueueFileExists() {
    // The folder is listed instead of asking for the one name, because a file system that heeds
    // case would miss a file spelled "wadb.mdb".
    const QDir wa(ProgramHome::file(QStringLiteral("wa")));
    for (const QString& f : wa.entryList(QDir::Files))
        if (f.compare(QLatin1String("WaDB.mdb"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The amount is read as a number and written anew in the money format, whereas billWhatsappText
// puts it in just as it was passed.
QString billSmsText(const QString& billNo, const QString& billDate, const QString& billAmount, const QString& link,
                    const QString& companyName, const QString& website) {
    return QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Dated : ") + billDate + QStringLiteral(" Amount = ") +
           money::text(Val(billAmount)) + QStringLiteral(" Download from : ") + link +
           QStringLiteral(" Thanks From : ") + companyName + QStringLiteral("Software Provied By :") + website;
}

QString billWhatsappText(const QString& billNo, const QString& billDate, const QString& billAmount, const QString& link,
                         const QString& companyName, const QString& website, const QString& mobileLine) {
    return QStringLiteral("Invoice No. :") + billNo + QStringLiteral(" Dated : ") + billDate + QStringLiteral(" Amounting To : ") +
           billAmount + QStringLiteral(" Issued By : ") + companyName + QStringLiteral(" Download PDF Copy From : ") + link +
           QStringLiteral(" .....Whatsapp message sent from Vav IRI Zadivuva ERP Software With Billing, Financial Accounting, "
                          "Stock Management, Point of Sale(POS), Barcode Printing, Free Mail, Free SMS, Free Whatsapp | Free Demo "
                          "Version Available By ") +
           website + QStringLiteral(" Call for More details: Mobile: ") + mobileLine;
}

// The country must match exactly, case included. For India, 98765 becomes 9198765; a country not
// listed gives an empty text instead of a number with a guessed code.
QString whatsappPhone(const QString& country, const QString& mobile) {
    if (country.isEmpty() || country == QLatin1String("India")) return QStringLiteral("91") + mobile;
    if (country == QLatin1String("Pakistan")) return QStringLiteral("92") + mobile;
    return {};
}

// Encoding keeps an "&", a "#" or a line break within the message from ending the text parameter
// early. The configured address must come without a query of its own, as the "?" is added here.
QString whatsappChatUrl(const QString& phone, const QString& text) {
    const QString base = Settings::get(QStringLiteral("WhatsApp/ChatAddress"), QStringLiteral("https://api.whatsapp.com/send")).toString();
    return base + QStringLiteral("?phone=") + percentEncode(phone) + QStringLiteral("&text=") + percentEncode(text);
}

// Needs a Branding read for the bill window; one read for the preview has all three parts empty.
QString vendorSmsUrl(const Branding& b, const QString& mobile, const QString& text) {
    const SmsGateway g{b.smsPart1, b.smsPart2, b.smsPart3};
    return g.configured() ? smsRequestUrl(g, mobile, text) : QString();
}

namespace {
QString vendorFtpPassword(Database& registerDb) {
    const QString name = QStringLiteral("FtpPassword");
    const QString inSettings = QStringLiteral("Vendor/FtpPassword");
    // With no register to hold it, the password is not moved: one in the settings stays there, and
    // the caller gets an empty text.
    if (!registerDb.isOpen() || !registerDb.tableExists(QStringLiteral("VendorSecret"))) return {};
    const QString old = Settings::get(inSettings).toString();
    // A password in the settings wins over the one in the register, so entering a new one there
    // replaces the old at the next call.
    if (!old.isEmpty()) {
        Transaction tx(registerDb);
        registerDb.exec(QStringLiteral("DELETE FROM VendorSecret WHERE Name = ?"), {name});
        registerDb.insert(QStringLiteral("VendorSecret"), {{QStringLiteral("Name"), name}, {QStringLiteral("Value"), old}});
        tx.commit();
        // Removed only after the commit. Should the program end between the two, the password
        // stands in both places and the next call repeats the move; the other order could lose it.
        Settings::remove(inSettings);
    }
    return registerDb.scalar(QStringLiteral("SELECT Value FROM VendorSecret WHERE Name = ?"), {name}).toString();
}
} // namespace

VendorServices vendorServices(Database& registerDb) {
    return VendorServices{setting("Vendor/FtpHost"), setting("Vendor/PdfLinkBase"), setting("Vendor/FtpUser"),
                          vendorFtpPassword(registerDb), setting("Vendor/ShortenerAddress"), QString()};
}

namespace {

// How many bytes the file space says it holds of the file (its answer to SIZE, "213 <bytes>");
// -1 when it said nothing of it.
qint64 heldSize(const QByteArray& replies) {
    // When several size lines came, the last one counts, as that is the answer given after the
    // transfer. "213 48210" gives 48210; an unreadable number sets the result back to -1, even
    // after a good one.
    qint64 held = -1;
    for (const QByteArray& line : replies.split('\n'))
        if (line.startsWith("213 ")) {
            bool number = false;
            const qint64 n = line.mid(4).trimmed().toLongLong(&number);
            held = number ? n : -1;
        }
    return held;
}

} // namespace

// Succeeds only when the transfer ended without error and the file space then names exactly the
// local file's size. The checks that need no connection come first, so a missing setting, an unfit
// name or an unreadable file ends the call before anything leaves the machine.
bool uploadBillPdf(const QString& localPath, QString* publicLink, QString* error, const VendorServices& services) {
    const QString& host = services.ftpHost;
    const QString& linkBase = services.pdfLinkBase;
    // The link base is required before the upload too: without it the file would go up and no link
    // to it could be made.
    if (host.isEmpty() || linkBase.isEmpty()) {
        *error = QStringLiteral("The file space for bill PDFs is not configured.");
        return false;
    }
    // Every desk of every clinic puts its bills there: only a name no other can make goes.
    const QString name = QFileInfo(localPath).fileName();
    if (!isSharedPdfName(name)) {
        *error = QStringLiteral("The bill's file name %1 could be another's on the file space; nothing was sent.").arg(name);
        return false;
    }
    QFile f(localPath);
    if (!openToRead(f, localPath)) {
        *error = QStringLiteral("The PDF file cannot be read: %1").arg(localPath);
        return false;
    }
    const QByteArray url = (QStringLiteral("ftp://") + host + QStringLiteral("/public_html/cloud/pdfs/") + percentEncode(name)).toUtf8();
    const QByteArray user = services.ftpUser.toUtf8();
    const QByteArray password = services.ftpPassword.toUtf8();
    CURL* curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("The file transfer could not start.");
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Limits libcurl to this one scheme, whatever the configured host text makes of the address.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // The login and the bill travel only over an encrypted connection. Over TLS 1.3 the server's
    // session tickets follow the handshake; the transfer closes the data connection with them
    // unread, which resets it, and the server loses what it had not yet read of the bill while
    // still confirming it. Up to TLS 1.2 the tickets come within the handshake.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Both ends of the range have to be given: the first value alone sets only the lowest version
    // and would still let TLS 1.3 be agreed.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    const QByteArray ca = services.caFile.toLocal8Bit();
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
    // A file of that name already there is never replaced: the file space is asked how much it
    // holds under the name before the transfer (a "no such file" lets it go on), and a size ends
    // the exchange before any of the bill leaves. Its confirmation afterwards is no proof it has
    // the whole bill either: it is asked again once it has confirmed, on the same connection (a
    // server that cannot say fails it).
    const QByteArray askSize = "SIZE " + name.toUtf8();
    // The leading asterisk tells libcurl to carry on when the server refuses the command, as it
    // does for a name it does not hold. The question afterwards goes without it, so a refusal
    // there fails the whole exchange.
    const QByteArray askFirst = "*" + askSize;
    curl_slist* before = curl_slist_append(nullptr, askFirst.constData());
    curl_slist* afterwards = curl_slist_append(nullptr, askSize.constData());
    curl_easy_setopt(curl, CURLOPT_PREQUOTE, before);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, afterwards);
    bool nameHeld = false;
    const qint64 size = f.size();
    // The answer true ends the exchange. The flag is kept outside the callback so that the code
    // below can tell a name already taken from any other failure.
    const WatchedExchange x = performWatched(curl, 60000, &f, [&nameHeld](const QByteArray& line) {
        nameHeld = nameHeld || line.startsWith("213 ");
        return nameHeld;
    });
    // libcurl keeps only pointers to these lists, so they must live until the exchange is over.
    curl_slist_free_all(before);
    curl_slist_free_all(afterwards);
    // Judged before the general outcome, because an exchange ended on purpose would otherwise be
    // reported as a failed transfer.
    if (nameHeld) {
        *error = QStringLiteral("The file space already holds a file named %1: it was not replaced, and nothing was sent.").arg(name);
        return false;
    }
    const qint64 held = heldSize(x.replies);
    // Any of the file taken may stand on the file space, whole or in part, unless it answered the
    // transfer's end with a refusal.
    const ServerReply end = firstReply(x.afterBody);
    // FTP replies from 400 up are refusals, the 4xx ones temporary and the 5xx ones lasting.
    const bool refused = end.code >= 400;
    // Three facts decide: whether any of the file was taken, whether it was refused, and whether
    // it is proved complete. For a file of 48210 bytes, an answer of 48000 is no proof, even if
    // libcurl reports success.
    const Delivery delivery = judgeDelivery(x.bodyTaken > 0, refused, x.code == CURLE_OK && held == size);
    // An exchange given up with nothing sent leaves by exception, not by false, and the error text
    // is not set. If the file may have arrived, the ordinary message below is given instead, so
    // that this is not lost.
    if (delivery == Delivery::NotSent && x.stopped && exchangeGivenUp()) throw ExchangeGivenUp();
    if (delivery != Delivery::Sent) {
        // The most telling reason comes first: the server's own words, then libcurl's error, and
        // only after a clean transfer the size that was missing or did not match.
        const QString why = refused              ? serviceWords(end.words)
                            : x.code != CURLE_OK ? QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(x.code)))
                            : held < 0           ? QStringLiteral("it did not say how much of it it holds")
                                                 : QStringLiteral("it holds %1 of the %2 bytes").arg(held).arg(size);
        *error = delivery == Delivery::MaybeSent
                     ? QStringLiteral("The file space did not confirm the bill (%1): it may hold it, but nothing was sent.").arg(why)
                     : QStringLiteral("The bill could not be put on the file space (%1); nothing was sent.").arg(why);
        return false;
    }
    *publicLink = linkBase + (linkBase.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + percentEncode(name);
    return true;
}

// The long link is percent-encoded because it is itself a parameter of the request; a "?" or "&"
// in it would otherwise be read as part of the shortener's address. The short link is written only
// on success.
bool shortenLink(const QString& longLink, QString* shortLink, QString* error, const VendorServices& services) {
    const QString& host = services.shortenerAddress;
    if (host.isEmpty()) {
        *error = QStringLiteral("The link shortener is not configured.");
        return false;
    }
    // A short link is a line: an answer longer than a few lines is no link.
    const HttpResult r = httpGet(host + QStringLiteral("/create.php?format=simple&url=") + percentEncode(longLink), 15000, {}, 4096);
    // Only a link goes to the patient: an error page or any other text refuses the send.
    const QString answer = r.body.trimmed();
    // Strict parsing refuses malformed text that the default mode would quietly repair into an
    // address.
    const QUrl link(answer, QUrl::StrictMode);
    const bool isLink = !answer.contains(QRegularExpression(QStringLiteral("\\s"))) && link.isValid() && !link.host().isEmpty() &&
                        (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"));
    const bool good = r.status >= 200 && r.status < 300;
    // An answer cut at the size limit is refused even if it looks like a link, since its end may
    // be missing.
    const Delivery delivery = r.delivery(r.ok && good && isLink && !r.cut);
    if (delivery == Delivery::Sent) {
        *shortLink = answer;
        return true;
    }
    // The messages keep apart a request that never went out, one whose answer did not arrive
    // whole, and a complete answer that was of no use.
    if (!r.ok && delivery == Delivery::NotSent)
        *error = QStringLiteral("The link shortener could not be reached (%1); nothing was sent.").arg(r.error);
    else if (!r.ok)
        *error = QStringLiteral("The link shortener gave no complete answer (%1); nothing was sent.").arg(r.error);
    else
        *error = !good ? QStringLiteral("The link shortener answered with status %1 and gave no link; nothing was sent.").arg(r.status)
                       : QStringLiteral("The link shortener's answer is no web link; nothing was sent.");
    return false;
}

// Read directly and not through setting(), so blanks around the word are kept; the built-in word
// applies when the setting is absent.
QString reportAccessWord() { return Settings::get(QStringLiteral("Printing/ReportAccessWord"), QStringLiteral("quib")).toString(); }

} // namespace vantrel
