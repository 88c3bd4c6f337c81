#include "platform/lucru_fundal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Registru
{
    std::mutex lacat;
    std::condition_variable gol;
    std::map<unsigned long long, std::function<void()>> lucrari;
    unsigned long long urmator = 1;
    std::atomic<bool> seIncheie{ false };
    std::atomic<bool> rutina{ false };
};

// Never destroyed: work that outlived the wait may still reach it while the
// process's static data goes.
Registru &registru()
{
    static Registru *r = new Registru;
    return *r;
}

// Marks the end and asks every piece of work that can be stopped to stop;
// the stops run outside the lock, since one may wait for its own work.
void cereOprirea(Registru &r)
{
    r.seIncheie = true;
    std::vector<std::function<void()>> opriri;
    {
        std::lock_guard<std::mutex> l(r.lacat);
        for (auto &[id, f] : r.lucrari)
            if (f)
                opriri.push_back(f);
    }
    for (const std::function<void()> &f : opriri)
        f();
}

// Programs that end without incheie() (tests, a failed start) still stop and
// wait for their work while the application object goes, before the static
// data. Nothing is delivered then, the application being half gone: the calls
// posted to it are dropped, which also frees a worker waiting for one.
void laDistrugereaAplicatiei()
{
    Registru &r = registru();
    cereOprirea(r);
    for (int i = 0; i < 500; ++i) {
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
        std::unique_lock<std::mutex> l(r.lacat);
        if (r.gol.wait_for(l, std::chrono::milliseconds(20), [&] { return r.lucrari.empty(); }))
            return;
    }
}

void pregatesteRutina()
{
    Registru &r = registru();
    if (r.rutina.load())
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!r.rutina.exchange(true))
        qAddPostRoutine(laDistrugereaAplicatiei);
}

} // namespace

namespace LucruFundal {

Jeton::Jeton()
    : Jeton(std::function<void()>())
{ }

Jeton::Jeton(std::function<void()> opreste)
{
    pregatesteRutina();
    Registru &r = registru();
    std::lock_guard<std::mutex> l(r.lacat);
    m_id = r.urmator++;
    r.lucrari.emplace(m_id, std::move(opreste));
}

Jeton::~Jeton()
{
    Registru &r = registru();
    std::function<void()> opreste;
    {
        std::lock_guard<std::mutex> l(r.lacat);
        auto it = r.lucrari.find(m_id);
        if (it != r.lucrari.end()) {
            opreste = std::move(it->second);
            r.lucrari.erase(it);
        }
        if (r.lucrari.empty())
            r.gol.notify_all();
    }
    // opreste goes out here, outside the lock.
}

bool seIncheie()
{
    return registru().seIncheie.load();
}

bool incheie(int limitaMs)
{
    Registru &r = registru();
    cereOprirea(r);
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            std::unique_lock<std::mutex> l(r.lacat);
            if (r.gol.wait_for(l, std::chrono::milliseconds(20), [&] { return r.lucrari.empty(); }))
                return true;
        }
        if (t.elapsed() >= limitaMs)
            return false;
        // A worker may be waiting for a call of its own on the main thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

int inCurs()
{
    Registru &r = registru();
    std::lock_guard<std::mutex> l(r.lacat);
    return int(r.lucrari.size());
}

} // namespace LucruFundal
