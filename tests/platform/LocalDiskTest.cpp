// A folder on a network file system is told from one on a local disk, by the mount table and by the
// number the system gives each kind; a file there is refused in words that say what to do instead.
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/LocalDisk.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using namespace vantrel;

namespace {

const QByteArray kMountTable =
    "22 1 253:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
    "30 22 0:26 / /tmp rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=4096k\n"
    "41 22 0:40 / /mnt/share rw,relatime shared:20 - nfs4 server:/export rw,vers=4.2\n"
    "42 41 253:1 /local /mnt/share/local rw,relatime - ext4 /dev/vda1 rw\n"
    "43 22 0:41 / /mnt/shared rw,relatime - ext4 /dev/vdb1 rw\n"
    "44 22 0:42 / /media/office\\040files rw,relatime - cifs //nas/files rw,vers=3.0\n"
    "45 22 0:43 / /home/desk/remote rw,nosuid,nodev,relatime shared:30 master:2 - fuse.sshfs desk@host:/ rw,user_id=1000\n"
    "46 22 0:44 / /srv rw - ext4 /dev/vdc1 rw\n"
    "47 22 0:45 / /srv rw - smb3 //nas/srv rw\n"
    "48 22 0:46 / /run/user/1000/doc rw,nosuid,nodev - fuse.portal portal rw\n"
    "not a mount line\n";

} // namespace

TEST(LocalDisk, TheMountHoldingAFolderNamesItsFileSystem) {
    const struct {
        const char* path;
        const char* type;
        bool network;
    } cases[] = {
        {"/home/desk/vantrel", "ext4", false},
        {"/tmp/x", "tmpfs", false},
        {"/mnt/share", "nfs4", true},
        {"/mnt/share/Data 3", "nfs4", true},
        {"/mnt/share/local/Data 3", "ext4", false},  // a local disk mounted inside the share
        {"/mnt/shared/Data 3", "ext4", false},       // a name that merely begins like the share's
        {"/media/office files/Data", "cifs", true},  // a blank in the mount point
        {"/home/desk/remote/home", "fuse.sshfs", true},
        {"/srv/clinic", "smb3", true},  // mounted over an earlier mount at the same point
        {"/run/user/1000/doc/x", "fuse.portal", false},
    };
    for (const auto& c : cases) {
        const QString type = mountTypeOf(QString::fromUtf8(c.path), kMountTable);
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.path;
        EXPECT_EQ(isNetworkFileSystemType(type), c.network) << c.path;
    }
    EXPECT_TRUE(mountTypeOf(QStringLiteral("/x"), QByteArray()).isEmpty());
}

TEST(LocalDisk, FileSystemKindsAndNumbers) {
    for (const char* type : {"nfs", "NFS4", "cifs", "smbfs", "smb3", "ncpfs", "afs", "coda", "9p", "ceph", "glusterfs",
                             "lustre", "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.gvfsd-fuse"})
        EXPECT_TRUE(isNetworkFileSystemType(QString::fromLatin1(type))) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "zfs", "vfat", "fuseblk", "fuse.portal", "virtiofs", "nfsd", ""})
        EXPECT_FALSE(isNetworkFileSystemType(QString::fromLatin1(type))) << type;
    for (const unsigned long magic : {0x6969ul, 0x517Bul, 0xFF534D42ul, 0xFE534D42ul, 0x01021997ul, 0x00C36400ul})
        EXPECT_TRUE(isNetworkFileSystemMagic(magic)) << std::hex << magic;
    for (const unsigned long magic : {0xEF53ul /* ext2-4 */, 0x01021994ul /* tmpfs */, 0x58465342ul /* xfs */, 0x65735546ul /* fuse */})
        EXPECT_FALSE(isNetworkFileSystemMagic(magic)) << std::hex << magic;
}

// The home's own disk is local; put on a share by the mount table, its files are refused before
// anything is opened or made beside them, and the words say what to do instead.
TEST_F(TempHomeTest, AFileOnANetworkShareIsRefusedWithWhatToDoInstead) {
    const QString file = home.file(QStringLiteral("Data 1/Ravodurevu12.mdb"));
    QDir().mkpath(home.file(QStringLiteral("Data 1")));
    Database::open(file, QStringLiteral("k"), true).execScript(QStringLiteral("CREATE TABLE T (X)"));
    EXPECT_TRUE(networkFileSystemOf(home.path()).isEmpty());
    EXPECT_NO_THROW(openChecked(file, QStringLiteral("k")));

    const QString table = home.file(QStringLiteral("mountinfo"));
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray escaped = QFile::encodeName(QDir(home.path()).canonicalPath());
        escaped.replace(" ", "\\040");
        f.write("22 1 253:1 / / rw - ext4 /dev/vda1 rw\n41 22 0:40 / " + escaped + " rw - nfs4 server:/export rw\n");
    }
    useMountTable(table);
    const auto back = qScopeGuard([] { useMountTable({}); });
    EXPECT_EQ(networkFileSystemOf(home.file(QStringLiteral("Data 1/not made yet"))), QStringLiteral("nfs4"));
    const QStringList before = QDir(home.file(QStringLiteral("Data 1"))).entryList(QDir::Files);
    try {
        openChecked(file, QStringLiteral("k"));
        ADD_FAILURE() << "opened on a share";
    } catch (const DbError& e) {
        for (const char* words : {"network share (nfs4)", "Data 1", "sessions on that machine"})
            EXPECT_TRUE(e.message().contains(QLatin1String(words))) << e.message().toStdString();
    }
    EXPECT_EQ(QDir(home.file(QStringLiteral("Data 1"))).entryList(QDir::Files), before);
}
