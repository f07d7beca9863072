/*
 * Formats an amount by passing value and decimals to money::indian unchanged.
 */
#include "printing/IndianFormat.h"

#include "platform/Money.h"

namespace vantrel {

QString formatIndian(double value, int decimals) { return money::indian(value, decimals); }

} // namespace vantrel
