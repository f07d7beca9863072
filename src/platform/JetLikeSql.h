#pragma once
// The engine's LIKE as every database connection of the program runs it: % any run, _ one
// character, an escape character before one taken literally, on UTF-8 text, with case ignored for
// every letter (the engine's own folds A to Z only). Linear in value × pattern.

namespace vantrel {

bool likeMatchUtf8(const char* pattern, int patternBytes, const char* value, int valueBytes, char32_t escape);

} // namespace vantrel
