#pragma once
// The program's files keep a write-ahead log and its index beside them, which need the disk of the
// one machine every desk runs on: a home or a data folder on a network file system is refused.

#include <QByteArray>
#include <QString>

namespace vantrel {

// The type of the network file system `path` (or the nearest folder of it that exists) lies on,
// such as "nfs4" or "cifs"; empty on a local disk.
QString networkFileSystemOf(const QString& path);

// Why a folder on a network file system is refused, and what to do instead.
QString networkShareText(const QString& folder, const QString& type);

// Throws DbError with networkShareText when `path` lies on a network file system.
void requireLocalDisk(const QString& path);

// The pieces networkFileSystemOf is made of, for the tests: whether a mount-table type or a
// file-system number names a network file system, and the type of the mount holding the absolute,
// resolved `path` in the text of /proc/self/mountinfo (empty when none holds it).
bool isNetworkFileSystemType(const QString& type);
bool isNetworkFileSystemMagic(unsigned long magic);
QString mountTypeOf(const QString& path, const QByteArray& mountInfo);
// Reads the mount table from `file` in place of the system's (empty: the system's again), so that a
// test can put a folder on a network share.
void useMountTable(const QString& file);

} // namespace vantrel
