// Backup engine: one run, from the queue and the configuration to the log lines.
#include "services/backup/backup.h"

#include "platform/buffer_aliniat.h"
#include "platform/lucru_fundal.h"

#include "platform/tabel_montari.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/jurnal.h"
#include "services/date/stare.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr qint64 bucata = 8388608;

QString nr(qint64 v)
{
    return QString::number(v);
}

bool exista(const QByteArray &cale)
{
    struct stat st;
    return ::stat(cale.constData(), &st) == 0;
}

QByteArray dosarulPartial(const QByteArray &cale)
{
    const qsizetype i = cale.lastIndexOf('/');
    return i <= 0 ? QByteArrayLiteral("/") : cale.left(i);
}

bool scrieTot(int fd, const char *p, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// File systems whose syncfs writes out every dirty page and inode of the
// drive, ends with a flush of the drive's cache and reports the write-back
// errors met since its descriptor was opened: there one syncfs confirms a
// whole batch. FAT and exFAT flush no cache on syncfs, FUSE and network file
// systems do not pass it on: there every file is flushed on its own.
bool syncfsConfirma(const QByteArray &B)
{
    struct statfs sf;
    if (::statfs(B.constData(), &sf) != 0)
        return false;
    switch (sf.f_type) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    }
    return false;
}

// The flush of a batch, on a thread of its own so the next batch is copied
// meanwhile (a new thread keeps the worker's nice and I/O priority): one
// syncfs of the drive when no file is given, whose answer holds for the whole
// batch, else an fdatasync of each file, one answer each.
std::future<std::vector<int>> porniFlush(int disc, std::vector<int> fisiere)
{
    const auto flush = [disc, fisiere = std::move(fisiere)] {
        std::vector<int> r;
        if (fisiere.empty())
            r.push_back(disc < 0 ? EIO : ::syncfs(disc) == 0 ? 0 : errno);
        for (const int fd : fisiere)
            r.push_back(::fdatasync(fd) == 0 ? 0 : errno);
        return r;
    };
    try {
        return std::async(std::launch::async, flush);
    } catch (const std::system_error &) {
        // No thread to be had: the flush then runs here.
        std::promise<std::vector<int>> gata;
        gata.set_value(flush());
        return gata.get_future();
    }
}

qint64 acumMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

QString Backup::Eroare::text() const
{
    switch (fel) {
    case Dravona:
        switch (cod) {
        case 1:
            return QStringLiteral("verificarea nu a trecut");
        case 2:
            return QStringLiteral("discul de backup nu mai e la adresa lui");
        case 3:
            return QStringLiteral("sursa nu se poate citi");
        case 4:
            return QStringLiteral("nu pot scrie pe discul de backup");
        }
        break;
    case Posix:
        return QString::fromLocal8Bit(std::strerror(cod));
    case Oprit:
        return QStringLiteral("oprit la cerere");
    }
    return QString();
}

void Backup::jurnal(const QString &mesaj)
{
    Jurnal::scrieDacaExista(QStringLiteral("BACKUP: ") + mesaj);
}

bool Backup::importInCurs() const
{
    if (!stareDeLucru(citesteStare(STARE()).value(QStringLiteral("state"))))
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(STARE()).constData(), &st) != 0)
        return true;
    // A working state nobody has rewritten for fifteen minutes belongs to an
    // engine that died.
    struct timespec acum;
    ::clock_gettime(CLOCK_REALTIME, &acum);
    const double varsta
        = double(acum.tv_sec - st.st_mtim.tv_sec) + double(acum.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
    return !(varsta > 900.0);
}

bool Backup::importInCursRar()
{
    const qint64 acum = acumMs();
    if (acum < m_faraImportPanaLa)
        return false;
    if (importInCurs()) {
        m_faraImportPanaLa = 0;
        return true;
    }
    m_faraImportPanaLa = acum + 1000;
    return false;
}

bool Backup::cerutOprire()
{
    std::lock_guard l(m_lacat);
    return m_oprire || LucruFundal::seIncheie();
}

bool Backup::asteaptaOprire(double secunde)
{
    std::unique_lock l(m_lacat);
    return m_trezire.wait_for(l, std::chrono::duration<double>(secunde),
        [this] { return m_oprire || LucruFundal::seIncheie(); });
}

void Backup::inchideRularea()
{
    std::lock_guard l(m_lacat);
    m_oprire = false;
    m_folosite.clear();
}

std::optional<Backup::Eroare> Backup::copiaza(const QByteArray &sursa, const QByteArray &tinta,
    const QByteArray &partial, const QByteArray &B, Descriptor &scris)
{
    const QByteArray dir = dosarulPartial(tinta);
    if (!peDisc(dir, B))
        return Eroare{ Eroare::Dravona, 2 };
    if (!creeazaDosare(dir))
        return Eroare{ Eroare::Posix, errno ? errno : EIO };
    ::unlink(partial.constData());

    Descriptor src(::open(sursa.constData(), O_RDONLY | O_CLOEXEC));
    if (!src)
        return Eroare{ Eroare::Dravona, 3 };
    if (laEtapa)
        laEtapa(Etapa::Creare, partial);
    // Exclusive and not through a symlink: whatever sits at the partial name
    // now was not there a moment ago, and nothing outside gets written.
    Descriptor dst(
        ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!dst)
        return Eroare{ Eroare::Dravona, 4 };

    ::posix_fadvise(src.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // One chunk buffer for the worker's life: a fresh 8 MiB per file would be
    // mapped, faulted in and unmapped again for every small file. Aligned:
    // the kernel copies into and out of it faster than into heap memory.
    static thread_local std::unique_ptr<BufferAliniat> tampon;
    if (!tampon || !tampon->valid())
        tampon = std::make_unique<BufferAliniat>(bucata); // asked again after a failed mapping
    if (!tampon->valid())
        return Eroare{ Eroare::Posix, ENOMEM };
    off_t scrisPanaAcum = 0;
    for (;;) {
        if (cerutOprire())
            return Eroare{ Eroare::Oprit, 0 };
        ssize_t n;
        do
            n = ::read(src.fd(), tampon->date(), bucata);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return Eroare{ Eroare::Posix, errno };
        if (n == 0)
            break;
        if (!scrieTot(dst.fd(), reinterpret_cast<const char *>(tampon->date()), n))
            return Eroare{ Eroare::Posix, errno };
        // Write-back starts now, while the next chunk (or file) is read, so
        // the flush that makes the copy durable has little left to wait for.
        // The chunk before must be on its way out by then: at most two chunks
        // are ever in flight, which keeps a stop (and the unlink of a large
        // partial file) quick, and the pages already written are let go.
        constexpr off_t inZbor = 2 * bucata;
        ::sync_file_range(dst.fd(), scrisPanaAcum, n, SYNC_FILE_RANGE_WRITE);
        if (scrisPanaAcum >= inZbor - bucata) {
            const off_t vechi = scrisPanaAcum - (inZbor - bucata);
            ::sync_file_range(dst.fd(), vechi, bucata,
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            ::posix_fadvise(dst.fd(), vechi, bucata, POSIX_FADV_DONTNEED);
        }
        scrisPanaAcum += n;
    }

    // No creation date: Linux cannot set one. The permissions are the
    // import's own: the owner reads and writes, others at most read, and
    // nothing runs. A FAT or exFAT source reports the mount's mode (often
    // 0777), which would let any local user rewrite the second copy; a
    // setuid copy made by whoever runs the mirror is nothing to hand on.
    // FUSE file systems may refuse both (ENOSYS); the copy stands without them.
    struct stat st;
    if (::fstat(src.fd(), &st) == 0) {
        const struct timespec t[2] = { { 0, UTIME_OMIT }, st.st_mtim };
        ::futimens(dst.fd(), t);
        ::fchmod(dst.fd(), (st.st_mode & 0644) | 0600);
    }
    scris = std::move(dst);
    return std::nullopt;
}

std::optional<Backup::Eroare> Backup::finalizeaza(Descriptor &scris, int flush,
    const QByteArray &sursa, const QByteArray &tinta, const QByteArray &partial, qint64 listat,
    bool verifica)
{
    // The copy counts only once its data is on the disk: the flush reports
    // every write-back error of its batch, or of this file where each is
    // flushed on its own.
    if (flush) {
        scris.inchide();
        return Eroare{ Eroare::Posix, flush };
    }
    // The comparison must read the drive, not the pages we just wrote; they
    // are clean now, so they can be let go.
    if (verifica && scris)
        ::posix_fadvise(scris.fd(), 0, 0, POSIX_FADV_DONTNEED);
    // A file system that reports a write error only at close has not got the file.
    if (const int e = scris.inchide())
        return Eroare{ Eroare::Posix, e };
    const std::optional<qint64> m = marime(partial);
    if (!m || *m != listat) {
        ::unlink(partial.constData());
        return Eroare{ Eroare::Dravona, 1 };
    }
    if (verifica) {
        if (laEtapa)
            laEtapa(Etapa::Verificare, partial);
        if (!identice(sursa, partial)) {
            ::unlink(partial.constData());
            return Eroare{ Eroare::Dravona, 1 };
        }
    }
    if (laEtapa)
        laEtapa(Etapa::Redenumire, tinta);
    if (const int e
        = redenumesteFaraInlocuire(AT_FDCWD, partial.constData(), AT_FDCWD, tinta.constData()))
        return Eroare{ Eroare::Posix, e };
    return std::nullopt;
}

void Backup::proceseaza()
{
    const QList<IntrareCoada> coada = intrari();
    if (Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) != QLatin1String("da")
        || coada.isEmpty()) {
        publica(Stare{});
        return;
    }
    const QString textB = Conf::get(QStringLiteral("BACKUP_DRIVE"), QString());
    const QByteArray B = QFile::encodeName(textB);
    const bool verifica
        = Conf::get(QStringLiteral("VERIFICARE"), QStringLiteral("nu")) == QLatin1String("da");

    // Planning: which files of which queued folders are not on the drive yet.
    const bool montatLaPlan = !B.isEmpty() && montat(B);
    // The drive the run plans for; another one mounted at the same path
    // later (unplugged, another with the same label plugged in) ends it.
    const std::optional<Identitate> idB = montatLaPlan ? identitate(B) : std::nullopt;
    const auto acelasiDisc = [&] { return idB && identitate(B) == idB; };
    QList<Lucrare> lucrari;
    for (const IntrareCoada &e : coada) {
        if (!textB.isEmpty() && e.drive == textB) {
            scoate(e.drive, e.folder);
            continue;
        }
        Lucrare l{ e.drive, e.folder, QFile::encodeName(e.drive + u'/' + e.folder), {}, {} };
        // Only an import that lies on a mounted drive is mirrored; one whose
        // drive is away (or that a link leads off it) waits in the queue.
        const QByteArray drive = QFile::encodeName(e.drive);
        if (!exista(l.src) || !montat(drive) || !peDisc(l.src, drive))
            continue;
        // The backup drive under another spelling of its path: the import went
        // straight onto it, as above.
        if (idB && identitate(drive) == idB) {
            scoate(e.drive, e.folder);
            continue;
        }
        l.dst = B + '/' + QFile::encodeName(QDir::cleanPath(e.folder).section(u'/', -1));
        l.fis = fisiere(l.src);
        // A backup folder that is a link off the drive proves nothing present:
        // the job keeps its files and fails on them below.
        if (montatLaPlan && peDisc(l.dst, B)) {
            l.fis.removeIf([&](const Fisier &f) {
                return !destinatie(l.dst, f.rel, f.marime, l.src + '/' + f.rel, verifica);
            });
        }
        lucrari.append(l);
    }
    qint64 P = 0;
    qint64 Q = 0;
    for (const Lucrare &l : lucrari) {
        P += l.fis.size();
        for (const Fisier &f : l.fis)
            Q += f.marime;
    }

    if (B.isEmpty() || !montat(B)) {
        Stare s;
        s.asteaptaDisc = P > 0;
        s.fisiereRamase = P;
        s.octetiRamasi = Q;
        s.fisiereTotal = P;
        publica(s);
        if (P > 0) {
            jurnal(QStringLiteral("în așteptare: discul de backup ")
                + (B.isEmpty() ? QStringLiteral("nu e ales") : QStringLiteral("nu e conectat"))
                + QStringLiteral(" (") + nr(P) + QStringLiteral(" fișiere)"));
        }
        return;
    }
    if (P == 0) {
        // Everything is there, but an earlier run may have written some of it
        // and never got to flush it before a crash: an entry leaves the queue
        // only once the drive says its contents are on the disk.
        const Descriptor disc(::open(B.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // Found on a drive that has gone since: the next run looks again.
        const int e = lucrari.isEmpty() ? 0 : !acelasiDisc() ? ENODEV : faDurabil(disc, {});
        if (e) {
            for (const Lucrare &l : lucrari) {
                jurnal(QStringLiteral("ESUAT ") + l.folder + QStringLiteral(": ")
                    + Eroare{ Eroare::Posix, e }.text());
            }
        } else {
            for (const Lucrare &l : lucrari)
                scoate(l.drive, l.folder);
        }
        publica(Stare{});
        return;
    }

    jurnal(QStringLiteral("pornit: ") + nr(P) + QStringLiteral(" fișiere -> ") + textB);
    {
        std::lock_guard l(m_lacat);
        m_oprire = false;
        m_folosite = { TabelMontari::curata(textB) };
        for (const Lucrare &j : lucrari)
            m_folosite.insert(TabelMontari::curata(j.drive));
    }
    Stare s;
    s.lucreaza = true;
    s.fisiereRamase = P;
    s.octetiRamasi = Q;
    s.fisiereTotal = P;
    publica(s);

    // Copies reach the drive in batches. Up to a batch's limit of files or
    // bytes is written under partial names, then one syncfs puts all of it on
    // the disk with one journal commit and a few flushes of the drive's cache,
    // where a flush per file costs one each (tens of ms on a USB drive); only
    // then is each copy checked, named and published. A batch is flushed on a
    // thread while the next one is copied. The first batches are small, so
    // early copies are soon safe and shown. A stop or a pulled drive drops
    // both batches: those files are copied again on the next run.
    struct Copie
    {
        qsizetype fisier;
        QByteArray tinta;
        QByteArray partial;
        Descriptor scris; // open until the flush only where each file has its own
        bool gata = false; // checked (and named, or failed)
    };
    struct Lot
    {
        std::vector<Copie> copii;
        qint64 octeti = 0;
        std::chrono::steady_clock::time_point inceput; // its first copy began
        Descriptor disc; // opened on the drive before the batch's first write
        std::future<std::vector<int>> flush;
    };
    Lot lot; // being copied
    Lot zbor; // being flushed
    const bool unSyncfs = syncfsConfirma(B);
    // Where every file is flushed on its own, its descriptor stays open till
    // then (and for a batch of one large file, flushed by itself).
    const std::size_t maxFisiere = unSyncfs ? 256 : 64;
    constexpr qint64 maxOcteti = 256 * 1048576;
    // Past that size a batch still takes files while it is young. Each flush
    // stalls a drive with a large cache of its own for as long as it takes to
    // empty it (a virtual disk here: four 1 GiB files flushed one by one took
    // a third longer than with one flush), so on a fast drive several large
    // files share one flush; on a slow one 256 MiB alone takes longer than
    // that, and each large file is flushed as soon as it is written. A stop
    // drops what the batch holds: at most those few seconds of copying.
    constexpr qint64 maxOctetiTanar = 4LL * 1024 * 1048576;
    constexpr auto tanar = std::chrono::seconds(2);
    // Whether the batch, were it to hold `octeti`, is to be flushed now.
    const auto lotPlin = [&](qint64 octeti) {
        return octeti >= maxOctetiTanar
            || (octeti >= maxOcteti && std::chrono::steady_clock::now() - lot.inceput >= tanar);
    };
    std::size_t limita = 8;
    m_faraImportPanaLa = 0;

    const auto renunta = [&] {
        for (Lot *t : { &zbor, &lot }) {
            // The descriptors are closed only once the flush let go of them.
            if (t->flush.valid())
                t->flush.wait();
            for (Copie &c : t->copii) {
                c.scris.inchide();
                if (!c.gata && peDisc(c.partial, B))
                    ::unlink(c.partial.constData());
            }
            *t = Lot{};
        }
    };
    // Early ends keep the counters, drop lucreaza and raise one flag.
    const auto sfarsit = [&](bool plin, const QString &mesaj) {
        renunta();
        Stare f = s;
        f.lucreaza = false;
        f.asteaptaDisc = !plin;
        f.discPlin = plin;
        publica(f);
        if (!plin) {
            jurnal(mesaj);
        } else if (!m_plinAnuntat) {
            jurnal(mesaj);
            m_plinAnuntat = true;
        }
        inchideRularea();
    };
    const auto raman = [&] {
        return QStringLiteral("; rămân ") + nr(s.fisiereRamase) + QStringLiteral(" fișiere, ");
    };
    const QString laReconectare = QStringLiteral("se reia la reconectare");
    const QString candFaciLoc = QStringLiteral("se reia singur când faci loc");
    const auto procesat = [&](const Fisier &f) {
        --s.fisiereRamase;
        s.octetiRamasi -= f.marime;
        ++s.fisiereFacute;
        publica(s);
    };

    for (const Lucrare &l : lucrari) {
        if (!montat(B) || !acelasiDisc()) {
            sfarsit(false,
                QStringLiteral("discul de backup nu mai e conectat") + raman() + laReconectare);
            return;
        }
        if (!peDisc(l.dst, B)) {
            // The drive is there; the folder on it is a link that leads off it.
            jurnal(QStringLiteral("ESUAT ") + l.folder + QStringLiteral(": ")
                + QFile::decodeName(l.dst)
                + QStringLiteral(" duce în afara discului de backup (legătură simbolică)"));
            for (const Fisier &f : l.fis) {
                ++s.esuate;
                procesat(f);
            }
            continue;
        }
        // Opened before the job writes anything: the closing syncfs then also
        // reports a write-back error that happened in between.
        const Descriptor disc(::open(B.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        creeazaDosare(l.dst);
        curataPartiale(l.dst);
        qint64 esecuri = 0;
        qint64 copiate = 0;
        QSet<QByteArray> dosare;

        // After a failed copy: true when the run ended. One flush that failed
        // fails its whole batch; the pause that lets a pulled drive show as
        // gone is then taken once.
        const auto esec
            = [&](const Fisier &f, const QByteArray &partial, const Eroare &e, bool pauza) {
                  if (peDisc(partial, B))
                      ::unlink(partial.constData());
                  if (pauza)
                      std::this_thread::sleep_for(std::chrono::duration<double>(ritm.dupaEsec));
                  const bool acolo = montat(B);
                  if (acolo && esteDiscPlin(e)) {
                      sfarsit(true,
                          QStringLiteral("disc de backup plin în timpul ")
                              + QFile::decodeName(f.rel) + raman() + candFaciLoc);
                      asteaptaLoc(textB, f.marime);
                      return true;
                  }
                  if (!acolo) {
                      sfarsit(false,
                          QStringLiteral("discul de backup a fost scos în timpul copierii")
                              + raman() + laReconectare);
                      return true;
                  }
                  ++s.esuate;
                  ++esecuri;
                  jurnal(QStringLiteral("ESUAT ") + QFile::decodeName(f.rel) + QStringLiteral(": ")
                      + e.text());
                  return false;
              };
        // Waits for the batch being flushed, then checks, names and publishes
        // its files one by one: true when the run ended.
        const auto confirmaZbor = [&] {
            if (!zbor.flush.valid())
                return false;
            const std::vector<int> r = zbor.flush.get();
            bool pauzat = false;
            for (std::size_t k = 0; k < zbor.copii.size(); ++k) {
                // A batch's checks may read the drive for a while: a release
                // stops them between two files, dropping the rest.
                if (cerutOprire()) {
                    sfarsit(false,
                        QStringLiteral("oprit la cerere (demontare)") + raman() + laReconectare);
                    return true;
                }
                Copie &c = zbor.copii[k];
                const Fisier &f = l.fis[c.fisier];
                const int flush = r.size() == 1 ? r.front() : r[k];
                const QByteArray partial = c.partial;
                const std::optional<Eroare> e = finalizeaza(
                    c.scris, flush, l.src + '/' + f.rel, c.tinta, partial, f.marime, verifica);
                c.gata = true;
                if (e && esec(f, partial, *e, !(flush && pauzat)))
                    return true;
                if (flush)
                    pauzat = true;
                if (!e) {
                    dosare.insert(dosarulPartial(c.tinta));
                    ++copiate;
                }
                procesat(f);
            }
            zbor = Lot{};
            return false;
        };
        // Hands the batch being copied to a flush of its own, once the one
        // before it is confirmed: true when the run ended.
        const auto lanseaza = [&] {
            if (confirmaZbor())
                return true;
            if (lot.copii.empty())
                return false;
            std::vector<int> fisiere;
            for (const Copie &c : lot.copii) {
                if (c.scris)
                    fisiere.push_back(c.scris.fd());
            }
            lot.flush = porniFlush(lot.disc.fd(), std::move(fisiere));
            zbor = std::move(lot);
            lot = Lot{};
            limita = std::min(limita * 2, maxFisiere);
            return false;
        };
        const auto confirmaTot = [&] { return lanseaza() || confirmaZbor(); };
        const auto inLucru = [&](const QByteArray &tinta) {
            for (const Lot *t : { &zbor, &lot }) {
                for (const Copie &c : t->copii) {
                    if (c.tinta == tinta)
                        return true;
                }
            }
            return false;
        };

        for (qsizetype i = 0; i < l.fis.size(); ++i) {
            const Fisier &f = l.fis[i];
            while (importInCursRar()) {
                if (asteaptaOprire(ritm.importPornit))
                    break;
            }
            if (cerutOprire()) {
                sfarsit(
                    false, QStringLiteral("oprit la cerere (demontare)") + raman() + laReconectare);
                return;
            }
            if (!montat(B) || !acelasiDisc()) {
                sfarsit(false,
                    QStringLiteral("discul de backup a fost scos") + raman() + laReconectare);
                return;
            }
            if (laEtapa)
                laEtapa(Etapa::Spatiu, B);
            // Free space that cannot be read means the drive went away, not
            // that it is full (which would wait for space that never comes).
            struct statvfs sv;
            if (::statvfs(B.constData(), &sv) != 0) {
                sfarsit(false,
                    QStringLiteral("discul de backup a fost scos") + raman() + laReconectare);
                return;
            }
            if (qint64(sv.f_bavail) * qint64(sv.f_frsize) < f.marime + rezerva) {
                // What is already copied stays: it fitted.
                if (confirmaTot())
                    return;
                sfarsit(true, QStringLiteral("disc de backup plin") + raman() + candFaciLoc);
                asteaptaLoc(textB, f.marime);
                return;
            }
            m_plinAnuntat = false;

            const QByteArray sursa = l.src + '/' + f.rel;
            std::optional<QByteArray> tinta = destinatie(l.dst, f.rel, f.marime, sursa, verifica);
            // A name still waiting in a batch counts as taken, with its size,
            // as it will once renamed.
            if (tinta && inLucru(*tinta)) {
                if (confirmaTot())
                    return;
                tinta = destinatie(l.dst, f.rel, f.marime, sursa, verifica);
            }
            if (!tinta) {
                procesat(f);
                continue;
            }
            // A large file starts with both batches confirmed, so what was
            // copied before it is safe however its own copy ends, unless it
            // joins a young batch that is already large.
            const bool seAlatura = lot.octeti >= maxOcteti && !lotPlin(lot.octeti + f.marime);
            if (lot.octeti + f.marime > maxOcteti && !seAlatura && confirmaTot())
                return;
            const QByteArray partial = numePartial(*tinta);
            if (lot.copii.empty())
                lot.inceput = std::chrono::steady_clock::now();
            if (unSyncfs && lot.copii.empty())
                lot.disc = Descriptor(::open(B.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            Descriptor scris;
            std::optional<Eroare> e = copiaza(sursa, *tinta, partial, B, scris);
            // Where the batch's syncfs confirms it, the file is closed at once: a
            // file system that reports a write error only at close has not got it.
            // A file that fills a batch alone is flushed by itself, as fast as
            // a syncfs and with no other file's write-back to wait for.
            const bool singur = lot.copii.empty() && lotPlin(f.marime);
            if (!e && unSyncfs && !singur) {
                if (const int z = scris.inchide())
                    e = Eroare{ Eroare::Posix, z };
            }
            if (e && e->fel == Eroare::Oprit) {
                ::unlink(partial.constData());
                sfarsit(false,
                    QStringLiteral("oprit la cerere în timpul ") + QFile::decodeName(f.rel)
                        + raman() + laReconectare);
                return;
            }
            if (e) {
                // The files copied before this one are finished first.
                if (peDisc(partial, B))
                    ::unlink(partial.constData());
                if (confirmaTot() || esec(f, partial, *e, true))
                    return;
                procesat(f);
                continue;
            }
            lot.copii.push_back({ i, *tinta, partial, std::move(scris) });
            lot.octeti += f.marime;
            if ((lot.copii.size() >= limita || lotPlin(lot.octeti)) && lanseaza())
                return;
        }
        if (confirmaTot())
            return;
        if (esecuri > 0)
            continue;
        // The job's copies went to the drive the run began on, or the folder
        // stays queued.
        if (!montat(B) || !acelasiDisc()) {
            sfarsit(
                false, QStringLiteral("discul de backup a fost scos") + raman() + laReconectare);
            return;
        }
        if (const int e = faDurabil(disc, dosare)) {
            // The copies are flushed but their names may not be: they count
            // as failed, and the folder stays queued.
            s.esuate += copiate;
            jurnal(QStringLiteral("ESUAT ") + l.folder + QStringLiteral(": ")
                + Eroare{ Eroare::Posix, e }.text());
            continue;
        }
        scoate(l.drive, l.folder);
        jurnal(QStringLiteral("gata: ") + l.folder);
    }

    if (!montat(B) || !acelasiDisc()) {
        sfarsit(false, QStringLiteral("discul de backup a fost scos") + raman() + laReconectare);
        return;
    }
    Stare f = s;
    f.lucreaza = false;
    publica(f);
    jurnal(s.esuate == 0 ? QStringLiteral("terminat, toate fișierele sunt pe backup")
                         : QStringLiteral("terminat, ") + nr(s.esuate)
                + QStringLiteral(" fișiere AU ESUAT (rămân în coadă)"));
    inchideRularea();
}
