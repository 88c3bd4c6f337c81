/*
 * Turns inotify events on one folder into a single callback per wake-up. deschide makes the
 * descriptor beforehand; the constructor takes ownership of one and attaches a socket notifier, or
 * stays idle if it is invalid. Each readiness signal runs citeste, which empties the queue before
 * calling m_laSchimbare.
 */
#include "platform/paza_dosar.h"

#include "platform/limita_timp.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

// Ties the numbers written out in the header to the system's own constants; a wrong digit stops
// the build.
static_assert(PazaDosar::masca
    == (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
        | IN_ATTRIB | IN_CLOSE_WRITE));

namespace {

// A share that has not answered the lookup within this is not watched now;
// the next layout pass asks again.
constexpr int msLimitaPaza = 3000;

std::shared_ptr<Descriptor> adauga(const QByteArray &cale)
{
    auto d = std::make_shared<Descriptor>(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!d->valid())
        return d;
    if (::inotify_add_watch(d->fd(), cale.constData(), PazaDosar::masca | IN_ONLYDIR) < 0)
        d->inchide();
    return d;
}

} // namespace

std::shared_ptr<Descriptor> PazaDosar::deschide(const QString &cale)
{
    const QByteArray c = QFile::encodeName(cale);
    if (c.isEmpty())
        return std::make_shared<Descriptor>();
    if (!caleLenta(cale))
        return adauga(c);
    // The lambda owns its copy of the path, because a late lookup may outlast this call.
    return inLimita<std::shared_ptr<Descriptor>>("paza:" + c.toStdString(), msLimitaPaza, [c] {
        return adauga(c);
    }).value_or(std::make_shared<Descriptor>());
}

PazaDosar::PazaDosar(Descriptor fd, std::function<void()> laSchimbare, QObject *parinte)
    : QObject(parinte)
    , m_fd(std::move(fd))
    , m_laSchimbare(std::move(laSchimbare))
{
    if (!m_fd)
        return;
    m_notificator = new QSocketNotifier(m_fd.fd(), QSocketNotifier::Read, this);
    connect(m_notificator, &QSocketNotifier::activated, this, [this] { citeste(); });
}

PazaDosar::~PazaDosar()
{
    // The notifier goes before the descriptor it watches.
    delete m_notificator;
    m_notificator = nullptr;
}

void PazaDosar::citeste()
{
    alignas(inotify_event) char buf[8192];
    bool schimbat = false;
    bool mort = false;
    // Reads until the queue is empty, which needs a non-blocking descriptor like the one adauga
    // makes; a blocking one would hang here.
    for (;;) {
        const ssize_t n = ::read(m_fd.fd(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
            // An overflow means events were lost, so it counts as a change although it names no
            // file.
            if (e->mask & (masca | IN_Q_OVERFLOW))
                schimbat = true;
            if (e->mask & IN_IGNORED)
                mort = true;
            i += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
        }
    }
    // The folder went: its watch is gone and nothing more will come.
    if (mort && m_notificator)
        m_notificator->setEnabled(false);
    if (schimbat && m_laSchimbare)
        m_laSchimbare();
}
