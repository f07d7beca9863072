#pragma once
// Login passwords are kept only as salted hashes (libsodium's password hashing).

#include "platform/Errors.h"

#include <QString>

namespace vantrel {

// The hashing library could not start, or ran out of memory.
class HashError : public Error {
public:
    using Error::Error;

    static constexpr int OutOfMemory = 7;
    static constexpr int LibraryFailed = 51;
};

// Hash of `plain` in libsodium's self-describing text form ("$argon2id$...").
QString hashPassword(const QString& plain);
// True when `plain` hashes to `stored`. A stored value that is not such a hash never matches.
bool verifyPassword(const QString& stored, const QString& plain);
bool isPasswordHash(const QString& stored);

} // namespace vantrel
