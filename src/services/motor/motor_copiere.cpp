#include "services/motor/motor_copiere.h"

#include "platform/descriptor.h"
#include "platform/operatii_volum.h"
#include "platform/sub_radacina.h"
#include "platform/tabel_montari.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/jurnal.h"
#include "services/volume/carduri.h"
#include "services/volume/dosar_sigur.h"
#include "services/volume/info_volum.h"
#include "services/volume/marime_text.h"

#include "services/motor/motor_cereri.h"
#include "services/motor/prezenta.h"
#include "services/motor/verificare.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

void laSemnal(int)
{
    motorlucru::oprit = 1;
}

// Replies are fixed 64-byte records of space-separated words ending in a line
// feed: bash reads one with a single read(2) (read -N) instead of a byte at a
// time, and a record is never split (it is below PIPE_BUF).
constexpr size_t kRaspuns = 64;

// The main thread and the pulse both answer; a record goes out whole.
std::mutex g_iesire;

void raspunde(std::initializer_list<std::string_view> campuri)
{
    std::string r;
    for (const std::string_view c : campuri) {
        if (!r.empty())
            r.push_back(' ');
        r.append(c);
    }
    r.resize(kRaspuns - 1, ' ');
    r.push_back('\n');
    const std::lock_guard<std::mutex> l(g_iesire);
    for (;;) {
        const ssize_t n = ::write(1, r.data(), r.size());
        if (n < 0 && errno == EINTR && !motorlucru::oprit)
            continue;
        if (n != ssize_t(r.size()))
            motorlucru::oprit = 1; // nobody listens any more
        return;
    }
}

std::string nr(long long v)
{
    return std::to_string(v);
}

std::string timp(const timespec &t)
{
    char b[48];
    std::snprintf(b, sizeof b, "%lld.%09ld", static_cast<long long>(t.tv_sec), t.tv_nsec);
    return b;
}

double secunde(const timespec &t)
{
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double monoton()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return secunde(t);
}

// While a list is copied the script hears from us at least once a second:
// progress, results, or the pulse's "V". The pulse speaks only while the main
// thread moves (it marks every step); stuck in a system call of a dead drive
// for longer than the limit, it goes quiet and the script ends the import.
// The script therefore never needs a short read timeout, which could cut a
// record in two.
std::atomic<bool> g_inLista{ false };
std::atomic<double> g_pas{ 0 };

void pas()
{
    g_pas = monoton();
}

double limita()
{
    const char *v = std::getenv("DRAVONA_LIMITA_LUCRATOR");
    const double s = v ? std::atof(v) : 0;
    return s > 0 ? s : 120;
}

// The copy's buffer, as cp's: small enough for read and write to meet in the
// CPU cache, and page-aligned, which makes the kernel's copies to and from
// the page cache about a third faster than with a buffer the heap hands out
// 16 bytes into a page. One for the worker's life (only its main thread
// copies): a fresh one per photo would cost more than the copy.
alignas(4096) unsigned char g_buf[128 << 10];

class Puls
{
public:
    Puls()
        : m_limita(limita())
        , m_fir([this] { bucla(); })
    { }
    ~Puls()
    {
        {
            const std::lock_guard<std::mutex> l(m_lacat);
            m_gata = true;
        }
        m_cv.notify_one();
        m_fir.join();
    }

private:
    void bucla()
    {
        std::unique_lock<std::mutex> l(m_lacat);
        while (!m_cv.wait_for(l, std::chrono::seconds(1), [this] { return m_gata; })) {
            if (g_inLista && monoton() - g_pas < m_limita && !motorlucru::oprit)
                raspunde({ "V" });
        }
    }

    double m_limita;
    std::mutex m_lacat;
    std::condition_variable m_cv;
    bool m_gata = false;
    std::thread m_fir;
};

// Bytes always left free on the destination: the panel's and the backup's
// reserve.
constexpr long long kRezerva = Backup::rezerva;

using prezenta::candidat;
using prezenta::Fel;
using prezenta::Gasit;

// A name the destination cannot hold: too long, or a character its file
// system refuses (FAT: ":" and the like), as a lookup of it answers.
bool numeNepermis(int err)
{
    return err == ENAMETOOLONG || err == EINVAL || err == EILSEQ;
}

// The same, as a rename of our own partial file to it answers: FUSE drivers
// refuse such a name with EPERM (fusefat) or ENOENT (exFAT) as well, which
// can mean nothing else while the partial file is still there.
bool numeNepermisLaRedenumire(int dir, const std::string &partial, int err)
{
    if (numeNepermis(err))
        return true;
    struct stat st;
    return (err == EPERM || err == ENOENT)
        && ::fstatat(dir, partial.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The card's own end of a file, where the kernel does not say which side
// failed: a card whose FUSE daemon died or that was pulled fails even a
// stat of the open file.
bool cazut(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) != 0;
}

// Every copy of a batch stays open until the batch is durable, and a batch
// being made durable is still open while the next one is copied. A desktop
// session's soft limit on descriptors is often 1024: it is raised to the hard
// one, and a batch holds no more files than two of them fit in beside the
// worker's own.
std::size_t fisierePeLot()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 256;
    if (r.rlim_cur != RLIM_INFINITY && (r.rlim_max == RLIM_INFINITY || r.rlim_cur < r.rlim_max)) {
        rlimit mai = r;
        mai.rlim_cur = r.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &mai) == 0)
            r = mai;
    }
    constexpr rlim_t proprii = 64;
    const rlim_t n = r.rlim_cur == RLIM_INFINITY ? 4000 : r.rlim_cur;
    return std::size_t(std::clamp<rlim_t>(n > proprii ? (n - proprii) / 2 : 1, 1, 2000));
}

// Local block file systems whose syncfs writes and flushes everything.
bool syncfsAjunge(__fsword_t tip)
{
    switch (tip) {
    case 0xEF53: // ext2/3/4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
        return true;
    default:
        return false;
    }
}

struct Copie
{
    std::string idx;
    std::string baza; // the card file's name
    std::string nume; // the free name it was given (candidat(baza, n))
    int n = 0;
    std::string partial;
    std::shared_ptr<Descriptor> fd;
    off_t marime = 0;
    timespec mtime{};
};

// A thread that never takes a signal: they belong to the main thread, which
// must be the one woken from a blocked read or write (see
// MotorCopiere::ruleaza).
std::thread firFaraSemnale(std::function<void()> lucru)
{
    sigset_t toate;
    sigset_t vechi;
    ::sigfillset(&toate);
    ::pthread_sigmask(SIG_BLOCK, &toate, &vechi);
    std::thread fir(std::move(lucru));
    ::pthread_sigmask(SIG_SETMASK, &vechi, nullptr);
    return fir;
}

// How many bytes a batch holds at most: four gigabytes, or DRAVONA_LOT_MIB
// mebibytes (a test that needs a batch to end inside a small card).
off_t octetiPeLot()
{
    const char *v = std::getenv("DRAVONA_LOT_MIB");
    const long long mib = v ? std::atoll(v) : 0;
    return mib > 0 && mib <= (1LL << 20) ? off_t(mib) << 20 : off_t(4) << 30;
}

// Starts the write-back of each finished copy on a thread of its own, so the
// drive writes while the card is still read and the batch's sync has little
// left: below the kernel's own threshold nothing would be written before it.
// Neither a flush nor a wait: the sync alone makes the copies durable and
// reports their errors.
class ScriereInainte
{
public:
    ScriereInainte()
    {
        m_fir = firFaraSemnale([this] { bucla(); });
    }
    ~ScriereInainte()
    {
        {
            const std::lock_guard<std::mutex> l(m_lacat);
            m_gata = true;
        }
        m_cv.notify_all();
        m_fir.join();
    }

    void adauga(std::shared_ptr<Descriptor> fd)
    {
        {
            const std::lock_guard<std::mutex> l(m_lacat);
            m_coada.push_back(std::move(fd));
            ++m_predate;
        }
        m_cv.notify_all();
    }
    // How many copies were handed over so far.
    unsigned long long predate()
    {
        const std::lock_guard<std::mutex> l(m_lacat);
        return m_predate;
    }

    // Until the first n copies handed over were dealt with: only then may
    // one of them be closed (a closed number can be another file's by then).
    void asteapta(unsigned long long n)
    {
        std::unique_lock<std::mutex> l(m_lacat);
        m_cv.wait(l, [this, n] { return m_facute >= n || m_gata; });
    }

private:
    void bucla()
    {
        std::unique_lock<std::mutex> l(m_lacat);
        for (;;) {
            m_cv.wait(l, [this] { return m_gata || !m_coada.empty(); });
            if (m_gata)
                return;
            std::shared_ptr<Descriptor> fd = std::move(m_coada.front());
            m_coada.pop_front();
            l.unlock();
            if (*fd)
                ::sync_file_range(fd->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
            fd.reset();
            l.lock();
            ++m_facute;
            m_cv.notify_all();
        }
    }

    std::mutex m_lacat;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<Descriptor>> m_coada;
    unsigned long long m_predate = 0;
    unsigned long long m_facute = 0;
    bool m_gata = false;
    std::thread m_fir; // last: starts once the members above exist
};

// A card file of the list and its size as the card listing gave it.
struct Sursa
{
    std::string cale;
    off_t marime = -1;
};

// A card file's path below the card's root caleCard; false when the listing
// names a path that is not below it.
bool subCard(const std::string &caleCard, const std::string &cale, std::string *rel)
{
    const std::string prefix = caleCard == "/" ? "/" : caleCard + "/";
    if (cale.size() <= prefix.size() || cale.compare(0, prefix.size(), prefix) != 0)
        return false;
    *rel = cale.substr(prefix.size());
    return true;
}

// Reads the list's next files into the page cache while the current one is
// copied, never more than kAvans bytes past the copy. A card read through a
// FUSE daemon and a drive written through the page cache otherwise take
// turns: measured on an exFAT card, the copy of 1000 photos and two clips
// took a fifth less. Only a hint: what it cannot open or read it leaves to
// the copy, which opens and checks every file itself, and files found on the
// drive already cost at most kAvans of reading. Its thread never takes a
// signal and may sit in a read of a card that stopped answering, so it owns
// its state; at the end it is waited for only a moment, then left behind.
class CitireInainte
{
public:
    static constexpr off_t kAvans = off_t(16) << 20;
    static constexpr size_t kFisiereInainte = 64; // for sizes the listing did not give

    // card: the card's root (duplicated) at caleCard; surse: the list, in
    // copy order.
    CitireInainte(int card, const std::string &caleCard, const std::vector<Sursa> &surse)
        : m_s(std::make_shared<Stare>())
    {
        m_s->card = Descriptor(::fcntl(card, F_DUPFD_CLOEXEC, 0));
        m_s->caleCard = caleCard;
        m_s->inceput.reserve(surse.size() + 1);
        // Sizes from a hostile listing may be anything: the sum stays far
        // below what the distances computed from it could overflow.
        constexpr off_t plafon = std::numeric_limits<off_t>::max() / 4;
        off_t total = 0;
        for (const Sursa &sursa : surse) {
            m_s->cai.push_back(sursa.cale);
            m_s->inceput.push_back(total);
            total = std::min(plafon, total + std::clamp<off_t>(sursa.marime, 0, plafon));
        }
        m_s->inceput.push_back(total);
        if (!m_s->card) {
            m_s->iesit = true;
            return;
        }
        try {
            firFaraSemnale([s = m_s] { bucla(*s); }).detach();
        } catch (const std::system_error &) {
            m_s->card = Descriptor(); // no thread to be had: the copy reads alone
            m_s->iesit = true;
        }
    }
    // Its descriptors are closed before the list's end is reported, so the
    // card can be unmounted right after; a read held by a card that does
    // not answer is not waited for.
    ~CitireInainte()
    {
        std::unique_lock<std::mutex> l(m_s->lacat);
        m_s->gata = true;
        m_s->cv.notify_all();
        m_s->cv.wait_for(l, std::chrono::seconds(2), [this] { return m_s->iesit; });
    }
    CitireInainte(const CitireInainte &) = delete;
    CitireInainte &operator=(const CitireInainte &) = delete;

    // The copy of file i begins, or has copied octeti of it.
    void copiaza(size_t i, off_t octeti)
    {
        {
            const std::lock_guard<std::mutex> l(m_s->lacat);
            if (i >= m_s->cai.size())
                return;
            m_s->fisier = i;
            m_s->octeti = octeti;
        }
        m_s->cv.notify_all();
    }

private:
    struct Stare
    {
        Descriptor card;
        std::string caleCard;
        std::vector<std::string> cai;
        std::vector<off_t> inceput; // where each file starts in the list's bytes
        std::mutex lacat;
        std::condition_variable cv;
        size_t fisier = 0; // the copy's file and its bytes so far
        off_t octeti = 0;
        bool gata = false;
        bool iesit = false; // the thread holds no descriptor any more
    };

    // How far the read at file k, byte o, is past the copy. A file that
    // grew beyond its listed size counts only up to that size when the
    // read is already past it.
    static off_t avans(const Stare &s, size_t k, off_t o)
    {
        if (k == s.fisier)
            return o - s.octeti;
        const off_t copie = std::min(s.inceput[s.fisier] + s.octeti, s.inceput[s.fisier + 1]);
        return s.inceput[k] - copie + o;
    }

    // k, o: the file read ahead and where in it. No descriptor is opened,
    // read or closed under the lock (a FUSE close asks the daemon too).
    static void bucla(Stare &s)
    {
        constexpr size_t kBuf = 1 << 20;
        const std::unique_ptr<void, decltype(&std::free)> buf(
            std::aligned_alloc(4096, kBuf), &std::free);
        size_t k = 0;
        off_t o = 0;
        Descriptor fd;
        for (;;) {
            Descriptor vechi;
            std::string cale;
            {
                std::unique_lock<std::mutex> l(s.lacat);
                // Behind the copy: on to where it is.
                if (k < s.fisier || (k == s.fisier && o < s.octeti)) {
                    if (k != s.fisier)
                        vechi = std::move(fd);
                    k = s.fisier;
                    o = s.octeti;
                }
                s.cv.wait(l, [&] {
                    return s.gata || k >= s.cai.size() || k < s.fisier
                        || (avans(s, k, o) < kAvans && k - s.fisier < kFisiereInainte);
                });
                if (s.gata || k >= s.cai.size() || !buf)
                    break;
                if (k < s.fisier)
                    continue;
                cale = s.cai[k];
            }
            vechi = Descriptor();
            std::string rel;
            if (!fd && subCard(s.caleCard, cale, &rel)) {
                // As the copy opens it: beneath the root, no link followed,
                // no wait on a FIFO; only a regular file is read.
                fd = Descriptor(deschideSub(s.card.fd(), rel, O_RDONLY | O_NONBLOCK));
                struct stat st;
                if (fd && (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)))
                    fd = Descriptor();
                // Without touching its access time, which the copy takes
                // from the card after it: where that is not allowed, the
                // file is left to the copy.
                if (fd
                    && ::fcntl(
                           fd.fd(), F_SETFL, (::fcntl(fd.fd(), F_GETFL) & ~O_NONBLOCK) | O_NOATIME)
                        != 0)
                    fd = Descriptor();
            }
            const ssize_t n = fd ? ::pread(fd.fd(), buf.get(), kBuf, o) : 0;
            if (n > 0) {
                o += n;
            } else {
                fd = Descriptor();
                ++k;
                o = 0;
            }
        }
        fd = Descriptor();
        s.card = Descriptor(); // only this thread uses it
        {
            const std::lock_guard<std::mutex> l(s.lacat);
            s.iesit = true;
        }
        s.cv.notify_all();
    }

    std::shared_ptr<Stare> m_s;
};

class Lucrator
{
public:
    ~Lucrator() { renunta(); }

    // The destination folder, made and opened beneath the drive without
    // following a link: a folder (or one above it) that is a link leaving
    // the drive is refused, never written through.
    void tinta(const std::string &drive, const std::string &folder, const std::string &comanda)
    {
        renunta();
        m_drive = QFile::decodeName(drive.c_str());
        m_parti = QFile::decodeName(folder.c_str()).split(u'/');
        m_caleDir = (drive == "/" ? std::string() : drive) + "/" + folder;
        m_comanda = comanda;
        m_dir = Descriptor();
        if (!DosarSigur::stocatSigur(QFile::decodeName(folder.c_str()))) {
            raspunde({ "ERR", nr(EINVAL) });
            return;
        }
        // Opened before the first write of the import: its syncfs then
        // reports every write-back error of our files.
        errno = 0;
        if (!DosarSigur::deschide(m_drive, m_parti, true, &m_dir).isEmpty()
            || ::fstat(m_dir.fd(), &m_stDir) != 0) {
            raspunde({ "ERR", nr(errno != 0 ? errno : ELOOP) });
            m_dir = Descriptor();
            return;
        }
        struct statfs sf
        {
        };
        m_syncfsAjunge = ::fstatfs(m_dir.fd(), &sf) == 0 && syncfsAjunge(sf.f_type);
        m_registru.clear();
        for (std::string &n : prezenta::numeleRegistrului(m_dir.fd()))
            m_registru.insert(std::move(n));
        m_registruSchimbat = false;
        raspunde({ "OK" });
    }

    // The card's root: every card file is opened beneath it.
    void card(const std::string &radacina)
    {
        m_caleCard = radacina;
        while (m_caleCard.size() > 1 && m_caleCard.back() == '/')
            m_caleCard.pop_back();
        m_card = Descriptor(
            ::open(m_caleCard.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    }

    // The copies of this list will be verified: each is named in the
    // folder's ledger, durably, before it gets its name, and leaves it once
    // verified (confirma, then scrieRegistrul).
    void deVerificat() { m_inRegistru = true; }

    void confirma(const std::string &nume)
    {
        const std::lock_guard<std::mutex> l(m_mxRegistru);
        m_registruSchimbat = m_registru.erase(nume) > 0 || m_registruSchimbat;
    }

    int scrieRegistrul()
    {
        const std::lock_guard<std::mutex> l(m_mxRegistru);
        if (!m_dir || !m_registruSchimbat)
            return 0;
        const int e = prezenta::rescrieRegistrul(m_dir.fd(), m_registru);
        if (e == 0)
            m_registruSchimbat = false;
        return e;
    }

    // A record of the card listing: the path, a TAB and the size (the path
    // may hold a TAB: the size follows the last one).
    void adauga(const std::string &inregistrare)
    {
        Sursa s;
        const size_t tab = inregistrare.rfind('\t');
        s.cale = inregistrare.substr(0, tab);
        if (tab != std::string::npos) {
            const char *m = inregistrare.c_str() + tab + 1;
            char *sfarsit = nullptr;
            errno = 0;
            const long long n = std::strtoll(m, &sfarsit, 10);
            if (*m >= '0' && *m <= '9' && *sfarsit == '\0' && errno == 0)
                s.marime = off_t(n);
        }
        m_surse.push_back(std::move(s));
    }

    // The whole card: every file of the list, in order, in batches. The
    // command file is read before every file, so a pause or a stop lands on
    // the file boundary where it was asked for; the batch copied so far is
    // made durable and named first. Batches bound how long a copied file
    // waits to become durable (mostly the five seconds) and how much a sync
    // has to write. Each sync is a journal commit and a cache flush, and a
    // flush stalls the card's reads when both sit on one disk: the kernel's
    // own write-back keeps the unwritten data in bounds meanwhile, so large
    // files go four gigabytes to a batch, not one each.
    void lista(const std::string &rezultate)
    {
        std::vector<Sursa> surse;
        surse.swap(m_surse);
        m_rez
            = Descriptor(::open(rezultate.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        m_errRez = m_rez ? 0 : errno;
        m_textRez.clear();
        m_gata = m_prezente = 0;
        m_octetiGata = m_octetiZbor = m_curent = 0;
        pas();
        g_inLista = true;
        m_potrivire = potrivireNoua();
        m_listaCurenta = &surse;
        const bool incape = verificaLocul(surse);
        for (size_t i = 0;
             incape && i < surse.size() && !motorlucru::oprit && !motorlucru::intrareInchisa; ++i) {
            pas();
            std::string cuvant = comanda();
            if (cuvant == "pauza" || cuvant == "stop") {
                incheie();
                asteaptaLot();
                progres(true);
                if (cuvant == "pauza") {
                    raspunde({ "PAUZA" });
                    cuvant = asteaptaPauza();
                    if (motorlucru::oprit)
                        break;
                    if (cuvant != "stop")
                        raspunde({ "CONTINUA" });
                }
                if (cuvant == "stop") {
                    raspunde({ "STOP" });
                    break;
                }
            }
            m_index = i;
            copiaza(nr(long(i)), surse[i].cale);
            if (m_lot.size() >= m_fisierePeLot || m_lotOcteti >= m_octetiPeLot
                || monoton() - m_lotDeLa >= 5.0)
                incheie();
        }
        // Cut short by a signal, the batch in hand is left for renunta.
        if (!motorlucru::oprit)
            incheie();
        asteaptaLot();
        m_citire.reset();
        m_listaCurenta = nullptr;
        // Fresh copies checked by size replaced names the ledger still held.
        if (!m_inRegistru)
            scrieRegistrul();
        if (!motorlucru::oprit) {
            scrieRezultate();
            progres(true);
            raspunde({ "SFARSIT", nr(m_errRez) });
        }
        g_inLista = false;
    }

    // Before the first byte: the files that will not be found present must
    // fit with the reserve left over, measured as the panel and the backup
    // measure (blocks available to an unprivileged user). An automatic start
    // must not fill a drive while the panel's own count still runs. When they
    // do not fit, "LOC need free reserve" goes out and nothing is copied.
    // The sizes are the card listing's; a card file's time is asked of the
    // card only when the folder holds a file of its size under one of its
    // names (on a fresh folder never: every call to the card goes through its
    // FUSE daemon).
    bool verificaLocul(const std::vector<Sursa> &surse)
    {
        if (!m_dir)
            return true; // every file reports the missing destination
        long long nevoie = 0;
        // The same search copiaza makes, on a pass of its own.
        const std::unique_ptr<prezenta::Potrivire> p = potrivireNoua();
        for (const Sursa &sursa : surse) {
            if (motorlucru::oprit)
                return true;
            pas();
            off_t marime = sursa.marime;
            if (marime < 0) {
                struct stat st;
                std::string rel;
                const Descriptor fd(deschideSursa(sursa.cale, O_PATH, &rel));
                if (!fd || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue; // reported as it comes
                marime = st.st_size;
            }
            const auto timp = [&](timespec *t) {
                struct stat st;
                std::string rel;
                const Descriptor fd(deschideSursa(sursa.cale, O_PATH, &rel));
                if (!fd || ::fstat(fd.fd(), &st) != 0)
                    return false;
                *t = st.st_mtim;
                return true;
            };
            const Fel f = p->cautaCuTimp(numeDeBaza(sursa.cale), marime, timp).fel;
            if (f == Fel::Lipsa || f == Fel::Eroare)
                nevoie += marime;
        }
        struct statvfs sv
        {
        };
        const long long liber = ::fstatvfs(m_dir.fd(), &sv) == 0
            ? static_cast<long long>(sv.f_bavail) * static_cast<long long>(sv.f_frsize)
            : 0;
        if (nevoie == 0 || liber >= nevoie + kRezerva)
            return true;
        raspunde({ "LOC", nr(nevoie), nr(liber), nr(kRezerva) });
        return false;
    }

    std::unique_ptr<prezenta::Potrivire> potrivireNoua() const
    {
        std::unordered_set<std::string> nev;
        for (const std::string &n : m_registru)
            nev.insert(prezenta::cheie(n));
        return std::make_unique<prezenta::Potrivire>(m_dir.fd(), m_respinse, std::move(nev));
    }

    static std::string numeDeBaza(const std::string &cale)
    {
        const size_t bara = cale.rfind('/');
        return bara == std::string::npos ? cale : cale.substr(bara + 1);
    }

    // A card file, opened beneath the card's root without following any
    // link and without waiting (a FIFO or a device would block a plain
    // open); -1 with errno. rel: its path below the root.
    int deschideSursa(const std::string &sursa, int flags, std::string *rel) const
    {
        if (!m_card) {
            errno = m_caleCard.empty() ? EBADF : ENOENT;
            return -1;
        }
        if (!subCard(m_caleCard, sursa, rel)) {
            errno = EXDEV;
            return -1;
        }
        // O_PATH takes no other open flags.
        return deschideSub(m_card.fd(), *rel, (flags & O_PATH) ? flags : flags | O_NONBLOCK);
    }

    void copiaza(const std::string &idx, const std::string &sursa)
    {
        if (!m_dir) {
            raspunde({ "ERR", idx, nr(EBADF), "destinatie" });
            return;
        }
        std::string rel;
        Descriptor src(deschideSursa(sursa, O_RDONLY, &rel));
        if (!src) {
            raspunde({ "ERR", idx, nr(errno), "sursa" });
            return;
        }
        struct stat st;
        const int errStat = ::fstat(src.fd(), &st) == 0 ? 0 : errno;
        // Only a regular file is copied: a FIFO or a device in its place
        // fails alone, the rest of the card goes on.
        if (errStat != 0 || !S_ISREG(st.st_mode)) {
            raspunde({ "ERR", idx, nr(errStat != 0 ? errStat : EINVAL), "sursa" });
            return;
        }
        ::fcntl(src.fd(), F_SETFL, ::fcntl(src.fd(), F_GETFL) & ~O_NONBLOCK);
        Copie c;
        c.idx = idx;
        c.baza = numeDeBaza(sursa);
        c.marime = st.st_size;
        c.mtime = st.st_mtim;

        const Gasit g = m_potrivire->cauta(c.baza, c.marime, c.mtime);
        switch (g.fel) {
        case Fel::Prezent:
            prezent(idx, g.nume, c.marime, "P");
            return;
        case Fel::Neverificat:
            prezent(idx, g.nume, c.marime, "U", timp(c.mtime));
            return;
        case Fel::Eroare:
            raspunde({ "ERR", idx, nr(g.err), numeNepermis(g.err) ? "nume" : "destinatie" });
            return;
        case Fel::Lipsa:
            break;
        }
        c.nume = g.nume;
        c.n = g.n;

        c.partial = ".dravona-" + nr(::getpid()) + "-" + nr(++m_secv) + ".dravona-partial";
        const auto deschide = [&] {
            return std::make_shared<Descriptor>(::openat(
                m_dir.fd(), c.partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        };
        c.fd = deschide();
        if (!*c.fd && errno == EEXIST) {
            // Left by a worker that was killed; only one engine runs at a time.
            ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
            c.fd = deschide();
        }
        if (!*c.fd) {
            raspunde({ "ERR", idx, nr(errno), "destinatie" });
            return;
        }
        // Where the kernel cannot copy, the next files are read ahead.
        if (st.st_dev == m_devFaraKernel && !m_citire && m_listaCurenta)
            m_citire = std::make_unique<CitireInainte>(m_card.fd(), m_caleCard, *m_listaCurenta);
        if (m_citire)
            m_citire->copiaza(m_index, 0);
        int err = 0;
        const char *loc = "sursa";
        const off_t copiat = transfera(src.fd(), st.st_dev, c.fd->fd(), &err, &loc);
        src.inchide(); // a read-only descriptor: its close says nothing of the copy
        if (err == 0 && copiat != c.marime) {
            err = EIO; // the source changed size under us
            loc = "sursa";
        }
        timespec t[2] = { st.st_atim, st.st_mtim };
        if (err == 0 && ::futimens(c.fd->fd(), t) != 0) {
            err = errno;
            loc = "destinatie";
        }
        if (err != 0 || motorlucru::oprit) {
            c.fd.reset();
            ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
            if (!motorlucru::oprit)
                raspunde({ "ERR", idx, nr(err), loc });
            return;
        }
        if (m_lot.empty())
            m_lotDeLa = monoton();
        if (m_syncfsAjunge)
            m_scriere.adauga(c.fd);
        m_lot.push_back(c);
        m_lotOcteti += copiat;
        m_octetiZbor += copiat;
        m_curent = 0;
        progres(false);
    }

    // On a local file system one syncfs makes the whole batch durable at the
    // cost of one journal commit and one cache flush, where an fsync per file
    // would pay a flush each; it reports every write-back error on the drive
    // since the folder was opened, ours included, and then no file of the
    // batch is trusted. FUSE and network file systems keep data in their
    // daemon or server until each file is fsync'ed. Names are given only
    // after the data is on the drive.
    // Hands the batch to a thread of its own that makes it durable and names
    // it while the next batch is copied; one batch is in that hand at most.
    void incheie()
    {
        asteaptaLot();
        if (m_lot.empty())
            return;
        m_deIncheiat.swap(m_lot);
        m_lot.clear();
        m_lotOcteti = 0;
        m_pragScriere = m_scriere.predate();
        m_firLot = firFaraSemnale([this] { incheieLot(); });
    }

    void asteaptaLot()
    {
        if (m_firLot.joinable())
            m_firLot.join();
    }

    void incheieLot()
    {
        m_scriere.asteapta(m_pragScriere);
        int errFs = ::syncfs(m_dir.fd()) == 0 ? 0 : errno;
        // The batch copied while the last sync ran may have had its error
        // reported to that sync, never to this one.
        if (m_urmatorSuspect.exchange(errFs != 0) && errFs == 0)
            errFs = EIO;
        if (errFs == 0)
            errFs = aceeasiTinta();
        // The names about to be given go into the ledger first: a copy never
        // stands under its name, not even after a crash, without it.
        if (errFs == 0) {
            std::vector<std::string> nume;
            for (const Copie &c : m_deIncheiat)
                nume.push_back(c.nume);
            errFs = inRegistru(nume);
        }
        std::vector<std::pair<Copie, int>> puse;
        for (Copie &c : m_deIncheiat) {
            pas();
            int err = errFs;
            if (err == 0 && !m_syncfsAjunge && ::fsync(c.fd->fd()) != 0)
                err = errno;
            struct stat st;
            if (err == 0 && (::fstat(c.fd->fd(), &st) != 0 || st.st_size != c.marime))
                err = EIO;
            if (const int e = c.fd->inchide(); e != 0 && err == 0)
                err = e;
            c.fd.reset();
            if (err != 0) {
                ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
                m_octetiZbor -= c.marime;
                raspunde({ "ERR", c.idx, nr(err), "destinatie" });
                continue;
            }
            // The name cauta kept for it is free for nearly every file; on a
            // clash (someone wrote there meanwhile) the search goes on.
            Gasit g;
            g.fel = Fel::Lipsa;
            g.nume = c.nume;
            g.n = c.n;
            int pus = 0;
            for (int incercari = 0; err == 0 && pus == 0 && incercari < 100000; ++incercari) {
                if (g.fel == Fel::Prezent || g.fel == Fel::Neverificat) {
                    ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
                    m_octetiZbor -= c.marime;
                    if (g.fel == Fel::Prezent)
                        prezent(c.idx, g.nume, c.marime, "P");
                    else
                        prezent(c.idx, g.nume, c.marime, "U", timp(c.mtime));
                    break;
                }
                if (g.fel == Fel::Eroare) {
                    err = g.err;
                    break;
                }
                if (g.n != c.n && (err = inRegistru({ g.nume })) != 0)
                    break;
                const int r = redenumesteFaraInlocuire(
                    m_dir.fd(), c.partial.c_str(), m_dir.fd(), g.nume.c_str());
                if (r == 0) {
                    pus = g.n;
                    break;
                }
                if (r != EEXIST) {
                    err = r;
                    break;
                }
                g = m_potrivire->urmatorul(c.baza, c.marime, c.mtime, g.n);
            }
            if (pus != 0) {
                puse.emplace_back(c, pus);
            } else if (err != 0) {
                const bool nume = numeNepermisLaRedenumire(m_dir.fd(), c.partial, err);
                ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
                m_octetiZbor -= c.marime;
                raspunde({ "ERR", c.idx, nr(err), nume ? "nume" : "destinatie" });
            }
        }
        m_deIncheiat.clear();
        if (!puse.empty()) {
            // The new names are durable only once the folder is.
            const int errDir = ::fsync(m_dir.fd()) == 0 ? 0 : errno;
            for (const auto &[c, n] : puse) {
                m_octetiZbor -= c.marime;
                if (errDir == 0) {
                    if (!m_inRegistru)
                        confirma(candidat(c.baza, n)); // a fresh copy, checked by size
                    ++m_gata;
                    m_octetiGata += c.marime;
                    rezultat(c.idx, "G", candidat(c.baza, n), timp(c.mtime));
                } else {
                    ::unlinkat(m_dir.fd(), candidat(c.baza, n).c_str(), 0);
                    raspunde({ "ERR", c.idx, nr(errDir), "destinatie" });
                }
            }
        }
        scrieRezultate();
        progres(true);
    }

    // Removes every partial file not yet named (the one being written is
    // removed by copiaza itself when a signal cuts it short).
    void renunta()
    {
        // No wait for m_scriere: its reference keeps a descriptor open, and
        // a partial file goes by name even while one is.
        asteaptaLot();
        for (Copie &c : m_lot) {
            c.fd.reset();
            ::unlinkat(m_dir.fd(), c.partial.c_str(), 0);
        }
        m_lot.clear();
    }

    // A copy proven bad. Deleted; when that fails, renamed aside under a
    // hidden name that no card file can have; when that fails too, the
    // caller keeps its path and gives it back with X on every later run.
    void sterge(const std::string &cale)
    {
        // A copy in the destination folder goes through the folder's own
        // descriptor: a link put in the folder's place meanwhile cannot
        // send the delete elsewhere.
        const std::string prefix = m_caleDir + "/";
        const bool inDosar = m_dir && cale.size() > prefix.size() && cale.starts_with(prefix)
            && cale.find('/', prefix.size()) == std::string::npos;
        const int dir = inDosar ? m_dir.fd() : AT_FDCWD;
        const std::string nume = inDosar ? cale.substr(prefix.size()) : cale;
        if (::unlinkat(dir, nume.c_str(), 0) == 0) {
            confirma(numeDeBaza(cale)); // nothing left to verify there
            raspunde({ "OK" });
            return;
        }
        const int e = errno;
        const size_t bara = nume.rfind('/');
        const std::string dosar = bara == std::string::npos ? "" : nume.substr(0, bara + 1);
        const std::string deoparte = ".dravona-respins-" + nr(::getpid()) + "-" + nr(++m_secv);
        const std::string tinta = (dosar.empty() && !inDosar ? "./" : dosar) + deoparte;
        if (redenumesteFaraInlocuire(dir, nume.c_str(), dir, tinta.c_str()) == 0)
            raspunde({ "DEPARTE", nr(e), deoparte });
        else
            raspunde({ "ERR", nr(e) });
    }

    // Counts for the script's status: N done copied present bytes_done
    // bytes_in_flight, at most ten times a second unless forced.
    void progres(bool forta)
    {
        const std::lock_guard<std::mutex> l(m_mx);
        const double t = monoton();
        if (!forta && t - m_ultimN < 0.1)
            return;
        m_ultimN = t;
        raspunde({ "N", nr(m_gata + m_prezente), nr(m_gata), nr(m_prezente), nr(m_octetiGata),
            nr(m_octetiZbor + m_curent) });
    }

    // fel: "P" there, "U" there but never verified (the script verifies it).
    // An unverified copy carries the card file's time as it was matched, so
    // that its verification can tell a bad copy from a card file changed since.
    void prezent(const std::string &idx, const std::string &nume, off_t marime, const char *fel,
        const std::string &mtime = {})
    {
        ++m_prezente;
        m_octetiGata += marime;
        rezultat(idx, fel, nume, mtime);
        progres(false);
    }

    // Names go to the results file, not the pipe: the script reads them in
    // one piece at the end instead of a byte at a time.
    void rezultat(
        const std::string &idx, const char *fel, const std::string &nume, const std::string &mtime)
    {
        const std::lock_guard<std::mutex> l(m_mx);
        for (const std::string_view c : { std::string_view(idx), std::string_view(fel),
                 std::string_view(nume), std::string_view(mtime) }) {
            m_textRez.append(c);
            m_textRez.push_back('\0');
        }
    }

    void scrieRezultate()
    {
        const std::lock_guard<std::mutex> l(m_mx);
        for (size_t scris = 0; m_rez && m_errRez == 0 && scris < m_textRez.size();) {
            const ssize_t n
                = ::write(m_rez.fd(), m_textRez.data() + scris, m_textRez.size() - scris);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_errRez = n < 0 ? errno : EIO;
            else
                scris += size_t(n);
        }
        m_textRez.clear();
    }

    void respinge(const std::string &cale)
    {
        struct stat st;
        if (::lstat(cale.c_str(), &st) == 0)
            m_respinse.insert({ st.st_dev, st.st_ino });
    }

private:
    // Names going into the ledger of unverified copies (only when this
    // list's copies will be verified). 0 or an errno.
    int inRegistru(const std::vector<std::string> &nume)
    {
        if (!m_inRegistru || nume.empty())
            return 0;
        const std::lock_guard<std::mutex> l(m_mxRegistru);
        const int e = prezenta::adaugaInRegistru(m_dir.fd(), nume);
        if (e == 0)
            m_registru.insert(nume.begin(), nume.end());
        return e;
    }

    // Polls the command file while it says "pauza"; the word that ended it.
    std::string asteaptaPauza()
    {
        std::string cuvant = comanda();
        while (cuvant == "pauza" && !motorlucru::oprit && !motorlucru::intrareInchisa) {
            timespec t{ 0, 400000000 };
            ::nanosleep(&t, nullptr);
            pas();
            cuvant = comanda();
        }
        if (motorlucru::intrareInchisa)
            motorlucru::oprit = 1; // the engine is gone: nobody will resume
        return cuvant;
    }

    off_t transfera(int src, dev_t devSursa, int dst, int *err, const char **loc)
    {
        ::posix_fadvise(src, 0, 0, POSIX_FADV_SEQUENTIAL);
        off_t total = 0;
        double raportat = monoton();
        // Between two file systems the kernel copy fails the same way for
        // every file: ask it once per card.
        bool faraKernel = devSursa == m_devFaraKernel;
        for (;;) {
            if (motorlucru::oprit)
                return total;
            ssize_t n = -1;
            if (!faraKernel) {
                n = ::copy_file_range(src, nullptr, dst, nullptr, 8 << 20, 0);
                if (n < 0 && total == 0
                    && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                        || errno == EBADF)) {
                    faraKernel = true; // different file systems: plain reads
                    m_devFaraKernel = devSursa;
                    continue;
                }
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    // copy_file_range does not say which side failed: the
                    // side that no longer answers is asked first, so a
                    // pulled card is not taken for a pulled drive.
                    *err = errno;
                    if (cazut(src))
                        *loc = "sursa";
                    else if (cazut(dst) || cazut(m_dir.fd()) || aceeasiTinta() != 0)
                        *loc = "destinatie";
                    else
                        *loc = errno == ENOSPC || errno == EDQUOT || errno == EROFS
                                || errno == EFBIG || errno == ENOTCONN || errno == ENODEV
                            ? "destinatie"
                            : "sursa";
                    return total;
                }
            } else {
                n = ::read(src, g_buf, sizeof g_buf);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    *err = errno;
                    *loc = "sursa";
                    return total;
                }
                for (ssize_t scris = 0; scris < n;) {
                    const ssize_t w = ::write(dst, g_buf + scris, size_t(n - scris));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0) {
                        *err = w < 0 ? errno : EIO;
                        *loc = "destinatie";
                        return total;
                    }
                    scris += w;
                }
                if (m_citire)
                    m_citire->copiaza(m_index, total + n);
            }
            // No early write-back hints here: started every few megabytes
            // they held the copy up behind the drive's queue (a third slower
            // than cp + sync on the benchmark); the batch's sync, on its own
            // thread while the next batch is copied, makes the data durable.
            if (n == 0)
                return total;
            total += n;
            pas();
            m_curent = total;
            const double t = monoton();
            if (t - raportat >= 1.0) {
                raportat = t;
                progres(true);
            }
        }
    }

    // A drive unmounted lazily keeps our descriptor alive while its path now
    // leads elsewhere: nothing written through it counts. 0 when the folder
    // is still the one we opened.
    int aceeasiTinta() const
    {
        Descriptor acum;
        struct stat st;
        errno = 0;
        if (!DosarSigur::deschide(m_drive, m_parti, false, &acum).isEmpty()
            || ::fstat(acum.fd(), &st) != 0)
            return errno != 0 ? errno : ENODEV;
        return st.st_dev == m_stDir.st_dev && st.st_ino == m_stDir.st_ino ? 0 : ENODEV;
    }

    // The command file's word, trimmed; "" when it cannot be read.
    std::string comanda() const
    {
        if (m_comanda.empty())
            return {};
        const Descriptor fd(::open(m_comanda.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd)
            return {};
        char b[64];
        const ssize_t n = ::read(fd.fd(), b, sizeof b);
        if (n <= 0)
            return {};
        std::string_view v(b, size_t(n));
        const auto alb = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!v.empty() && alb(v.front()))
            v.remove_prefix(1);
        while (!v.empty() && alb(v.back()))
            v.remove_suffix(1);
        return std::string(v);
    }

    Descriptor m_dir;
    Descriptor m_card;
    std::string m_caleCard;
    prezenta::Respinse m_respinse;
    std::unique_ptr<prezenta::Potrivire> m_potrivire;
    bool m_inRegistru = false;
    std::mutex m_mxRegistru;
    std::set<std::string> m_registru; // as written in the ledger
    bool m_registruSchimbat = false;
    dev_t m_devFaraKernel = dev_t(-1);
    const std::vector<Sursa> *m_listaCurenta = nullptr; // while a list is copied
    size_t m_index = 0; // its file being copied
    std::unique_ptr<CitireInainte> m_citire;
    std::string m_comanda;
    bool m_syncfsAjunge = false;
    std::string m_caleDir;
    QString m_drive;
    QStringList m_parti;
    struct stat m_stDir
    {
    };
    std::vector<Copie> m_lot;
    const std::size_t m_fisierePeLot = fisierePeLot();
    const off_t m_octetiPeLot = octetiPeLot();
    off_t m_lotOcteti = 0;
    double m_lotDeLa = 0;
    std::vector<Sursa> m_surse;
    Descriptor m_rez;
    int m_errRez = 0;
    std::string m_textRez;
    // Shared with the batch thread.
    std::atomic<long long> m_gata{ 0 };
    std::atomic<long long> m_prezente{ 0 };
    std::atomic<long long> m_octetiGata{ 0 };
    std::atomic<long long> m_octetiZbor{ 0 };
    std::atomic<long long> m_curent{ 0 };
    std::mutex m_mx; // the results text, the last N
    double m_ultimN = 0;
    std::vector<Copie> m_deIncheiat;
    ScriereInainte m_scriere;
    unsigned long long m_pragScriere = 0; // the batch's copies handed to m_scriere
    std::thread m_firLot;
    std::atomic<bool> m_urmatorSuspect{ false };
    long long m_secv = 0;
};

// Fields for the script, each ended by a NUL; one write at the end.
class Campuri
{
public:
    void pune(std::string_view c)
    {
        // A NUL inside would shift every later field.
        m_text.append(c.substr(0, c.find('\0')));
        m_text.push_back('\0');
    }
    void pune(const QString &c) { pune(QFile::encodeName(c).toStdString()); }
    int trimite() const
    {
        for (size_t scris = 0; scris < m_text.size();) {
            const ssize_t n = ::write(1, m_text.data() + scris, m_text.size() - scris);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 1;
            scris += size_t(n);
        }
        return 0;
    }

private:
    std::string m_text;
};

// The mount table, decoded: target, type and source of each mount.
void montari(const std::vector<TabelMontari::Octeti> &tabel, Campuri *c)
{
    for (const TabelMontari::Octeti &m : tabel) {
        c->pune(m.tinta);
        c->pune(m.fstype);
        c->pune(m.sursa);
    }
}

int montari()
{
    Campuri c;
    montari(TabelMontari::citesteOcteti(), &c);
    return c.trimite();
}

// The destination folder checked by the program's one rule and made beneath
// the drive: the kind of refusal ("" when the folder is there, "nepermis" for
// a folder the rule refuses, "necreat" when it cannot be made or opened) and
// the reason in the panel's words.
int dosar(const char *drive, const char *folder)
{
    const QString f = QFile::decodeName(folder);
    Campuri c;
    if (!DosarSigur::stocatSigur(f)) {
        c.pune(std::string_view("nepermis"));
        c.pune(DosarSigur::verifica(f).motiv);
        return c.trimite();
    }
    const QString motiv = DosarSigur::deschide(QFile::decodeName(drive), f.split(u'/'), true);
    c.pune(std::string_view(motiv.isEmpty() ? "" : "necreat"));
    c.pune(motiv);
    return c.trimite();
}

// The card to import, by the card list's own rules: the one at cale, or
// with no cale the first card the list shows. Its path, "1" when it is a
// mount's root (else "0"), kernel partition name and title. Only the mount at
// cale is looked at when one is given: another card that hangs must not hold
// this import up. Nothing when no cale is given and there is no card.
struct CardGasit
{
    QString cale;
    bool montat = false;
    QString dev;
    QString titlu;
};

std::optional<CardGasit> cardul(const char *cale)
{
    if (!cale) {
        const QList<Card> carduri = carduriMontate();
        if (carduri.isEmpty())
            return std::nullopt;
        const Card &k = carduri.first();
        return CardGasit{ k.cale, true, k.dev, numeCard(k.nume, k.cale) };
    }
    const QString cerut = TabelMontari::curata(QFile::decodeName(cale));
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    for (auto m = tabel.crbegin(); m != tabel.crend(); ++m) {
        if (TabelMontari::curata(m->tinta) == cerut) {
            const IdentitateVolum id = identitateVolum(*m);
            return CardGasit{ cerut, true, id.info.dev, numeCard(id.eticheta, cerut) };
        }
    }
    return CardGasit{ cerut, false, QString(), numeCard(QString(), cerut) };
}

// The card unmounted the way the panel unmounts a volume (udisks when it is
// on the bus, else the programs): "" when it is gone, else the reason.
int demonteaza(int argc, char **argv, const char *cale)
{
    // udisks is asked over D-Bus, which wants an application object.
    const QCoreApplication app(argc, argv);
    const RezultatOperatie r = OperatiiVolum::demonteazaAcum(QFile::decodeName(cale));
    Campuri c;
    c.pune(r.ok                    ? QString()
            : !r.detaliu.isEmpty() ? r.detaliu
                                   : QStringLiteral("nu s-a putut demonta"));
    return c.trimite() == 0 && r.ok ? 0 : 1;
}

std::string octeti(const QString &s)
{
    return QFile::encodeName(s).toStdString();
}

std::string curat(const std::string &text)
{
    return Jurnal::curataOcteti(QByteArrayView(text)).toStdString();
}

QString numeDeFisier(const QString &cale)
{
    return cale.mid(cale.lastIndexOf(u'/') + 1);
}

// Everything the engine asks before it takes its lock, in one answer: a
// process of the program costs more to start than any of these questions
// costs to answer (see motor_copiere.h).
int pornire(const char *dir, const char *cale)
{
    Campuri c;
    // The data directory, then the names of the files in it that the engine
    // shares with the program.
    const bool dat = dir && *dir;
    const QString date = dat ? QFile::decodeName(dir) : DATE();
    if (dat)
        c.pune(std::string_view(dir)); // as given, byte for byte
    else
        c.pune(date);
    for (const QString &f : { CONF(), LOGFILE(), STARE(), MESAJ(), COMANDA(), CoadaBackup::cale(),
             CoadaBackup::caleLacat() })
        c.pune(numeDeFisier(f));

    // The settings as Conf reads them; the environment's destination, when
    // not empty, before them.
    const QString conf = date + u'/' + numeDeFisier(CONF());
    const Conf::Tinta t = Conf::citeste(conf);
    const auto dinMediu = [](const char *nume, const QString &altfel) {
        const char *v = std::getenv(nume);
        return v && *v ? std::string(v) : octeti(altfel);
    };
    std::string drive = dinMediu("DEST_DRIVE", t.drive);
    while (drive.size() > 1 && drive.back() == '/')
        drive.pop_back();
    const std::string folder = dinMediu("DEST_FOLDER", t.folder);
    const std::string tinta = (drive == "/" ? std::string() : drive) + "/" + folder;
    c.pune(drive);
    c.pune(folder);
    c.pune(Conf::get(QStringLiteral("VERIFICARE"), QStringLiteral("nu"), conf));
    c.pune(Conf::get(QStringLiteral("AUTO_EJECT"), QString(), conf));
    c.pune(tinta);
    c.pune(curat(tinta));

    if (const std::optional<CardGasit> k = cardul(cale)) {
        c.pune(std::string_view("4"));
        c.pune(k->cale);
        c.pune(std::string_view(k->montat ? "1" : "0"));
        c.pune(curat(octeti(k->dev)));
        c.pune(curat(octeti(k->titlu)));
    } else {
        c.pune(std::string_view("0"));
    }

    const std::vector<TabelMontari::Octeti> tabel = TabelMontari::citesteOcteti();
    c.pune(std::to_string(tabel.size()));
    montari(tabel, &c);
    // What "--data-creare" answers here for a valid time.
    c.pune(std::to_string(Verificare::codDataCreare));
    return c.trimite();
}

// Texts for the status and message files, cleaned by the log's rule, so one
// name cannot forge a line of them.
int curate(int argc, char **argv)
{
    Campuri c;
    for (int i = 0; i < argc; ++i)
        c.pune(Jurnal::curataOcteti(QByteArrayView(argv[i])).toStdString());
    return c.trimite();
}

// Byte counts as the panel shows them ("1,1 GB"), one field each; a count
// that is no whole number reads as 0.
int marimi(int argc, char **argv)
{
    Campuri c;
    for (int i = 0; i < argc; ++i) {
        char *sfarsit = nullptr;
        const long long n = std::strtoll(argv[i], &sfarsit, 10);
        c.pune(textMarime(sfarsit != argv[i] && *sfarsit == '\0' && n > 0 ? double(n) : 0.0));
    }
    return c.trimite();
}

void rezultat(int err)
{
    if (err == 0)
        raspunde({ "OK" });
    else
        raspunde({ "ERR", nr(err) });
}

} // namespace

std::optional<int> MotorCopiere::ruleaza(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--copiere-motor") != 0)
        return std::nullopt;
    if (argc >= 4 && std::strcmp(argv[2], "pornire") == 0)
        return pornire(argv[3], argc >= 5 ? argv[4] : nullptr);
    if (argc >= 3 && std::strcmp(argv[2], "montari") == 0)
        return montari();
    if (argc >= 4 && std::strcmp(argv[2], "demonteaza") == 0)
        return demonteaza(argc, argv, argv[3]);
    if (argc >= 5 && std::strcmp(argv[2], "jurnal") == 0) {
        Jurnal::scrieIn(QFile::decodeName(argv[3]), QByteArrayView(argv[4]));
        return argc > 5 ? curate(argc - 5, argv + 5) : 0;
    }
    if (argc >= 3 && std::strcmp(argv[2], "curata") == 0)
        return curate(argc - 3, argv + 3);
    if (argc >= 3 && std::strcmp(argv[2], "marime") == 0)
        return marimi(argc - 3, argv + 3);
    if (argc >= 5 && std::strcmp(argv[2], "dosar") == 0)
        return dosar(argv[3], argv[4]);

    struct sigaction sa
    {
    };
    sa.sa_handler = laSemnal; // no SA_RESTART: a blocked read must return
    ::sigemptyset(&sa.sa_mask);
    for (const int s : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(s, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // The helper threads never take the signals: the main thread must be
    // the one woken from a blocked read or write.
    sigset_t semnale;
    sigset_t vechi;
    ::sigemptyset(&semnale);
    for (const int s : { SIGTERM, SIGINT, SIGHUP })
        ::sigaddset(&semnale, s);
    ::pthread_sigmask(SIG_BLOCK, &semnale, &vechi);
    motorlucru::Scriitor scriitor;
    motorlucru::Cereri cereri(&scriitor);
    Puls puls;
    ::pthread_sigmask(SIG_SETMASK, &vechi, nullptr);
    Lucrator lucru;
    motorlucru::Cerere c;
    while (!motorlucru::oprit && cereri.urmatoarea(&c)) {
        if (c.op == "T") {
            lucru.tinta(c.a, c.b, c.c);
        } else if (c.op == "A") {
            lucru.adauga(c.a);
        } else if (c.op == "K") {
            lucru.lista(c.a);
        } else if (c.op == "D") {
            lucru.sterge(c.a);
        } else if (c.op == "X") {
            lucru.respinge(c.a);
        } else if (c.op == "C") {
            lucru.card(c.a);
        } else if (c.op == "R") {
            lucru.deVerificat();
        } else if (c.op == "Y") {
            lucru.confirma(c.a);
        } else if (c.op == "Z") {
            rezultat(lucru.scrieRegistrul());
        } else if (c.op == "L") {
            rezultat(::symlink(c.a.c_str(), c.b.c_str()) == 0 ? 0 : errno);
        }
    }
    lucru.renunta();
    return motorlucru::oprit ? 1 : 0;
}
