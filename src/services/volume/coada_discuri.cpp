/*
 * Holds the process-wide disk queue, made on first use, and the clock that the probe back-offs
 * read. Waiting for the queue means adding a marker job behind the queued work and waiting for
 * that job to run.
 */
#include "services/volume/coada_discuri.h"

#include <chrono>
#include <future>
#include <memory>

#include <QElapsedTimer>

#include <mutex>

CoadaSeriala &coadaDiscuri()
{
    // Lives for the process: a probe stuck in the kernel must not hold exit.
    static CoadaSeriala *coada = new CoadaSeriala("dravona-discuri");
    return *coada;
}

bool asteaptaCoadaDiscuri(int limitaMs)
{
    // On the queue's own thread the marker could not run until this wait had ended.
    if (coadaDiscuri().peFir())
        return false;
    // Shared with the job, which may still set it after a timed-out wait has returned.
    auto gata = std::make_shared<std::promise<void>>();
    std::future<void> f = gata->get_future();
    coadaDiscuri().adauga([gata] { gata->set_value(); });
    return f.wait_for(std::chrono::milliseconds(limitaMs)) == std::future_status::ready;
}

namespace {
std::mutex g_lacatCeas;
std::function<double()> g_ceas;
}

double ceasDiscuri()
{
    {
        std::lock_guard<std::mutex> l(g_lacatCeas);
        // Runs under the lock, so the installed clock must not call back into these two functions.
        if (g_ceas)
            return g_ceas();
    }
    static QElapsedTimer pornit = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return pornit.nsecsElapsed() / 1e9;
}

void folosesteCeasDiscuri(std::function<double()> ceas)
{
    std::lock_guard<std::mutex> l(g_lacatCeas);
    g_ceas = std::move(ceas);
}
