#pragma once

#include "platform/coada_seriala.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

// The serial disk queue. Volume and card discovery, their caches and every
// probe of a mounted file system run only here, one after another, so a slow
// volume delays the next refresh instead of running beside it.
CoadaSeriala &coadaDiscuri();

// Runs lucru on the disk queue and hands its result to apoi on the main
// thread; apoi is dropped when context is gone by then.
template <class T>
void peCoadaDiscuri(QObject *context, std::function<T()> lucru, std::function<void(T)> apoi)
{
    QPointer<QObject> ctx(context);
    coadaDiscuri().adauga([ctx, lucru = std::move(lucru), apoi = std::move(apoi)] {
        T rez = lucru();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ctx, apoi, rez = std::move(rez)] {
                if (ctx)
                    apoi(rez);
            },
            Qt::QueuedConnection);
    });
}

// Waits until the work queued so far has run, at most limitaMs; false when
// the limit passed first (a probe stuck in the kernel) or when called on the
// queue itself. For the owner of work in flight before it goes: the process's
// static data must outlive what the queue still runs.
bool asteaptaCoadaDiscuri(int limitaMs);

// Monotonic seconds for the probe back-offs; tests hand in their own clock.
double ceasDiscuri();
void folosesteCeasDiscuri(std::function<double()> ceas);
