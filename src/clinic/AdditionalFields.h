#pragma once
// Additional fields: for the OPD visit, the OPD bill and the admission, up to ten extra fields of the
// user's own, one definition row per master type, replaced whole by Apply.

#include "platform/Database.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

namespace vantrel {

inline constexpr int kMaxAdditionalFields = 10;

// The master types, in the order the screen lists them: "OPD", "OPD Billing", "Admission".
QStringList additionalMasterTypes();

struct AdditionalDefinition {
    int count = 0;  // 0..10
    std::array<QString, kMaxAdditionalFields> captions;
    std::array<QString, kMaxAdditionalFields> formulas;  // kept as found; nothing here uses them
    std::array<bool, kMaxAdditionalFields> numeric{};
};

// The definition of `masterType`; count 0 and empty texts when it has none.
AdditionalDefinition loadAdditionalFields(Database& db, const QString& masterType);
// A screen's fields as the definition reads: the count as text ("2.5" or "12" kept as they stand,
// an empty count "0") and the ten captions; nullopt when the master type has no definition.
struct ScreenAdditionalFields {
    QString count;
    QStringList captions;
};
std::optional<ScreenAdditionalFields> screenAdditionalFields(Database& db, const QString& masterType);
// How many boxes a screen shows for `count`: 1 to 10 for the texts "1" to "10", else nullopt (the
// panel and its boxes stay as they are).
std::optional<int> shownAdditionalBoxes(const QString& count);
// The panel's height in twips for `shown` boxes (1 to 10).
int additionalPanelHeight(int shown);
// Replaces the master type's row in one transaction; a count of 0 leaves it without a row.
void saveAdditionalFields(Database& db, const QString& masterType, const AdditionalDefinition& definition);

} // namespace vantrel
