#include "platform/coada_seriala.h"

#include "platform/lucru_fundal.h"

#include <future>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// From linux/ioprio.h, which older kernel headers lack.
constexpr int ioprioClassBe = 2;
constexpr int ioprioClassShift = 13;
constexpr int ioprioWhoProcess = 1;

// Both calls take a thread id, so they change the calling thread alone.
void aplica(CoadaSeriala::Prioritate p)
{
    const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
    if (p.nice != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), p.nice);
    // The class sits above the level bits: level 7 gives (2 << 13) | 7 = 16391.
    if (p.ioBestEffort >= 0) {
        ::syscall(SYS_ioprio_set, ioprioWhoProcess, tid,
            (ioprioClassBe << ioprioClassShift) | p.ioBestEffort);
    }
}

} // namespace

CoadaSeriala::CoadaSeriala(const char *nume)
    : CoadaSeriala(nume, Prioritate{})
{ }

CoadaSeriala::CoadaSeriala(const char *nume, Prioritate prioritate)
{
    m_fir = std::thread([this, prioritate] { bucla(prioritate); });
    // The kernel keeps at most 15 characters of a thread name.
    char scurt[16] = {};
    for (int i = 0; i < 15 && nume[i]; ++i)
        scurt[i] = nume[i];
    pthread_setname_np(m_fir.native_handle(), scurt);
}

CoadaSeriala::~CoadaSeriala()
{
    {
        std::lock_guard<std::mutex> l(m_lacat);
        m_oprit = true;
    }
    m_semnal.notify_one();
    if (m_fir.joinable())
        m_fir.join();
}

void CoadaSeriala::adauga(std::function<void()> lucru)
{
    // Counted from now: a task still waiting its turn runs later, maybe
    // while the process ends.
    auto jeton = LucruFundal::jeton();
    {
        std::lock_guard<std::mutex> l(m_lacat);
        m_lucrari.push_back([jeton, lucru = std::move(lucru)] { lucru(); });
    }
    m_semnal.notify_one();
}

void CoadaSeriala::asteapta(const std::function<void()> &lucru)
{
    std::promise<void> gata;
    // Capturing by reference works because the caller stays in this function until lucru has run.
    adauga([&] {
        lucru();
        gata.set_value();
    });
    gata.get_future().wait();
}

void CoadaSeriala::bucla(Prioritate prioritate)
{
    aplica(prioritate);
    for (;;) {
        std::function<void()> lucru;
        {
            std::unique_lock<std::mutex> l(m_lacat);
            m_semnal.wait(l, [this] { return m_oprit || !m_lucrari.empty(); });
            // The stop flag alone does not end the loop: tasks already queued still run, so the
            // join in the destructor lasts until the queue is empty.
            if (m_lucrari.empty())
                return;
            lucru = std::move(m_lucrari.front());
            m_lucrari.pop_front();
        }
        // Runs with the mutex released, so a task may itself call adauga.
        lucru();
    }
}
