#include "controls/ceas.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <ctime>

namespace {

// The system's clocks, read by whoever installed none.
template <clockid_t id, class B>
class CeasSistem : public B
{
public:
    double acum() const override
    {
        timespec ts{};
        clock_gettime(id, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

template <class T>
T &sistem();
template <>
Ceas &sistem<Ceas>()
{
    static CeasSistem<CLOCK_MONOTONIC, Ceas> c;
    return c;
}
template <>
CeasPerete &sistem<CeasPerete>()
{
    static CeasSistem<CLOCK_REALTIME, CeasPerete> c;
    return c;
}

template <class T>
std::atomic<T *> g_instalat{ nullptr };

} // namespace

template <class T>
T &CeasInlocuibil<T>::curent()
{
    T *c = g_instalat<T>.load(std::memory_order_acquire);
    return c ? *c : sistem<T>();
}

template <class T>
void CeasInlocuibil<T>::foloseste(T *c)
{
    g_instalat<T>.store(c, std::memory_order_release);
}

template class CeasInlocuibil<Ceas>;
template class CeasInlocuibil<CeasPerete>;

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
