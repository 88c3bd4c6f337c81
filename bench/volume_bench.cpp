// Warm carduriMontate and volumeExterne with one card and five other mounts
// (the panel asks every 2 s; the target is under 5 ms each), beside the bare
// mount-table read they start from, and the mount monitor's latency from a
// mount(2) returning to the signal on the main thread.
#include "platform/monitor_discuri.h"
#include "platform/monitor_montari.h"
#include "platform/spatiu_volum.h"
#include "services/volume/carduri.h"
#include "services/volume/volume_externe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/mount.h>
#include <vector>

namespace {

// Runs the DISCURI_SH script with the given arguments and returns its trimmed standard output. The
// exit status isn't looked at, so a caller has to judge success from the text. The wait ends after
// 120 s.
QString ruleaza(const QStringList &a)
{
    QProcess p;
    p.start(QStringLiteral("/bin/bash"), QStringList{ QStringLiteral(DISCURI_SH) } + a);
    p.waitForFinished(120000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

struct Cifre
{
    double median = 0, p90 = 0, max = 0;
};

// Takes its own copy because it sorts. For 300 samples the median is index 150, p90 index 270 and
// the maximum index 299. The list must not be empty, since back() needs an element.
Cifre cifre(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v[v.size() / 2], v[v.size() * 9 / 10], v.back() };
}

// Times each call on its own, in milliseconds, so the spread shows as well as the median. n must
// be at least 1 for cifre.
Cifre masoara(int n, const std::function<void()> &f)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(e.nsecsElapsed() / 1e6);
    }
    return cifre(t);
}

// baza is the median of the mount-table read: 0.6 ms against 0.15 ms prints x4.0. A base of 0
// prints x0.0 instead of dividing by it.
void tipareste(const char *ce, const Cifre &c, double baza)
{
    std::printf("%-34s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (x%.1f the table read)\n", ce,
        c.median, c.p90, c.max, baza > 0 ? c.median / baza : 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QStringLiteral("/tmp/dravona-bench.XXXXXX"));
    const QString d = dir.path();
    // Set before the first call of ruleaza, because the script inherits this process's environment
    // when it starts.
    qputenv("DRAVONA_TEST_LOOP_DIR", (d + QStringLiteral("/img")).toLocal8Bit());

    struct Facut
    {
        const char *fel, *eticheta, *marime;
    };
    const Facut facute[]
        = { { "exfat", "CARD", "256G" }, { "ext4", "Drive1", "2G" }, { "ext4", "Drive2", "2G" },
              { "ext4", "Drive3", "2G" }, { "exfat", "SSD", "64G" }, { "fat32", "Stick", "8G" } };
    for (const Facut &f : facute) {
        // On success the line holds a device, a space and the mount point: for "/dev/loop0 /tmp/a"
        // the space is at index 9, so the path starts at 10.
        const QString linie = ruleaza({ QStringLiteral("nou"), d, QLatin1String(f.fel),
            QLatin1String(f.eticheta), QLatin1String(f.marime) });
        // Output that doesn't start with /dev/ counts as failure. The entries made so far are
        // handed to curata before leaving, as at the normal end.
        if (!linie.startsWith(QLatin1String("/dev/"))) {
            std::fprintf(stderr, "could not make %s (run as root)\n", f.eticheta);
            ruleaza({ QStringLiteral("curata"), d });
            return 1;
        }
        if (qstrcmp(f.eticheta, "CARD") == 0)
            QDir().mkpath(linie.mid(linie.indexOf(QLatin1Char(' ')) + 1) + QStringLiteral("/DCIM"));
    }

    const int n = 300;
    std::printf("one card, five other mounts, %lld mount-table lines; %d runs each\n",
        qlonglong(TabelMontari::citeste().size()), n);
    // This median is the base of every ratio printed below. The reads also come before the cold
    // timings, so "cold" there means the first call of each function, not the first read of the
    // mount table.
    const Cifre tabel = masoara(n, [] { TabelMontari::citeste(); });
    QElapsedTimer rece;
    rece.start();
    const qsizetype nc = carduriMontate().size();
    const double reciCarduri = rece.nsecsElapsed() / 1e6;
    rece.restart();
    // Runs after carduriMontate, so anything the two share has already been touched once when this
    // first call is timed.
    const qsizetype nv = volumeExterne().size();
    const double reciVolume = rece.nsecsElapsed() / 1e6;
    const Cifre carduri = masoara(n, [] { carduriMontate(); });
    const Cifre volume = masoara(n, [] { volumeExterne(); });
    std::printf("cards found %lld, destination rows %lld\n", qlonglong(nc), qlonglong(nv));
    std::printf(
        "cold carduriMontate %.3f ms, cold volumeExterne %.3f ms\n", reciCarduri, reciVolume);
    tipareste("mount table read (libmount)", tabel, tabel.median);
    tipareste("carduriMontate, warm", carduri, tabel.median);
    tipareste("volumeExterne, warm", volume, tabel.median);
    // What the FUSE drivers themselves spend answering statvfs (exfat-fuse
    // counts free clusters on every call; a kernel driver keeps the count).
    const QList<Card> lc = carduriMontate();
    // Both lists are fetched once, outside the timing, so the samples below hold only the
    // SpatiuVolum reads. One sample covers a whole list, which makes it comparable with one call
    // of the function that returned it.
    const QList<Volum> lv = volumeExterne();
    const Cifre spCarduri = masoara(n, [&] {
        for (const Card &c : lc)
            SpatiuVolum::citeste(c.cale);
    });
    const Cifre spVolume = masoara(n, [&] {
        for (const Volum &v : lv) {
            // Rows that aren't mounted are left out of the space reads.
            if (v.montat)
                SpatiuVolum::citeste(v.cale);
        }
    });
    tipareste("  of which statvfs, cards", spCarduri, tabel.median);
    tipareste("  of which statvfs, volumes", spVolume, tabel.median);
    // A difference between medians of separate runs, so an estimate: 1.2 ms less 0.9 ms gives 0.3
    // ms, and noise can push a small result below zero.
    std::printf(
        "our own work: carduriMontate %.3f ms, volumeExterne %.3f ms (median less statvfs)\n",
        carduri.median - spCarduri.median, volume.median - spVolume.median);

    // Mount monitor: tmpfs mounted and unmounted by the syscall itself, so the
    // time counted is the monitor's, not a program's start-up.
    MonitorMontari monitor;
    // A monitor that won't start costs only the latency figures: the results above are already
    // printed and the cleanup below still runs.
    if (!monitor.porneste()) {
        std::fprintf(stderr, "mount monitor did not start\n");
    } else {
        // Kept as bytes because mount(2) takes them and both handlers compare against them, which
        // keeps other mounts on the machine from being counted. The folder must exist before the
        // first mount.
        const QByteArray tinta = QFile::encodeName(d + QStringLiteral("/latenta"));
        QDir().mkpath(QString::fromLocal8Bit(tinta));
        QElapsedTimer t;
        std::vector<double> montare;
        std::vector<double> demontare;
        QEventLoop bucla;
        // Both handlers read the same timer, restarted before each wait, and quit the loop once
        // their sample is stored. A wait that ends without the signal adds no sample, so the
        // counts printed as seen can be below 30.
        QObject::connect(&monitor, &MonitorMontari::montat, [&](const IntrareMontare &m) {
            if (m.tinta.toLocal8Bit() == tinta) {
                montare.push_back(t.nsecsElapsed() / 1e6);
                bucla.quit();
            }
        });
        QObject::connect(&monitor, &MonitorMontari::demontat, [&](const IntrareMontare &m) {
            if (m.tinta.toLocal8Bit() == tinta) {
                demontare.push_back(t.nsecsElapsed() / 1e6);
                bucla.quit();
            }
        });
        for (int i = 0; i < 30; ++i) {
            QTimer::singleShot(2000, &bucla, &QEventLoop::quit);
            ::mount("dravona-bench", tinta.constData(), "tmpfs", 0, "size=1m");
            t.start();
            bucla.exec();
            ::umount2(tinta.constData(), 0);
            t.start();
            bucla.exec();
        }
        // cifre needs at least one sample, so the latency line is printed only when both lists
        // have some.
        if (!montare.empty() && !demontare.empty()) {
            const Cifre m = cifre(montare);
            const Cifre u = cifre(demontare);
            std::printf("mount monitor latency: mount median %.3f ms max %.3f ms; unmount median "
                        "%.3f ms max %.3f ms (%zu/%zu seen)\n",
                m.median, m.max, u.median, u.max, montare.size(), demontare.size());
        }
    }
    // Must come before the return: the destructor of dir then deletes the tree under d, where the
    // monitor's mount point also lies.
    ruleaza({ QStringLiteral("curata"), d });
    return 0;
}
