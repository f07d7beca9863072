#pragma once
// Series: the visit classes OPD visits and bills are made under, each with its charges, the income
// account the fee is credited to, and where it is offered ("OPD", "IPD" or "Both").

#include "accounts/AccountMaster.h"
#include "clinic/ClinicMaster.h"

#include <optional>

namespace vantrel {

struct SeriesEntry {
    QString name;
    RowPick account;      // an income account (groups 25 and 23), as picked; blank stores none
    QString charges;      // as typed; blank is 0
    bool opd = true;
    bool ipd = true;
};

struct SeriesRow {
    qint64 id = 0;
    QString name;
    qint64 accountId = 0;
    QString accountName;
    double charges = 0;
    QString kind;  // "OPD", "IPD" or "Both"
};

enum class SeriesUse { Opd, Ipd, All };

const MasterShape& seriesShape();
// The kind the two ticks give: both or neither "Both", else the one ticked.
QString seriesKind(bool opd, bool ipd);
// The income accounts a series can credit (groups 25 and 23), in the order of their names.
std::vector<IdName> seriesAccounts(Database& db);

qint64 saveSeries(Database& db, const HeldRow& row, const SeriesEntry& entry);
// Refused while a document or a doctor-wise rate names the series.
void checkSeriesDeletable(Database& db, qint64 id);
void deleteSeries(Database& db, const HeldRow& row);
std::optional<SeriesRow> loadSeries(Database& db, qint64 id);

// The series a screen offers, by name: Opd gives "OPD" and "Both" (the OPD visit, the doctor-wise
// rates), Ipd "IPD" and "Both", All every series (the OPD bill).
//   for (const SeriesRow& s : seriesList(CompanyDb, SeriesUse::Opd)) cboSeries->addItem(s.name, s.id);
std::vector<SeriesRow> seriesList(Database& db, SeriesUse use);
// The one series the name names (namedRow); several are refused in words, naming `focus`.
std::optional<SeriesRow> findSeries(Database& db, const QString& name, const QString& focus = {});
// The series a document's pick means (books/MasterChecks.h pickedRow): the one picked while it bears
// the name picked under, refused in words once renamed or deleted; typed text the one of that name.
std::optional<SeriesRow> pickedSeries(Database& db, const RowPick& pick, const QString& focus = {});
// The series a list shows, for what the screen shows beside it (its rate, its numbers): the row picked
// as it is now, typed text the one of that name.
std::optional<SeriesRow> shownSeries(Database& db, const RowPick& pick, const QString& focus = {});

} // namespace vantrel
