// The delete window's picker with company files whose financial year cannot be read: the first
// company is listed without its year, and the search goes on with the following folder.
#include "CompanyFixture.h"

#include "company/CompanyDeletion.h"

using namespace vantrel;

TEST_F(CompanyHomeTest, PickerKeepsTheFirstCompanyOfAFileWhoseYearCannotBeRead) {
    struct Case {
        const char* what;
        const char* breakYear;  // run on the company file after it is placed
        QStringList listed;     // "name|start" per picker row, in order
    };
    const Case cases[] = {
        {"year readable", "", {"Alpha|01-04-2024", "Zeta|01-04-2024", "Next|01-04-2023"}},
        {"no year row", "DELETE FROM FinancialYear", {"Alpha|", "Next|01-04-2023"}},
        {"no year table", "DROP TABLE FinancialYear", {"Alpha|", "Next|01-04-2023"}},
        {"no company table", "DROP TABLE Company", {"Next|01-04-2023"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QDir(dataRoot()).removeRecursively();
        {
            Database broken = placeCompany(dataRoot() + "/Data 1", "Zeta");
            broken.exec("INSERT INTO Company (CompanyName) VALUES ('Alpha')");
            if (*k.breakYear) broken.exec(QString::fromLatin1(k.breakYear));
        }
        placeCompany(dataRoot() + "/Data 2", "Next", QDate(2023, 4, 1));
        QStringList listed;
        for (const PickedCompany& c : pickerCompanies(dataRoot())) listed << c.name + "|" + c.startDate;
        EXPECT_EQ(listed, k.listed);
    }
}
