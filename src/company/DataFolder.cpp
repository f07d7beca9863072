/*
 * Carries the data settings between the register's Path table and a struct, with the backup switch
 * kept as the text Y or N.
 */
#include "company/DataFolder.h"

#include "common/Refused.h"
#include "company/CompanyFiles.h"
#include "platform/LocalDisk.h"

namespace vantrel {

DataFolderSettings readDataFolderSettings(Database& registerDb) {
    DataFolderSettings s;
    Recordset rs = registerDb.query(QStringLiteral("SELECT DefaultPath, BackupPath, OT1 FROM Path"));
    // Without a row the struct's defaults stand; with several, the last one read wins.
    while (rs.next()) {
        s.dataRoot = rs.text(QStringLiteral("DefaultPath"));
        s.backupFolder = rs.text(QStringLiteral("BackupPath"));
        const QString flag = rs.text(QStringLiteral("OT1"));
        // NULL counts as on, and the match is exact, so a lower-case "n" is on too.
        s.automaticBackup = rs.isNull(QStringLiteral("OT1")) || (flag != QLatin1String("N") && !flag.isEmpty());
    }
    return s;
}

void storeDataFolderSettings(Database& registerDb, const DataFolderSettings& s) {
    const QString root = resolveDataRoot(s.dataRoot);
    // The resolved folder is tested before the transaction begins, so a refusal leaves the stored
    // row alone; what is stored is the text as given.
    if (const QString share = networkFileSystemOf(root); !share.isEmpty())
        throw Refused(networkShareText(root, share), {}, Refused::Critical, QStringLiteral("txtpath"));
    Transaction tx(registerDb);
    const Params p{s.dataRoot, s.backupFolder, s.automaticBackup ? QStringLiteral("Y") : QStringLiteral("N")};
    // Having no WHERE, this changes 0 rows only when the table is empty.
    if (registerDb.exec(QStringLiteral("UPDATE Path SET DefaultPath = ?, BackupPath = ?, OT1 = ?"), p) == 0)
        registerDb.exec(QStringLiteral("INSERT INTO Path (DefaultPath, BackupPath, OT1) VALUES (?, ?, ?)"), p);
    tx.commit();
}

} // namespace vantrel
