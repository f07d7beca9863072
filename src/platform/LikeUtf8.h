#pragma once
// The engine's LIKE as every database connection of the program runs it: % any run, _ one
// character, an escape character before one taken literally, on UTF-8 text, with case ignored for
// every letter (the engine's own folds A to Z only). Linear in value × pattern.

#include <string>

namespace vantrel {

bool likeMatchUtf8(const char* pattern, int patternBytes, const char* value, int valueBytes, char32_t escape);

// The text with each code point folded as that LIKE folds it, one for one, as UTF-8: a value begins
// with a prefix under that LIKE exactly when its folded text begins with the prefix's. What the
// casefold() of an earlier build's indexes calls.
std::string casefoldUtf8(const char* text, int bytes);

} // namespace vantrel
