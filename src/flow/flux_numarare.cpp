// The counts of each card's files already at the destination, and the watch
// on the destination folder that makes them stale.
#include "flow/flux_import.h"

#include "controls/cron.h"
#include "flow/numarare.h"
#include "platform/lucru_fundal.h"
#include "platform/paza_dosar.h"
#include "services/date/conf.h"
#include "services/volume/coada_discuri.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace {

// The path a count is made against; "" when no folder is set.
QString tintaNumararii(const Conf::Tinta &t)
{
    return t.folder.isEmpty() ? QString() : tintaCompusa(t.drive, t.folder);
}

// The folder the watch follows: the same, with one leading slash on "/".
QString caleaPazei(const Conf::Tinta &t)
{
    if (t.folder.isEmpty())
        return {};
    return t.drive == u"/" ? u'/' + t.folder : t.drive + u'/' + t.folder;
}

} // namespace

void FluxImport::numaraFisiere(const QString &cale)
{
    const QString tinta = tintaNumararii(Conf::citeste());
    const auto numar = dejaInTinta.constFind(cale);
    if (numar != dejaInTinta.cend() && numar->tinta == tinta && fisierePeCard.contains(cale)
        && !tintaVeche.contains(cale))
        return;
    if (numarInCurs.contains(cale))
        return;
    numarInCurs.insert(cale);
    // A stale card keeps its old numbers until the new ones arrive.
    if (!tintaVeche.contains(cale))
        fisierePeCard.insert(cale, -1);
    tintaVeche.remove(cale);
    ++numarariPornite;

    QPointer<FluxImport> eu(this);
    QThreadPool::globalInstance()->start([j = LucruFundal::jeton(), eu, cale, tinta] {
        const Numarare n = numaraCardul(cale, tinta);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [eu, cale, tinta, n] {
                if (!eu)
                    return;
                eu->numarInCurs.remove(cale);
                eu->fisierePeCard.insert(cale, n.fisiere);
                // Kept even when the destination changed meanwhile: its tinta
                // then differs and the next pass counts again.
                eu->dejaInTinta.insert(
                    cale, NumarInTinta{ n.deja, n.fisiere - n.deja, n.bytes, tinta });
                Q_EMIT eu->numarareGata(cale);
            },
            Qt::QueuedConnection);
    });
}

void FluxImport::urmaresteTinta()
{
    const QString cale = caleaPazei(Conf::citeste());
    if (cale == pazaCale)
        return;
    delete pazaTinta.data();
    pazaTinta = nullptr;
    pazaCale = cale;
    if (cale.isEmpty())
        return;
    peCoadaDiscuri<std::shared_ptr<Descriptor>>(
        this, [cale] { return PazaDosar::deschide(cale); },
        [this, cale](std::shared_ptr<Descriptor> fd) {
            if (!fd || !fd->valid()) {
                // Not watched; the next pass tries again.
                if (pazaCale == cale)
                    pazaCale.clear();
                return;
            }
            // The destination changed meanwhile: fd closes as it goes.
            if (pazaCale != cale)
                return;
            delete pazaTinta.data();
            QPointer<FluxImport> eu(this);
            pazaTinta = new PazaDosar(
                std::move(*fd),
                [eu] {
                    if (eu)
                        eu->tintaSchimbata();
                },
                this);
        });
}

void FluxImport::tintaSchimbata()
{
    QTimer *t = cronNou(cronTinta, this, 600);
    connect(t, &QTimer::timeout, this, [this] {
        cronOprit(cronTinta);
        for (auto i = dejaInTinta.cbegin(); i != dejaInTinta.cend(); ++i)
            tintaVeche.insert(i.key());
        Q_EMIT dosarTintaSchimbat(pazaCale);
    });
    t->start();
}

// The counts against the destination are out of date (after an import put
// files there, or a drive that went and came back: another file system, unseen
// by the old watch, where a count made meanwhile found nothing). The watch is
// opened again and every card counted again on the next pass; the old numbers
// stay shown meanwhile.
void FluxImport::numaraDinNou()
{
    delete pazaTinta.data();
    pazaTinta = nullptr;
    pazaCale.clear();
    for (auto i = dejaInTinta.cbegin(); i != dejaInTinta.cend(); ++i)
        tintaVeche.insert(i.key());
}
