#include "controls/ceas.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <ctime>

namespace {

class CeasSistem : public Ceas
{
public:
    double acum() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

CeasSistem g_sistem;
std::atomic<Ceas *> g_curent{ nullptr };

} // namespace

Ceas &Ceas::curent()
{
    Ceas *c = g_curent.load(std::memory_order_acquire);
    return c ? *c : g_sistem;
}

void Ceas::foloseste(Ceas *c)
{
    g_curent.store(c, std::memory_order_release);
}

namespace {

class PereteSistem : public CeasPerete
{
public:
    double acum() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

PereteSistem g_pereteSistem;
std::atomic<CeasPerete *> g_perete{ nullptr };

} // namespace

CeasPerete &CeasPerete::curent()
{
    CeasPerete *c = g_perete.load(std::memory_order_acquire);
    return c ? *c : g_pereteSistem;
}

void CeasPerete::foloseste(CeasPerete *c)
{
    g_perete.store(c, std::memory_order_release);
}

namespace {

struct Participant
{
    QPointer<QObject> proprietar;
    std::function<bool()> pas;
    QMetaObject::Connection legatura;
};

QList<Participant> &participanti()
{
    static QList<Participant> l;
    return l;
}

QTimer *cronometru()
{
    static QPointer<QTimer> t;
    if (!t) {
        // Owned by the application, so that it ends with it.
        t = new QTimer(QCoreApplication::instance());
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(Tact::kIntervalMs);
        QObject::connect(t, &QTimer::timeout, [] { Tact::pas(); });
    }
    return t;
}

// Removes the entries of proprietar and those whose owner is gone (a
// destroyed owner's pointer is already null).
void scoate(const QObject *proprietar)
{
    participanti().removeIf([proprietar](const Participant &p) {
        const bool afara = p.proprietar.isNull() || p.proprietar == proprietar;
        if (afara)
            QObject::disconnect(p.legatura);
        return afara;
    });
    if (participanti().isEmpty())
        if (QTimer *t = cronometru(); t->isActive())
            t->stop();
}

} // namespace

void Tact::intra(QObject *proprietar, std::function<bool()> pas)
{
    if (!proprietar || contine(proprietar))
        return;
    Participant p{ proprietar, std::move(pas), {} };
    // A destroyed owner leaves at once, so the timer does not outlive it.
    p.legatura = QObject::connect(
        proprietar, &QObject::destroyed, cronometru(), [proprietar] { scoate(proprietar); });
    participanti().append(std::move(p));
    if (QTimer *t = cronometru(); !t->isActive())
        t->start();
}

void Tact::iese(QObject *proprietar)
{
    scoate(proprietar);
}

bool Tact::contine(const QObject *proprietar)
{
    for (const Participant &p : participanti())
        if (p.proprietar == proprietar)
            return true;
    return false;
}

void Tact::pas()
{
    // A step may let others in or out: walk a copy; who joins steps next frame.
    const QList<Participant> copie = participanti();
    for (const Participant &p : copie) {
        if (!p.proprietar || !contine(p.proprietar))
            continue;
        if (!p.pas())
            scoate(p.proprietar);
    }
    scoate(nullptr);
}

bool Tact::ruleaza()
{
    return cronometru()->isActive();
}
