/*
 * Puts number formatting under the "C" locale, for the process or for one thread while a scope
 * object lives.
 */
#include "platform/PointNotation.h"

#include <locale.h>

namespace vantrel {

void keepPointNotation() { std::setlocale(LC_NUMERIC, "C"); }

namespace {

locale_t pointLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

} // namespace

PointNotationScope::PointNotationScope() {
    if (pointLocale()) previous_ = uselocale(pointLocale());
}

PointNotationScope::~PointNotationScope() {
    // Null when the constructor switched nothing, so there is nothing to put back.
    if (previous_) uselocale(previous_);
}

} // namespace vantrel
