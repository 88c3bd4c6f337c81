/*
 * Answers questions about block devices from sysfs, and probes the device node, or else asks udev,
 * for the identity of the file system on it. numeDinDev and devPentru convert between device
 * numbers and kernel names; the mount helpers build on the first. Names passed in by callers are
 * checked with numeValid before they become part of a path, and an unknown device gives an empty
 * string, 0, false, ignorat or nullopt instead of an error. discuri pairs disks with their
 * partitions, and toate flattens that list. Nothing is cached between calls.
 */
#include "platform/disc_bloc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <blkid/blkid.h>
#include <dirent.h>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// sysfs attributes are tiny; plain read(2) costs a fraction of QFile, and the
// drive list reads dozens of them on every refresh.
QString citesteSys(const QString &cale)
{
    const int fd = ::open(QFile::encodeName(cale).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // A single read takes up to 4096 bytes. A missing or empty attribute ends up as "", which
    // toLongLong in the callers turns into 0.
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0)
        return {};
    return QString::fromLocal8Bit(buf, n).trimmed();
}

QString clasa(const QString &nume)
{
    return QStringLiteral("/sys/class/block/") + nume;
}

// A kernel name is a single path component.
bool numeValid(const QString &nume)
{
    return !nume.isEmpty() && !nume.contains(QLatin1Char('/')) && nume != QLatin1String(".")
        && nume != QLatin1String("..");
}

} // namespace

QString DiscBloc::numeDinDev(quint64 dev)
{
    if (dev == 0)
        return {};
    // For device 8:17 the link /sys/dev/block/8:17 ends in the kernel name, such as sdb1, and only
    // that last component is kept.
    const QString cale = QStringLiteral("/sys/dev/block/%1:%2").arg(major(dev)).arg(minor(dev));
    const QString tinta = QFileInfo(cale).symLinkTarget();
    if (tinta.isEmpty())
        return {};
    return QFileInfo(tinta).fileName();
}

QString DiscBloc::numePentruMontare(const IntrareMontare &m)
{
    // Major 0 marks an anonymous number with no block device behind it. Such mounts, and numbers
    // sysfs does not know, go on to the source path.
    if (major(m.dev) != 0) {
        const QString n = numeDinDev(m.dev);
        if (!n.isEmpty())
            return n;
    }
    // Only a local node: "//host/share" and "host:/x" are not paths here.
    if (!m.sursa.startsWith(QLatin1Char('/')) || m.sursa.startsWith(QLatin1String("//")))
        return {};
    struct stat st
    {
    };
    // stat follows symlinks, so a source under /dev/mapper gives the number of the node it points
    // to, and numeDinDev turns that into the kernel name.
    if (::stat(QFile::encodeName(m.sursa).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return {};
    return numeDinDev(st.st_rdev);
}

bool DiscBloc::poateFiDisc(const IntrareMontare &m)
{
    // Judges by the number and the source text alone, without a stat, so it can say true where
    // numePentruMontare then finds no device.
    if (major(m.dev) != 0)
        return true;
    return m.sursa.startsWith(QLatin1Char('/')) && !m.sursa.startsWith(QLatin1String("//"));
}

quint64 DiscBloc::devPentru(const QString &nume)
{
    if (!numeValid(nume))
        return 0;
    const QString mm = citesteSys(clasa(nume) + QStringLiteral("/dev"));
    // "8:17" splits at index 1 into 8 and 17. An index of 0 or -1 means that the major or the
    // colon is missing.
    const int dp = mm.indexOf(QLatin1Char(':'));
    if (dp <= 0)
        return 0;
    bool ok1 = false;
    bool ok2 = false;
    const uint ma = mm.left(dp).toUInt(&ok1);
    const uint mi = mm.mid(dp + 1).toUInt(&ok2);
    return ok1 && ok2 ? makedev(ma, mi) : 0;
}

QString DiscBloc::discIntreg(const QString &nume)
{
    if (!numeValid(nume) || !QFileInfo::exists(clasa(nume)))
        return {};
    if (!QFileInfo::exists(clasa(nume) + QStringLiteral("/partition")))
        return nume;
    // /sys/class/block/sdb1 -> /sys/devices/.../block/sdb/sdb1
    const QString real = QFileInfo(clasa(nume)).canonicalFilePath();
    if (real.isEmpty())
        return {};
    // path() drops the partition's own folder, which leaves .../block/sdb, and the last component
    // of that is the disk.
    return QFileInfo(QFileInfo(real).path()).fileName();
}

bool DiscBloc::mediuPrezent(const QString &disc)
{
    if (!numeValid(disc) || !QFileInfo::exists(QStringLiteral("/dev/") + disc))
        return false;
    return citesteSys(QStringLiteral("/sys/block/") + disc + QStringLiteral("/size")).toLongLong()
        > 0;
}

// A sysfs size of 2048 gives 2048 * 512 = 1048576 bytes.
qint64 DiscBloc::marime(const QString &nume)
{
    if (!numeValid(nume))
        return 0;
    // sysfs counts 512-byte sectors whatever the device's own sector size.
    return citesteSys(clasa(nume) + QStringLiteral("/size")).toLongLong() * 512;
}

DiscBloc::Fel DiscBloc::fel(const QString &disc)
{
    if (!numeValid(disc))
        return Fel::ignorat;
    const QString sys = QStringLiteral("/sys/block/") + disc;
    if (disc.startsWith(QLatin1String("loop"))) {
        const QString fisier = citesteSys(sys + QStringLiteral("/loop/backing_file"));
        const QByteArray dir = qgetenv("DRAVONA_TEST_LOOP_DIR");
        if (fisier.isEmpty() || dir.isEmpty())
            return Fel::ignorat;
        // The kernel records the path losetup was given, which may or may not
        // go through a symlink to the folder.
        const QString d = QDir::cleanPath(QString::fromLocal8Bit(dir));
        const QString real = QFileInfo(d).canonicalFilePath();
        // The added slash keeps a folder /tmp/a from matching /tmp/ab/x. When the folder does not
        // resolve, real is empty, and without the check its prefix would be a bare "/", which
        // matches every absolute path.
        const bool alTestului = fisier.startsWith(d + QLatin1Char('/'))
            || (!real.isEmpty() && fisier.startsWith(real + QLatin1Char('/')));
        return alTestului ? Fel::extern_ : Fel::ignorat;
    }
    if (!QFileInfo::exists(sys))
        return Fel::ignorat;
    if (citesteSys(sys + QStringLiteral("/removable")) == QLatin1String("1"))
        return Fel::extern_;
    // USB hard disks commonly report removable as 0, so the resolved path, which names the buses
    // above the disk, decides next.
    const QString real = QFileInfo(sys).canonicalFilePath();
    if (real.contains(QLatin1String("/usb")) || real.contains(QLatin1String("/mmc")))
        return Fel::extern_;
    return Fel::intern;
}

QString DiscBloc::media(const QString &disc)
{
    if (!numeValid(disc))
        return {};
    const QString dev = QStringLiteral("/sys/block/") + disc + QStringLiteral("/device/");
    QString vendor = citesteSys(dev + QStringLiteral("vendor"));
    QString model = citesteSys(dev + QStringLiteral("model"));
    // MMC cards have a type ("SD", "MMC") and a product name instead.
    if (vendor.isEmpty())
        vendor = citesteSys(dev + QStringLiteral("type"));
    if (model.isEmpty())
        model = citesteSys(dev + QStringLiteral("name"));
    const QString real = QFileInfo(QStringLiteral("/sys/block/") + disc).canonicalFilePath();
    QString bus;
    if (real.contains(QLatin1String("/usb")))
        bus = QStringLiteral("usb");
    else if (real.contains(QLatin1String("/mmc")))
        bus = QStringLiteral("mmc");
    else if (real.contains(QLatin1String("/nvme")))
        bus = QStringLiteral("nvme");
    else if (real.contains(QLatin1String("/ata")))
        bus = QStringLiteral("ata");
    else if (real.contains(QLatin1String("/virtio")))
        bus = QStringLiteral("virtio");
    // A part that was not found still leaves its space: no vendor, model "X1" and bus nvme give "
    // x1 nvme".
    return (vendor.simplified() + QLatin1Char(' ') + model.simplified() + QLatin1Char(' ') + bus)
        .toLower();
}

namespace {

struct StergeProba
{
    void operator()(blkid_struct_probe *p) const { blkid_free_probe(p); }
};

std::optional<IdentitateBloc> dinBlkid(const QString &nume)
{
    const QByteArray nod = QFile::encodeName(QStringLiteral("/dev/") + nume);
    std::unique_ptr<blkid_struct_probe, StergeProba> pr(
        blkid_new_probe_from_filename(nod.constData()));
    if (!pr)
        return std::nullopt;
    blkid_probe_enable_superblocks(pr.get(), 1);
    blkid_probe_set_superblocks_flags(
        pr.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Needed for PART_ENTRY_UUID alone: it comes from the entry in the partition table of the
    // parent disk, not from the superblock of this device.
    blkid_probe_enable_partitions(pr.get(), 1);
    blkid_probe_set_partitions_flags(pr.get(), BLKID_PARTS_ENTRY_DETAILS);
    // A negative result is an error or an ambiguous match, and identitate then turns to udev. A
    // result of 1 means nothing was recognised; that still counts as an answer, with empty fields.
    if (blkid_do_safeprobe(pr.get()) < 0)
        return std::nullopt;
    // The probe owns the memory behind data, so the value is copied into a QString before pr is
    // freed on return.
    auto valoare = [&](const char *cheie) {
        const char *data = nullptr;
        size_t len = 0;
        if (blkid_probe_lookup_value(pr.get(), cheie, &data, &len) != 0 || !data)
            return QString();
        return QString::fromUtf8(data).trimmed();
    };
    IdentitateBloc id;
    id.tip = valoare("TYPE").toLower();
    id.uuid = valoare("UUID");
    id.eticheta = valoare("LABEL");
    id.uuidPartitie = valoare("PART_ENTRY_UUID");
    return id;
}

struct StergeUdev
{
    void operator()(udev *u) const { udev_unref(u); }
};
struct StergeDevUdev
{
    void operator()(udev_device *d) const { udev_device_unref(d); }
};

std::optional<IdentitateBloc> dinUdev(const QString &nume)
{
    std::unique_ptr<udev, StergeUdev> u(udev_new());
    if (!u)
        return std::nullopt;
    // Declared after u, so the device is released before the udev context it came from.
    std::unique_ptr<udev_device, StergeDevUdev> d(udev_device_new_from_subsystem_sysname(
        u.get(), "block", QFile::encodeName(nume).constData()));
    if (!d)
        return std::nullopt;
    auto valoare = [&](const char *cheie) {
        const char *v = udev_device_get_property_value(d.get(), cheie);
        return v ? QString::fromUtf8(v) : QString();
    };
    IdentitateBloc id;
    id.tip = valoare("ID_FS_TYPE").toLower();
    if (id.tip.isEmpty())
        return std::nullopt; // no udev database entry: the kernel's uevent knows no file system
    id.uuid = valoare("ID_FS_UUID");
    id.eticheta = valoare("ID_FS_LABEL");
    id.uuidPartitie = valoare("ID_PART_ENTRY_UUID");
    return id;
}

} // namespace

// The probe goes first because it reads the device as it is now, while udev repeats what its
// database recorded. An answer with an empty tip from the probe is final and does not lead to
// udev.
std::optional<IdentitateBloc> DiscBloc::identitate(const QString &nume)
{
    if (!numeValid(nume))
        return std::nullopt;
    if (auto id = dinBlkid(nume))
        return id;
    return dinUdev(nume);
}

namespace {

// Plain readdir: QDir's filters cost more than the listing itself, and this
// runs on every drive-list refresh.
QStringList dosare(const QByteArray &cale)
{
    QStringList rez;
    DIR *d = ::opendir(cale.constData());
    if (!d)
        return rez;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        // The entries of /sys/block and /sys/class/block are symlinks, hence DT_LNK. DT_UNKNOWN is
        // let through because a file system may leave the type unset.
        if (e->d_type == DT_DIR || e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
            rez << QString::fromLocal8Bit(e->d_name);
    }
    ::closedir(d);
    // readdir promises no order. The sort goes by character, so sdb10 comes before sdb2.
    rez.sort();
    return rez;
}

bool exista(const QByteArray &cale)
{
    return ::access(cale.constData(), F_OK) == 0;
}

} // namespace

QList<DiscBloc::CuPartitii> DiscBloc::discuri()
{
    QList<CuPartitii> rez;
    // Maps a disk name to its index in rez. The first loop must finish before the second, which
    // looks up the parent of each partition here.
    QHash<QString, qsizetype> unde;
    for (const QString &d : dosare("/sys/block")) {
        unde.insert(d, rez.size());
        rez << CuPartitii{ d, {} };
    }
    // /sys/class/block lists disks and partitions together; a partition has a
    // "partition" file and its link ends in the disk's folder, then its own.
    for (const QString &p : dosare("/sys/class/block")) {
        const QByteArray cale = "/sys/class/block/" + QFile::encodeName(p);
        if (!exista(cale + "/partition"))
            continue;
        // readlink adds no terminating zero, so the array is built from the returned length.
        char buf[4096];
        const ssize_t n = ::readlink(cale.constData(), buf, sizeof buf - 1);
        if (n <= 0)
            continue;
        const QList<QByteArray> bucati = QByteArray(buf, n).split('/');
        if (bucati.size() < 2)
            continue;
        // A link ending in block/sdb/sdb1 has sdb as its second to last piece. A partition whose
        // disk was not in the first listing is left out.
        const auto it = unde.constFind(QFile::decodeName(bucati.at(bucati.size() - 2)));
        if (it != unde.constEnd())
            rez[*it].partitii << p;
    }
    return rez;
}

QStringList DiscBloc::toate()
{
    // A disk with partitions is replaced by them: sdb holding sdb1 and sdb2, next to a bare sdc,
    // gives sdb1, sdb2, sdc.
    QStringList rez;
    for (const CuPartitii &c : discuri()) {
        if (c.partitii.isEmpty())
            rez << c.disc;
        else
            rez << c.partitii;
    }
    return rez;
}
