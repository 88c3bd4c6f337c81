#pragma once

#include "platform/tabel_montari.h"

#include <QString>

#include <optional>

// What the kernel (sysfs) and the file system's own superblock (libblkid) say
// of a block device. Nothing here reads a mounted file system, so nothing can
// hang on a dead mount.
struct IdentitateBloc
{
    QString tip; // blkid TYPE: "exfat", "vfat", "ext4"; "" when none found
    QString uuid; // UUID of the file system
    QString eticheta; // LABEL
    QString uuidPartitie; // PART_ENTRY_UUID
};

class DiscBloc
{
public:
    DiscBloc() = delete;

    enum class Fel { intern, extern_, ignorat };

    // Kernel name ("sdb1") of the block device with this number, "" when none.
    static QString numeDinDev(quint64 dev);
    // Kernel name of the device a mount lives on: its device number for kernel
    // and fuseblk mounts, else the block node named as its source (plain FUSE
    // mounts have an anonymous number). "" for mounts without a device.
    static QString numePentruMontare(const IntrareMontare &m);
    // The mount may sit on a block device (without asking which): kernel and
    // fuseblk mounts carry its number, plain FUSE mounts name its node.
    static bool poateFiDisc(const IntrareMontare &m);
    // makedev of a kernel block name, 0 when unknown.
    static quint64 devPentru(const QString &nume);

    // Whole disk holding a partition ("sdb1" -> "sdb", "mmcblk0p1" -> "mmcblk0"),
    // from sysfs: a partition has a "partition" file and sits in its disk's
    // folder. A whole disk gives itself; an unknown name gives "".
    static QString discIntreg(const QString &nume);
    // The medium is in: /dev/<disc> exists and its size is not 0 (a card reader
    // keeps its node with no card in it).
    static bool mediuPrezent(const QString &disc);
    // Bytes, from sysfs; 0 when unknown.
    static qint64 marime(const QString &nume);

    // External (removable, or on a USB or MMC bus), internal, or a loop device
    // that belongs to nobody here: only loop devices backed by a file in
    // $DRAVONA_TEST_LOOP_DIR count as external, all others are ignored.
    static Fel fel(const QString &disc);
    // Vendor, model and bus of the whole disk, lower-cased, joined by spaces.
    // Never the device node ("/dev/sdb1" holds "sd").
    static QString media(const QString &disc);

    // libblkid probe of /dev/<nume>; the udev database when the node cannot be
    // read (an ordinary user may not open disks). nullopt when neither answers.
    static std::optional<IdentitateBloc> identitate(const QString &nume);

    // Every whole disk with its partitions, as sysfs lists them.
    struct CuPartitii
    {
        QString disc;
        QStringList partitii;
    };
    static QList<CuPartitii> discuri();
    // Partitions and whole disks without partitions.
    static QStringList toate();
};
