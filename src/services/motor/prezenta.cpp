/*
 * Decides which name a card file has, or will get, in the destination folder, and keeps the
 * on-disk ledger of copies not yet verified. The cauta variants and urmatorul all end in cautaDe,
 * which walks the numbered names of one base and stops at the first that is free or already holds
 * the file. Threads share the set of taken keys, guarded by m_mx; the rejected files and the
 * unverified keys are only read after construction. Ledger functions work relative to an open
 * folder descriptor and report failures as errno values, except the reader, which gives an empty
 * list.
 */
#include "services/motor/prezenta.h"

#include "platform/descriptor.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace prezenta {

namespace {

constexpr long long kNsPeSecunda = 1000000000;
// A folder holding this many clashing names is not searched further.
constexpr int kCandidati = 100000;
// A ledger larger than this is not ours.
constexpr off_t kRegistruMax = off_t(64) << 20;

} // namespace

std::string candidat(const std::string &baza, int n)
{
    // The first candidate is the plain name, so numbering starts at 2.
    if (n == 1)
        return baza;
    const size_t punct = baza.rfind('.');
    // A dot in first place starts a hidden name, not an extension: ".abc" gives ".abc__2", while
    // "a.tar.gz" gives "a.tar__2.gz".
    if (punct == std::string::npos || punct == 0)
        return baza + "__" + std::to_string(n);
    return baza.substr(0, punct) + "__" + std::to_string(n) + baza.substr(punct);
}

bool subOSecunda(const timespec &a, const timespec &b)
{
    const long long ds = static_cast<long long>(a.tv_sec) - static_cast<long long>(b.tv_sec);
    // Leaving here for distant times also keeps the multiplication below from overflowing. Two
    // seconds apart can never be under 1 s, but one can: 10.9 s and 11.1 s give ds = -1 and d =
    // -200000000, a match.
    if (ds > 1 || ds < -1)
        return false;
    const long long d = ds * kNsPeSecunda + (static_cast<long long>(a.tv_nsec) - b.tv_nsec);
    return d > -kNsPeSecunda && d < kNsPeSecunda;
}

std::string cheie(const std::string &nume)
{
    bool ascii = true;
    for (const char c : nume)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        const QString s = QString::fromUtf8(nume.data(), qsizetype(nume.size()));
        const QByteArray inapoi = s.toUtf8();
        // Bytes that are not valid UTF-8 do not survive the round trip. Such a name falls through
        // to ASCII folding, which leaves its odd bytes alone; otherwise different broken names
        // could fold to one key.
        if (inapoi.size() == qsizetype(nume.size())
            && std::equal(nume.begin(), nume.end(), inapoi.constData()))
            return s.toCaseFolded().toStdString();
    }
    std::string r = nume;
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

std::string cheieOrdine(const std::string &cale, long long marime)
{
    return cale + '\t' + std::to_string(marime);
}

std::vector<std::string> numeleRegistrului(int dir)
{
    std::vector<std::string> r;
    if (dir < 0)
        return r;
    const Descriptor fd(::openat(dir, kRegistru, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    // The open does not follow a link or wait on a pipe, and what it opened is checked on the
    // descriptor itself. Whatever is refused here reads as an empty ledger.
    if (!fd || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kRegistruMax)
        return r;
    std::string text(size_t(st.st_size), '\0');
    size_t citit = 0;
    while (citit < text.size()) {
        const ssize_t n = ::read(fd.fd(), text.data() + citit, text.size() - citit);
        if (n < 0 && errno == EINTR)
            continue;
        // A ledger that shrank or failed midway keeps the bytes read so far; the resize below
        // drops the unread tail.
        if (n <= 0)
            break;
        citit += size_t(n);
    }
    text.resize(citit);
    // A record cut short by a crash still counts: it can only make a copy
    // verified once more.
    for (size_t i = 0; i < text.size();) {
        size_t z = text.find('\0', i);
        if (z == std::string::npos)
            z = text.size();
        if (z > i)
            r.push_back(text.substr(i, z - i));
        i = z + 1;
    }
    return r;
}

std::unordered_set<std::string> citesteRegistrul(int dir)
{
    std::unordered_set<std::string> r;
    for (const std::string &n : numeleRegistrului(dir))
        r.insert(cheie(n));
    return r;
}

namespace {

int scrieTot(int fd, const std::string &text)
{
    for (size_t scris = 0; scris < text.size();) {
        const ssize_t n = ::write(fd, text.data() + scris, text.size() - scris);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno and would repeat forever, so it is reported as EIO.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        scris += size_t(n);
    }
    return 0;
}

} // namespace

int adaugaInRegistru(int dir, const std::vector<std::string> &nume)
{
    if (nume.empty())
        return 0;
    Descriptor fd(
        ::openat(dir, kRegistru, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    bool nou = false;
    if (!fd && errno == ENOENT) {
        // O_EXCL makes this fail with EEXIST if the name appeared since the first open, so nou
        // stays true only for a file created here.
        fd = Descriptor(::openat(
            dir, kRegistru, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        nou = true;
    }
    struct stat st;
    if (!fd)
        return errno;
    if (::fstat(fd.fd(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    std::string text;
    // A record cut short by a crash is ended first, or it would swallow the
    // next name.
    char ultim = '\0';
    if (st.st_size > 0 && ::pread(fd.fd(), &ultim, 1, st.st_size - 1) == 1 && ultim != '\0')
        text.push_back('\0');
    for (const std::string &n : nume) {
        text.append(n);
        text.push_back('\0');
    }
    if (const int e = scrieTot(fd.fd(), text))
        return e;
    // The caller gives the copies their names after this returns, so the records must already be
    // on the drive.
    if (::fsync(fd.fd()) != 0)
        return errno;
    if (const int e = fd.inchide())
        return e;
    // A new ledger's name is durable only once the folder is.
    if (nou && ::fsync(dir) != 0)
        return errno;
    return 0;
}

int rescrieRegistrul(int dir, const std::set<std::string> &nume)
{
    if (nume.empty()) {
        // A ledger already gone counts as removed; the folder is still synced so that the removal
        // lasts.
        if (::unlinkat(dir, kRegistru, 0) != 0 && errno != ENOENT)
            return errno;
        return ::fsync(dir) == 0 ? 0 : errno;
    }
    // One left by an interrupted run would make the O_EXCL open below fail.
    const std::string temporar = std::string(kRegistru) + ".nou";
    ::unlinkat(dir, temporar.c_str(), 0);
    Descriptor fd(::openat(
        dir, temporar.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return errno;
    std::string text;
    for (const std::string &n : nume) {
        text.append(n);
        text.push_back('\0');
    }
    int e = scrieTot(fd.fd(), text);
    // The data is synced before the rename, so after a crash the ledger's name does not lead to
    // half-written content.
    if (e == 0 && ::fsync(fd.fd()) != 0)
        e = errno;
    // The close runs even after a failure, but its error is kept only when there was no earlier
    // one.
    if (const int c = fd.inchide(); e == 0)
        e = c;
    if (e == 0 && ::renameat(dir, temporar.c_str(), dir, kRegistru) != 0)
        e = errno;
    // The old ledger is still in place here; only the temporary file goes.
    if (e != 0) {
        ::unlinkat(dir, temporar.c_str(), 0);
        return e;
    }
    return ::fsync(dir) == 0 ? 0 : errno;
}

Potrivire::Potrivire(int dir, Respinse respinse, std::unordered_set<std::string> neverificate)
    : m_dir(dir)
    , m_respinse(std::move(respinse))
    , m_neverificate(std::move(neverificate))
{ }

bool Potrivire::ia(const std::string &k)
{
    const std::lock_guard<std::mutex> l(m_mx);
    // Testing and taking are one step under the lock, so two threads cannot both get a key. False
    // means it was already taken.
    return m_luate.insert(k).second;
}

Gasit Potrivire::cauta(const std::string &baza, off_t marime, const timespec &mtime,
    const struct stat *primul, int errPrimul)
{
    Timp t;
    t.stiut = &mtime;
    return cautaDe(baza, marime, t, 1, primul, errPrimul);
}

Gasit Potrivire::cautaCuTimp(
    const std::string &baza, off_t marime, const std::function<bool(timespec *)> &timp)
{
    Timp t;
    t.cere = &timp;
    return cautaDe(baza, marime, t, 1, nullptr, 0);
}

bool Potrivire::Timp::potriveste(const timespec &t)
{
    if (stiut)
        return subOSecunda(t, *stiut);
    // The answer is remembered, failure included, so later candidates of the same size do not ask
    // the card again.
    if (stare == 0)
        stare = (*cere)(&citit) ? 1 : -1;
    return stare == 1 && subOSecunda(t, citit);
}

Gasit Potrivire::urmatorul(const std::string &baza, off_t marime, const timespec &mtime, int n)
{
    {
        const std::lock_guard<std::mutex> l(m_mx);
        // The name belongs to someone else's file now, so a later card file may still match it.
        // With n = 1 the base is released and the search resumes at base__2.
        m_luate.erase(cheie(candidat(baza, n)));
    }
    Timp t;
    t.stiut = &mtime;
    return cautaDe(baza, marime, t, n + 1, nullptr, 0);
}

Gasit Potrivire::cautaDe(const std::string &baza, off_t marime, Timp mtime, int deLa,
    const struct stat *primul, int errPrimul)
{
    for (int n = deLa; n <= kCandidati; ++n) {
        Gasit g;
        g.nume = candidat(baza, n);
        g.n = n;
        const std::string k = cheie(g.nume);
        {
            const std::lock_guard<std::mutex> l(m_mx);
            // Only a shortcut that saves a stat; the call to ia further down is what settles who
            // gets the name.
            if (m_luate.count(k))
                continue;
        }
        // Without a folder the names are still taken, so two card files called a.jpg get a.jpg and
        // a__2.jpg.
        if (m_dir < 0) {
            if (!ia(k))
                continue;
            g.fel = Fel::Lipsa;
            return g;
        }
        struct stat st;
        int err = 0;
        // The caller's stat describes the plain name only, so later candidates are looked up here.
        if (n == 1 && primul)
            st = *primul;
        else if (n == 1 && errPrimul != 0)
            err = errPrimul;
        else if (::fstatat(m_dir, g.nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            err = errno;
        // The first free name ends the search: if base is missing, a matching base__2 is not
        // looked at and the file goes to base.
        if (err == ENOENT) {
            if (!ia(k))
                continue; // taken meanwhile by a copy being named
            g.fel = Fel::Lipsa;
            return g;
        }
        // Any other error leaves the question open. Moving to the next name could copy a file that
        // is already there.
        if (err != 0) {
            g.fel = Fel::Eroare;
            g.err = err;
            return g;
        }
        // A bad copy still occupies its name, so the search goes on to the next number.
        if (m_respinse.count({ st.st_dev, st.st_ino }))
            continue;
        // The time is tested last because asking for it may cost a call to the card. Links are not
        // followed by the stat, so one is not a regular file and never matches.
        if (!S_ISREG(st.st_mode) || st.st_size != marime || !mtime.potriveste(st.st_mtim))
            continue;
        if (!ia(k))
            continue;
        g.fel = m_neverificate.count(k) ? Fel::Neverificat : Fel::Prezent;
        return g;
    }
    // fel keeps its default, Eroare: all candidates were used up.
    Gasit g;
    g.err = EMLINK;
    return g;
}

} // namespace prezenta
