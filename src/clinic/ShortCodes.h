#pragma once
// Short codes: a code and the text it stands for, expanded in the consultation's history boxes.

#include "clinic/ClinicMaster.h"

#include <optional>

namespace vantrel {

struct ShortCodeRow {
    qint64 id = 0;
    QString code;
    QString text;
};

const MasterShape& shortCodeShape();
// id 0 adds a code; otherwise rewrites it. An empty text is refused by the screen without a message.
qint64 saveShortCode(Database& db, const HeldRow& row, const QString& code, const QString& text);
void deleteShortCode(Database& db, const HeldRow& row);
// Codes beginning with what `search` matches as a search pattern (letter case ignored), by code.
std::vector<ShortCodeRow> shortCodeList(Database& db, const QString& search = {});
std::optional<ShortCodeRow> loadShortCode(Database& db, qint64 id);
// The consultation's expansion: the text of the first code (by code) beginning with `code`, or
// nullopt when none does.
//   if (auto t = expandShortCode(CompanyDb, selected)) box->insertPlainText(*t);
std::optional<QString> expandShortCode(Database& db, const QString& code);

} // namespace vantrel
