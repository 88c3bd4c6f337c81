#pragma once

#include <QPointer>
#include <QTimer>

// A one-shot timer in its slot: it replaces the old one there,
// so a timer that was only stopped stays present until then, and a timer
// that is gone reads as never armed. Every delayed step of the panel and of
// the import flow is made here.
inline QTimer *cronNou(QPointer<QTimer> &loc, QObject *parinte, int ms)
{
    if (loc) {
        loc->stop();
        loc->deleteLater();
    }
    auto *t = new QTimer(parinte);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(ms);
    loc = t;
    return t;
}

// Stops and forgets the timer in its slot.
inline void cronOprit(QPointer<QTimer> &loc)
{
    if (loc) {
        loc->stop();
        loc->deleteLater();
    }
    loc = nullptr;
}
