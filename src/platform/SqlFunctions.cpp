// The program's own SQL functions, which every connection registers: its search patterns, LIKE
// with every letter's case ignored, case folding, its rounding and sums in whole paise.
#include "platform/DatabaseConn.h"

#include "platform/LikeUtf8.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "platform/Numbers.h"
#include "platform/SearchPatterns.h"

#include <optional>
#include <string>

namespace vantrel {

namespace {

// The search-pattern match as an SQL function: search_pattern(pattern, value).
void searchPatternFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(ctx, searchPatternMatch(value, pattern) ? 1 : 0);
}

// LIKE with case ignored for every letter: like(pattern, value[, escape]).
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (e.toUcs4().size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.toUcs4().front();
    }
    const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const char* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int valueBytes = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, likeMatchUtf8(pattern, patternBytes, value, valueBytes, escape) ? 1 : 0);
}

// casefold(text): the text folded letter by letter, as LIKE folds it; the indexes an earlier build made
// over it read it until the upgrade drops them (names fold by namefold()).
void casefoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string folded = casefoldUtf8(text, sqlite3_value_bytes(argv[0]));
    sqlite3_result_text64(ctx, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// namefold(text): the name as the names rule compares it (nameFold), so that C++ and SQL fold alike.
void namefoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string folded = nameFoldUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    sqlite3_result_text64(ctx, folded.data(), static_cast<sqlite3_uint64>(folded.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The program's rounding as an SQL function, so that set-based statements round as the C++ code
// does: vround(x, digits), half away from zero; NULL in, NULL out.
void vroundFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, roundHalfAway(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// paise_sum(x): the sum of each row's amount in whole paise (rounded as money::roundedPaise), added
// as integers, so a book sum of any length is exact. NULL rows are passed over and no row at all
// gives NULL, as SUM does; a total or a row beyond what an integer of paise holds fails the
// statement rather than giving a wrong figure.
struct PaiseSum {
    qint64 total;
    bool any;
};

// One row's amount in whole paise, as paise_sum adds it; empty when no integer of paise holds it.
std::optional<qint64> rowPaise(sqlite3_value* value, int type) {
    if (type == SQLITE_INTEGER) {
        qint64 p = 0;
        if (__builtin_mul_overflow(sqlite3_value_int64(value), qint64{100}, &p)) return std::nullopt;
        return p;
    }
    return money::roundedPaise(sqlite3_value_double(value));
}

void paiseSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) return;
    auto* s = static_cast<PaiseSum*>(sqlite3_aggregate_context(ctx, sizeof(PaiseSum)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const std::optional<qint64> paise = rowPaise(argv[0], type);
    if (!paise || __builtin_add_overflow(s->total, *paise, &s->total)) {
        sqlite3_result_error(ctx, "paise_sum: the amounts are too large to add up exactly", -1);
        return;
    }
    s->any = true;
}

// paise(x): one amount in whole paise, as paise_sum counts it (NULL stays NULL); an amount beyond
// what an integer of paise holds fails the statement.
void paiseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<qint64> paise = rowPaise(argv[0], type);
    if (!paise) {
        sqlite3_result_error(ctx, "paise: the amount is too large to hold exactly", -1);
        return;
    }
    sqlite3_result_int64(ctx, *paise);
}

void paiseSumFinal(sqlite3_context* ctx) {
    auto* s = static_cast<PaiseSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, s->total);
}

} // namespace

namespace dbdetail {

int addSqlFunctions(sqlite3* db) {
    int rc = sqlite3_create_function_v2(db, "search_pattern", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        searchPatternFunction, nullptr, nullptr, nullptr);
    for (const int args : {2, 3})
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "vround", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        vroundFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        casefoldFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "namefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        namefoldFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "paise_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                        paiseSumStep, paiseSumFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "paise", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, paiseFunction,
                                        nullptr, nullptr, nullptr);
    return rc;
}

} // namespace dbdetail

} // namespace vantrel
