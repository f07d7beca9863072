#pragma once
// What the sending windows build before they send: the vendor branding, the WhatsApp queue row, the
// bill-link texts and addresses, and the maker's services (file space, link shortener, SMS gateway)
// whose addresses are settings, empty until configured.

#include <QString>
#include <QVariantMap>
#include <functional>

namespace vantrel {

class Database;

struct Branding {
    QString mobileLine;   // txtBrandingMobile
    QString website;      // txtBrandingWebsite
    QString details;      // txtDetails (preview window)
    QString smsPart1, smsPart2, smsPart3;  // VendorSmsUrlPart1..3 (bill window)
};

// The maker's own web address and contact number(s) (settings): the fallback of the branding, the
// bill mail's footer and the queued message's last line.
QString makerWebsite();
QString makerMobile();

// The one `Develop` row of the package database, or the maker's fallback when it has none.
Branding readBranding(Database& packageDb, bool previewWindow);

// The queued message: lines joined by the two characters backslash and n.
QString whatsappQueueMessage(const QVariantMap& company, const QString& partyMessage, const QString& details,
                             const QString& website, const QString& programName);

// Replaces whatever the `wa` table holds by one row, in one transaction.
void queueWhatsapp(Database& waDb, const QString& number, const QString& pdfPath, const QString& message);

// The sender's work: every row not yet sent opens its click-to-chat address through `open` and,
// when that succeeds, is marked "Sent" in t1. Returns how many were sent.
int sendQueuedWhatsapp(Database& waDb, const std::function<bool(const QString& url)>& open);

// True when wa/WaDB.mdb exists under the program home (the name compared without regard to case).
bool whatsappQueueFileExists();

QString billSmsText(const QString& billNo, const QString& billDate, const QString& billAmount, const QString& link,
                    const QString& companyName, const QString& website);
QString billWhatsappText(const QString& billNo, const QString& billDate, const QString& billAmount, const QString& link,
                         const QString& companyName, const QString& website, const QString& mobileLine);
// The phone part by the company's country: "91" for India or none, "92" for Pakistan, else empty.
QString whatsappPhone(const QString& country, const QString& mobile);
// Click-to-chat address with every parameter percent-encoded.
QString whatsappChatUrl(const QString& phone, const QString& text);
// The vendor gateway request; empty when the gateway is not configured.
QString vendorSmsUrl(const Branding& b, const QString& mobile, const QString& text);

// Where the maker's file space and link shortener are, read from the settings; the FTP password is
// kept in the encrypted register, never in the plain settings file (one found there is moved into
// the register and removed from the settings). Read it on the UI thread and hand it to work that
// runs elsewhere: the settings store is not shared between threads.
struct VendorServices {
    QString ftpHost, pdfLinkBase, ftpUser, ftpPassword;
    QString shortenerAddress;
    QString caFile;  // a further certificate the file space's may be signed by; empty: the system's store
};
VendorServices vendorServices(Database& registerDb);

// The maker's file space and link shortener. Each returns false with a message text in `error`
// ("... is not configured." when its setting is empty), saying whether the service may have what
// was sent; nothing goes to the party then. Both read no settings of their own, so they may run on
// a worker thread. The upload takes only a file named by newSharedPdfPath, and never replaces a
// file the file space holds under its name.
bool uploadBillPdf(const QString& localPath, QString* publicLink, QString* error,
                   const VendorServices& services);
bool shortenLink(const QString& longLink, QString* shortLink, QString* error,
                 const VendorServices& services);

// The access word that opens a report file for editing.
QString reportAccessWord();

} // namespace vantrel
