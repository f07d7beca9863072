/*
 * Turns a password into a salted text hash and checks a typed password against a stored one,
 * starting libsodium before the first use of it. Both directions feed the password in as UTF-8
 * bytes with their length, so a change of encoding on one side alone would stop existing non-ASCII
 * passwords from matching.
 */
#include "platform/PasswordHash.h"

#include <sodium.h>

namespace vantrel {

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw HashError(HashError::LibraryFailed, QStringLiteral("The password library could not start."));
}
// Interactive limits keep a login well under a second on a small machine.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
} // namespace

QString hashPassword(const QString& plain) {
    ensureSodium();
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()), kOps, kMem) != 0)
        throw HashError(HashError::OutOfMemory, QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verifyPassword(const QString& stored, const QString& plain) {
    // A stored value without the "$argon2" prefix, an empty one included, is refused before the
    // library is started.
    if (!isPasswordHash(stored)) return false;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = plain.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}

} // namespace vantrel
