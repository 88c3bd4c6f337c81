/*
 * Reads the engine's requests from standard input on one thread and replaces status files on
 * another, so the main thread blocks on neither. The reader splits the input into fields, passes
 * "W" to the Scriitor, handles "J" itself and queues the rest for urmatoarea. Each queue has its
 * own mutex and condition variable; end of input, an unknown request or a signal ends the reading.
 */
#include "services/motor/motor_cereri.h"

#include "services/date/jurnal.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace motorlucru {

volatile sig_atomic_t oprit = 0;
std::atomic<bool> intrareInchisa{ false };

namespace {

// NUL-terminated fields from standard input.
class Intrare
{
public:
    // False at end of input or when a signal asks us to go.
    bool camp(std::string *out)
    {
        out->clear();
        for (;;) {
            if (m_poz < m_buf.size()) {
                const size_t nul = m_buf.find('\0', m_poz);
                if (nul != std::string::npos) {
                    out->append(m_buf, m_poz, nul - m_poz);
                    m_poz = nul + 1;
                    return true;
                }
                // No NUL in the rest of the buffer: keep the piece and read on, so "ab" followed
                // by "c\0" gives "abc".
                out->append(m_buf, m_poz, std::string::npos);
                m_buf.clear();
                m_poz = 0;
            }
            char bucata[65536];
            const ssize_t n = ::read(0, bucata, sizeof bucata);
            if (n < 0 && errno == EINTR && !oprit)
                continue;
            // A field cut off before its NUL counts as no field, whatever out already holds.
            if (n <= 0 || oprit)
                return false;
            m_buf.assign(bucata, size_t(n));
            m_poz = 0;
        }
    }

private:
    std::string m_buf;
    size_t m_poz = 0;
};

} // namespace

int scrieAtomic(const std::string &cale, const std::string &text)
{
    // In the target's own directory, since rename cannot cross file systems.
    const std::string tmp = cale + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int err = 0;
    for (size_t scris = 0; err == 0 && scris < text.size();) {
        const ssize_t n = ::write(fd, text.data() + scris, text.size() - scris);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            scris += size_t(n);
    }
    // A close may report a write error that write did not; the first error is the one kept.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmp.c_str(), cale.c_str()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(tmp.c_str());
    return err;
}

Scriitor::Scriitor()
    : m_fir([this] { bucla(); })
{ }

Scriitor::~Scriitor()
{
    {
        std::lock_guard<std::mutex> l(m_lacat);
        m_gata = true;
    }
    m_cv.notify_one();
    m_fir.join();
}

void Scriitor::pune(std::string cale, std::string text)
{
    {
        std::lock_guard<std::mutex> l(m_lacat);
        // A text still waiting for the same path is replaced: with text 1 being written, 2 and
        // then 3 put here, only 3 is written next.
        m_deScris[std::move(cale)] = std::move(text);
    }
    m_cv.notify_one();
}

void Scriitor::bucla()
{
    std::unique_lock<std::mutex> l(m_lacat);
    for (;;) {
        m_cv.wait(l, [this] { return !m_deScris.empty() || m_gata; });
        // The wait ended with nothing to write, so m_gata is set; a text still pending at shutdown
        // goes through one more round first.
        if (m_deScris.empty())
            return;
        std::map<std::string, std::string> lot;
        // Taking the whole map lets pune go on filling it while the files are written without the
        // lock.
        lot.swap(m_deScris);
        l.unlock();
        for (const auto &[cale, text] : lot)
            scrieAtomic(cale, text);
        l.lock();
    }
}

Cereri::Cereri(Scriitor *scriitor)
    : m_scriitor(scriitor)
{
    // Never joined: it may sit in read(2) until the process ends.
    std::thread([this] { citeste(); }).detach();
}

bool Cereri::urmatoarea(Cerere *c)
{
    std::unique_lock<std::mutex> l(m_lacat);
    while (m_coada.empty() && !m_sfarsit) {
        if (oprit)
            return false;
        // The signal handler only sets oprit and notifies nobody, so the wait wakes by itself to
        // look at it.
        m_cv.wait_for(l, std::chrono::milliseconds(200));
    }
    if (m_coada.empty())
        return false;
    *c = std::move(m_coada.front());
    m_coada.pop_front();
    return true;
}

void Cereri::citeste()
{
    Intrare in;
    Cerere c;
    for (;;) {
        if (!in.camp(&c.op))
            break;
        // How many fields follow the op: "T" takes a, b and c, "R" none. Without a known count the
        // start of the next request cannot be found, so -1 ends the reading.
        const int campuri = c.op == "T"                 ? 3
            : c.op == "W" || c.op == "L" || c.op == "J" ? 2
            : c.op == "D" || c.op == "X" || c.op == "A" || c.op == "K" || c.op == "C" || c.op == "Y"
            ? 1
            : c.op == "R" || c.op == "Z" ? 0
                                         : -1;
        if (campuri < 0 || (campuri >= 1 && !in.camp(&c.a)) || (campuri >= 2 && !in.camp(&c.b))
            || (campuri >= 3 && !in.camp(&c.c)))
            break; // a request we do not know, or cut short
        if (c.op == "W") {
            m_scriitor->pune(c.a, c.b); // failures ignored, unanswered
            continue;
        }
        if (c.op == "J") {
            // In the order sent, beside the status writes; unanswered.
            Jurnal::scrieIn(QFile::decodeName(c.a.c_str()), c.b);
            continue;
        }
        std::lock_guard<std::mutex> l(m_lacat);
        m_coada.push_back(std::move(c));
        m_cv.notify_one();
        c = Cerere();
    }
    // Seen by a main thread busy with a list, which is not waiting in urmatoarea; requests already
    // queued are still handed out after m_sfarsit.
    intrareInchisa = true;
    std::lock_guard<std::mutex> l(m_lacat);
    m_sfarsit = true;
    m_cv.notify_one();
}

} // namespace motorlucru
