#pragma once
// The text a call is refused with, empty when it went through. Only the refusal type `R` is caught:
// any other failure escapes and fails the test, so a crash never passes for a refusal.
//
//   EXPECT_EQ(refusal([&] { saveOpdVisit(db(), v, desk()); }), QStringLiteral("Enter OPD No."));
//   EXPECT_EQ(refusal<PostingRefused>([&] { ... }), ...);   // the posting service's own refusal
#include "common/Refused.h"

#include <QString>

#include <utility>

template <class R = vantrel::Refused, class F>
QString refusal(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const R& r) {
        return r.description();
    }
    return {};
}
