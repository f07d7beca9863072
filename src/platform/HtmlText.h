#pragma once
// Text as an HTML reader reads it. A server's answer may write any character as a character
// reference ("&lowbar;", "&#95;", "&#x5F;"); what a browser would show is what the answer says.

#include <QString>

#include <cstddef>
#include <vector>

namespace vantrel {

// The text an HTML reader shows for `html`: every character reference replaced by what it stands
// for, as a browser decodes text between tags: a name of the standard's whole table (the longest
// that fits, the old names also without their ";"), a decimal or hexadecimal number (its ";" may
// be missing; nothing, a surrogate or a number past the last character reads as U+FFFD, and the
// numbers 128 to 159 as the characters of the Windows Latin-1 page). Anything else stays as it is.
// `from`, when given, gets for each UTF-16 unit of the result the index in `html` where its
// spelling begins.
QString decodeHtmlReferences(const QString& html, std::vector<qsizetype>* from = nullptr);

namespace html {

struct NamedReference {
    const char* name;   // without its "&", with its ";" where it has one
    char32_t first;
    char32_t second = 0;  // a few names stand for two characters
};
extern const NamedReference kNamedReferences[];
extern const std::size_t kNamedReferenceCount;

} // namespace html

} // namespace vantrel
