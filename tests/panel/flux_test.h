#pragma once

// The panel's tests run the real import flow on the machine's real disk
// queue, but never scan the machine: the card and drive scans return what the
// test put there. A scan already queued when the test changes the list
// returns the new list too, so no late answer from the system replaces it.
#include "flow/flux_import.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

class ScanariTest
{
public:
    // Hands the flow's scans to this object; the lists start empty.
    void leaga(FluxImport &f)
    {
        m_date = std::make_shared<Date>();
        auto d = m_date;
        f.scaneazaCarduri = [d] {
            QMutexLocker l(&d->mutex);
            return d->carduri;
        };
        f.scaneazaVolume = [d] {
            QMutexLocker l(&d->mutex);
            return d->volume;
        };
    }
    // The cards the flow shows now and every later scan finds.
    void carduri(FluxImport &f, const QList<Card> &c)
    {
        {
            QMutexLocker l(&m_date->mutex);
            m_date->carduri = c;
        }
        f.carduri = c;
    }
    // The drives the flow shows now and every later scan finds.
    void volume(FluxImport &f, const QList<Volum> &v)
    {
        {
            QMutexLocker l(&m_date->mutex);
            m_date->volume = v;
        }
        f.volume = v;
    }

private:
    struct Date
    {
        QMutex mutex;
        QList<Card> carduri;
        QList<Volum> volume;
    };
    std::shared_ptr<Date> m_date = std::make_shared<Date>();
};
