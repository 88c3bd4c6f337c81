/*
 * Runs queued tasks one after another on a single low-priority thread. pune appends under the
 * mutex and wakes ruleaza, which takes the oldest task and runs it. The destructor sets m_gata and
 * joins, so it returns only after everything already queued has run.
 */
#include "services/backup/fir.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// From linux/ioprio.h, which older kernel headers lack.
constexpr int ioprioClassBe = 2;
// Class 2 with level 7 packs to (2 << 13) | 7 = 16391.
constexpr int ioprioClassShift = 13;
constexpr int ioprioWhoProcess = 1;

// Both calls take a thread id, so they lower this thread alone.
void coboaraPrioritatea(int nice, int ioprioBe)
{
    const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
    ::syscall(
        SYS_ioprio_set, ioprioWhoProcess, tid, (ioprioClassBe << ioprioClassShift) | ioprioBe);
}

} // namespace

FirSerial::FirSerial(int nice, int ioprioBe)
    : m_fir([this, nice, ioprioBe] { ruleaza(nice, ioprioBe); })
{ }

FirSerial::~FirSerial()
{
    {
        std::lock_guard l(m_mutex);
        m_gata = true;
    }
    m_cv.notify_all();
    m_fir.join();
}

void FirSerial::pune(std::function<void()> sarcina)
{
    {
        std::lock_guard l(m_mutex);
        m_sarcini.push_back(std::move(sarcina));
    }
    m_cv.notify_one();
}

void FirSerial::ruleaza(int nice, int ioprioBe)
{
    coboaraPrioritatea(nice, ioprioBe);
    for (;;) {
        std::function<void()> sarcina;
        {
            std::unique_lock l(m_mutex);
            m_cv.wait(l, [this] { return m_gata || !m_sarcini.empty(); });
            if (m_sarcini.empty())
                return;
            sarcina = std::move(m_sarcini.front());
            m_sarcini.pop_front();
        }
        // Called with the mutex released, so a task may itself call pune without deadlock.
        sarcina();
    }
}
