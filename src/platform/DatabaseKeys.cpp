// The keys files are opened under: a password stretched once per process, the shipped passwords'
// keyed hashes.
#include "platform/DatabaseConn.h"
#include "platform/SharedFiles.h"

#include <sodium.h>

#include <QMutex>

#include <functional>

namespace vantrel {

// ---- keys ----------------------------------------------------------------------------------------
namespace {

const bool& sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw DbError(SQLITE_ERROR, QStringLiteral("The key library could not start."));
    return ready;
}

QByteArray keyText(const unsigned char* key, size_t size) {
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), static_cast<qsizetype>(size)).toHex() + "'";
}

// The program's own salt: the key must be known before a new file exists; the engine still gives
// every file its own random salt for the page authentication keys.
const unsigned char kSalt[crypto_pwhash_SALTBYTES] = {'V', 'a', 'n', 't', 'r', 'e', 'l', ' ',
                                                       'd', 'a', 't', 'a', 'k', 'e', 'y', '1'};

// Keys made once per password per process, found by a hash of the password (never the password).
QByteArray cachedKey(const QString& password, char kind, const std::function<QByteArray(const QByteArray&)>& make) {
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> keys;
    sodiumReady();
    const QByteArray p = password.toUtf8();
    QByteArray id(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), static_cast<size_t>(id.size()),
                       reinterpret_cast<const unsigned char*>(p.constData()), static_cast<unsigned long long>(p.size()),
                       nullptr, 0);
    id += kind;
    QMutexLocker lock(&mutex);
    const auto it = keys.constFind(id);
    if (it != keys.constEnd()) return it.value();
    const QByteArray text = make(p);
    keys.insert(id, text);
    return text;
}

} // namespace

namespace dbdetail {

// A password a user sets is stretched with Argon2id (the login hash's interactive limits):
// memory-hard, so each guess at a stolen file costs at least what the engine's own stretching cost.
QByteArray stretchedKeyText(const QString& password) {
    return cachedKey(password, 's', [](const QByteArray& p) {
        unsigned char key[32];
        if (crypto_pwhash(key, sizeof key, p.constData(), static_cast<unsigned long long>(p.size()), kSalt,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                          crypto_pwhash_ALG_ARGON2ID13) != 0)
            throw DbError(SQLITE_NOMEM, QStringLiteral("Out of memory while preparing a database key."));
        const QByteArray text = keyText(key, sizeof key);
        sodium_memzero(key, sizeof key);
        return text;
    });
}

} // namespace dbdetail

namespace {

// A password the program ships with is no secret: stretching it would only cost every start its
// time and memory. Its key is a keyed hash, so it still differs from any other program's.
QByteArray shippedKeyText(const QString& password) {
    return cachedKey(password, 'h', [](const QByteArray& p) {
        unsigned char key[32];
        crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(p.constData()),
                           static_cast<unsigned long long>(p.size()), kSalt, sizeof kSalt);
        const QByteArray text = keyText(key, sizeof key);
        sodium_memzero(key, sizeof key);
        return text;
    });
}

} // namespace

QByteArray rawKeyText(const QString& password) {
    return isShippedPassword(password) ? shippedKeyText(password) : stretchedKeyText(password);
}

bool isShippedPassword(const QString& password) {
    return password == kShippedDatabasePassword || password == kShippedInfoPassword;
}

} // namespace vantrel
