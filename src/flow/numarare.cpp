/*
 * Counts a card's files with four threads that share one queue of name slices. Reading a folder
 * queues its names, and looking at a name either counts a file or reads a subfolder, which queues
 * more. The walk ends when the queue is empty and no thread holds a slice, since only a held slice
 * can add work.
 */
#include "flow/numarare.h"

#include "platform/descriptor.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kNsPeSecunda = 1000000000;

// |a - b| < 1 s, in whole nanoseconds (a double loses them at today's epoch).
bool subOSecunda(const timespec &a, const timespec &b)
{
    // The seconds are compared first, which keeps the product below small. For 10.9 s and 11.1 s,
    // ds is -1 and d is -200000000, so they match although the whole seconds differ.
    const qint64 ds = qint64(a.tv_sec) - qint64(b.tv_sec);
    if (ds > 1 || ds < -1)
        return false;
    const qint64 d = ds * kNsPeSecunda + (qint64(a.tv_nsec) - qint64(b.tv_nsec));
    return d > -kNsPeSecunda && d < kNsPeSecunda;
}

// Names of one folder to look at, a slice of it at most kFelie long.
struct Sarcina
{
    // Shared by the slices of one folder, so its descriptor stays open until the last of them is
    // done.
    std::shared_ptr<Descriptor> dosar;
    std::vector<std::string> nume;
};
constexpr size_t kFelie = 128;

// A card's folders walked by a few threads at once: on a card read through
// FUSE every stat is a round trip to the driver, and several in flight hide
// most of their wait.
class Plimbare
{
public:
    // tinta is borrowed: the caller keeps it open until ruleaza returns. A negative value means
    // there is nothing to compare with.
    explicit Plimbare(int tinta)
        : m_tinta(tinta)
    { }

    Numarare ruleaza(Descriptor radacina, int fire)
    {
        // The root is read before any thread starts; a thread that met an empty queue with nobody
        // active would leave at once.
        citesteDosar(std::make_shared<Descriptor>(std::move(radacina)));
        std::vector<std::thread> t;
        for (int i = 1; i < fire; ++i)
            t.emplace_back([this] { lucreaza(); });
        // The calling thread works too, so fire = 4 starts three more. m_total is read after the
        // joins, when nobody writes to it.
        lucreaza();
        for (std::thread &x : t)
            x.join();
        return m_total;
    }

private:
    // Reads a folder's names (hidden ones left out) into slices of work.
    void citesteDosar(std::shared_ptr<Descriptor> d)
    {
        // closedir closes the descriptor it was given, so the listing uses a duplicate and d stays
        // open for the fstatat and openat calls on its names.
        const int dup = ::dup(d->fd());
        DIR *dir = dup >= 0 ? ::fdopendir(dup) : nullptr;
        if (!dir) {
            if (dup >= 0)
                ::close(dup);
            return;
        }
        std::vector<Sarcina> noi;
        Sarcina s{ d, {} };
        while (const dirent *e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            s.nume.emplace_back(e->d_name);
            if (s.nume.size() == kFelie) {
                noi.push_back(std::move(s));
                s = Sarcina{ d, {} };
            }
        }
        ::closedir(dir);
        if (!s.nume.empty())
            noi.push_back(std::move(s));
        if (noi.empty())
            return;
        {
            // Taken here, so the caller must not hold the lock; lucreaza releases it before
            // looking at names.
            const std::lock_guard<std::mutex> l(m_lacat);
            for (Sarcina &x : noi)
                m_coada.push_back(std::move(x));
        }
        m_cv.notify_all();
    }

    void lucreaza()
    {
        Numarare n;
        std::unique_lock<std::mutex> l(m_lacat);
        for (;;) {
            // An empty queue alone is no reason to leave: a thread still at work may find a
            // subfolder.
            m_cv.wait(l, [this] { return !m_coada.empty() || m_active == 0; });
            if (m_coada.empty())
                break;
            Sarcina s = std::move(m_coada.front());
            m_coada.pop_front();
            // Raised under the same lock as the pop, so the others cannot see an empty queue and
            // no active thread while this slice is in hand.
            ++m_active;
            l.unlock();
            for (const std::string &nume : s.nume)
                priveste(s.dosar, nume, n);
            l.lock();
            --m_active;
            // Wakes the threads still waiting, so they see the end and leave.
            if (m_active == 0 && m_coada.empty())
                m_cv.notify_all();
        }
        // The lock is held again here, and each thread adds its own counts once.
        m_total.fisiere += n.fisiere;
        m_total.deja += n.deja;
        m_total.bytes += n.bytes;
    }

    void priveste(const std::shared_ptr<Descriptor> &d, const std::string &nume, Numarare &n)
    {
        struct stat st;
        if (::fstatat(d->fd(), nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(st.st_mode)) {
            const int sub
                = ::openat(d->fd(), nume.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                citesteDosar(std::make_shared<Descriptor>(sub));
            return;
        }
        if (!S_ISREG(st.st_mode))
            return;
        ++n.fisiere;
        struct stat t;
        // The name is looked up directly in the destination, whatever subfolder of the card the
        // file came from.
        if (m_tinta >= 0 && ::fstatat(m_tinta, nume.c_str(), &t, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(t.st_mode) && t.st_size == st.st_size
            && subOSecunda(t.st_mtim, st.st_mtim)) {
            ++n.deja;
            return;
        }
        n.bytes += qint64(st.st_size);
    }

    const int m_tinta;
    std::mutex m_lacat;
    std::condition_variable m_cv;
    std::deque<Sarcina> m_coada;
    int m_active = 0;
    Numarare m_total;
};

} // namespace

Numarare numaraCardul(const QString &card, const QString &tinta)
{
    Descriptor t;
    if (!tinta.isEmpty())
        t = Descriptor(
            ::open(QFile::encodeName(tinta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Descriptor radacina(
        ::open(QFile::encodeName(card).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!radacina)
        return {};
    return Plimbare(t.fd()).ruleaza(std::move(radacina), 4);
}
