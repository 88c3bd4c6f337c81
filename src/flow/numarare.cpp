#include "flow/numarare.h"

#include "platform/descriptor.h"
#include "services/motor/prezenta.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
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

// Names of one folder to look at, a slice of it at most kFelie long; rel: the
// folder's path below the card's root, "" or ending in '/'.
struct Sarcina
{
    std::shared_ptr<Descriptor> dosar;
    std::string rel;
    std::vector<std::string> nume;
};

// A regular file of the card, with the stat of its own name in the
// destination made on the walk's threads (the search needs it for nearly
// every file, and on a slow drive stats in parallel hide their wait).
struct FisierCard
{
    std::string ordine; // prezenta::cheieOrdine
    std::string baza;
    off_t marime = 0;
    timespec mtime{};
    struct stat inTinta
    {
    };
    int errTinta = ENOENT;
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
        citesteDosar(std::make_shared<Descriptor>(std::move(radacina)), std::string());
        std::vector<std::thread> t;
        for (int i = 1; i < fire; ++i)
            t.emplace_back([this] { lucreaza(); });
        lucreaza();
        for (std::thread &x : t)
            x.join();
        // The engine's own search, in the engine's list order: each name of
        // the destination serves one card file at most.
        std::vector<const FisierCard *> ordine;
        ordine.reserve(m_fisiere.size());
        for (const FisierCard &f : m_fisiere)
            ordine.push_back(&f);
        std::sort(ordine.begin(), ordine.end(),
            [](const FisierCard *a, const FisierCard *b) { return a->ordine < b->ordine; });
        Numarare n;
        prezenta::Potrivire p(m_tinta, {}, prezenta::citesteRegistrul(m_tinta));
        for (const FisierCard *pf : ordine) {
            const FisierCard &f = *pf;
            ++n.fisiere;
            const prezenta::Fel fel = p.cauta(f.baza, f.marime, f.mtime,
                                           f.errTinta == 0 ? &f.inTinta : nullptr, f.errTinta)
                                          .fel;
            if (fel == prezenta::Fel::Prezent)
                ++n.deja;
            else if (fel != prezenta::Fel::Neverificat) // verified, not copied again
                n.bytes += qint64(f.marime);
        }
        return n;
    }

private:
    // Reads a folder's names (hidden ones left out) into slices of work.
    void citesteDosar(std::shared_ptr<Descriptor> d, const std::string &rel)
    {
        const int dup = ::dup(d->fd());
        DIR *dir = dup >= 0 ? ::fdopendir(dup) : nullptr;
        if (!dir) {
            if (dup >= 0)
                ::close(dup);
            return;
        }
        std::vector<Sarcina> noi;
        Sarcina s{ d, rel, {} };
        while (const dirent *e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            s.nume.emplace_back(e->d_name);
            if (s.nume.size() == kFelie) {
                noi.push_back(std::move(s));
                s = Sarcina{ d, rel, {} };
            }
        }
        ::closedir(dir);
        if (!s.nume.empty())
            noi.push_back(std::move(s));
        if (noi.empty())
            return;
        {
            const std::lock_guard<std::mutex> l(m_lacat);
            for (Sarcina &x : noi)
                m_coada.push_back(std::move(x));
        }
        m_cv.notify_all();
    }

    void lucreaza()
    {
        std::vector<FisierCard> gasite;
        std::unique_lock<std::mutex> l(m_lacat);
        for (;;) {
            m_cv.wait(l, [this] { return !m_coada.empty() || m_active == 0; });
            if (m_coada.empty())
                break;
            Sarcina s = std::move(m_coada.front());
            m_coada.pop_front();
            ++m_active;
            l.unlock();
            for (const std::string &nume : s.nume)
                priveste(s, nume, gasite);
            l.lock();
            --m_active;
            if (m_active == 0 && m_coada.empty())
                m_cv.notify_all();
        }
        for (FisierCard &f : gasite)
            m_fisiere.push_back(std::move(f));
    }

    void priveste(const Sarcina &s, const std::string &nume, std::vector<FisierCard> &gasite)
    {
        struct stat st;
        if (::fstatat(s.dosar->fd(), nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(
                s.dosar->fd(), nume.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                citesteDosar(std::make_shared<Descriptor>(sub), s.rel + nume + '/');
            return;
        }
        if (!S_ISREG(st.st_mode))
            return;
        FisierCard f;
        f.ordine = prezenta::cheieOrdine(s.rel + nume, st.st_size);
        f.baza = nume;
        f.marime = st.st_size;
        f.mtime = st.st_mtim;
        if (m_tinta >= 0)
            f.errTinta = ::fstatat(m_tinta, nume.c_str(), &f.inTinta, AT_SYMLINK_NOFOLLOW) == 0
                ? 0
                : errno;
        gasite.push_back(std::move(f));
    }

    const int m_tinta;
    std::mutex m_lacat;
    std::condition_variable m_cv;
    std::deque<Sarcina> m_coada;
    int m_active = 0;
    std::vector<FisierCard> m_fisiere;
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

QString tintaCompusa(const QString &drive, const QString &folder)
{
    return drive + u'/' + folder;
}
