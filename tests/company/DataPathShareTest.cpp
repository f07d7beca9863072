// The data path window refuses a data root on a network share, says why and what to do instead, and
// keeps the stored one; a root on this machine's disk is stored as before.
#include "CompanyFixture.h"
#include "DialogScript.h"

#include "company/DataFolder.h"
#include "company/frmChangeDataPath.h"
#include "platform/LocalDisk.h"

#include <QLineEdit>
#include <QScopeGuard>

using namespace vantrel;

namespace {

class DataPathShareTest : public CompanyHomeTest {
protected:
    // A mount table that puts `share` on an NFS server, the rest on the local disk.
    void shareFolder(const QString& share) {
        QDir().mkpath(share);
        QFile f(home.file(QStringLiteral("mountinfo")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray point = QFile::encodeName(QDir(share).canonicalPath());
        point.replace(" ", "\\040");
        f.write("22 1 253:1 / / rw - ext4 /dev/vda1 rw\n51 22 0:50 / " + point + " rw - nfs4 nas:/clinic rw\n");
        f.close();
        useMountTable(f.fileName());
    }
    DialogScript boxes;
};

} // namespace

TEST_F(DataPathShareTest, ADataRootOnANetworkShareIsRefusedAndTheStoredOneKept) {
    const QString share = home.file(QStringLiteral("mnt/clinic share"));
    shareFolder(share);
    const auto back = qScopeGuard([] { useMountTable({}); });

    auto* w = new frmChangeDataPath;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* path = w->findChild<QLineEdit*>(QStringLiteral("txtpath"));
    for (const QString& typed : {share, share + QStringLiteral("/Data")}) {
        boxes.shown.clear();
        path->setText(typed);
        EXPECT_FALSE(w->apply()) << typed.toStdString();
        ASSERT_EQ(boxes.shown.size(), 1) << typed.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("network share (nfs4)"))) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("sessions on that machine"))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(readDataFolderSettings(RegisterDb).dataRoot, QStringLiteral("Data"));
        EXPECT_TRUE(w->isVisible());
    }

    // A folder of this machine is stored as it always was.
    boxes.shown.clear();
    path->setText(home.file(QStringLiteral("Clinic Data")));
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Database Path Sucessfully Changed")});
    EXPECT_EQ(readDataFolderSettings(RegisterDb).dataRoot, home.file(QStringLiteral("Clinic Data")));
}
