// START, the countdown that presses it, pause and stop: the flow's side. What
// they show reaches the panel through the flow's signals.
#include "flow/flux_import.h"

#include "controls/ceas.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"

namespace {

double acum()
{
    return CeasPerete::curent().acum();
}

} // namespace

void FluxImport::apasaStart()
{
    // START replaces the countdown that would have pressed it.
    opresteNumaratoarea();
    if (verificaLoc().blocat) {
        Q_EMIT schimbat();
        return;
    }
    // One engine at a time: not while one works, is being started, or the one
    // we launched still runs (the engine's own lock is the last guard).
    const bool ocupat = importRuleaza();
    if (!ocupat)
        inceputVizual = acum();
    if (carduri.isEmpty() || Conf::citeste().folder.isEmpty()) {
        Q_EMIT startRefuzat(MotivRefuz::FaraTinta);
        return;
    }
    if (!tintaGata) {
        asiguraTinta([this](bool ok) {
            if (!ok)
                return;
            tintaGata = true;
            apasaStart();
            tintaGata = false;
        });
        return;
    }
    if (ocupat)
        return;

    Q_EMIT importPornit();
    renuntaLaFinal();
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    if (Conf::get(QStringLiteral("GHID_FINAL"), QString()) == u"aratat")
        Conf::set(QStringLiteral("GHID_FINAL"), QStringLiteral("gata"));
    pornitLa = QDateTime::fromMSecsSinceEpoch(qint64(acum() * 1000), Qt::UTC);
    motorIesitLa.reset();

    const QStringList argumente
        = cardAles.isEmpty() ? QStringList() : QStringList{ QStringLiteral("--card"), cardAles };
    QPointer<FluxImport> slab(this);
    auto gata = [slab] {
        if (!slab)
            return;
        slab->motorulNostru = false;
        slab->motorIesitLa = acum();
        // An engine that is gone reports nothing more: START's grace ends too.
        slab->pornitLa.reset();
        slab->actualizeazaCarduri(false);
        slab->reincarca();
    };
    const MotorPornit m = lansator ? lansator(argumente, gata) : pornesteMotorul(argumente, gata);
    if (m.pornit()) {
        motorulNostru = true;
    } else {
        // No callback follows a failed launch: nothing may wait for it.
        pornitLa.reset();
    }
    Q_EMIT schimbat();
}

void FluxImport::pornesteNumaratoarea(const QString &cale)
{
    opresteNumaratoarea();
    cardAles = cale;
    aplicaTintaCardului();
    secundePornire = 5;
    Q_EMIT schimbat();
    auto *t = new QTimer(this);
    t->setInterval(1000);
    connect(t, &QTimer::timeout, this, [this] {
        if (--secundePornire > 0) {
            Q_EMIT schimbat();
            return;
        }
        opresteNumaratoarea();
        if (!Conf::citeste().folder.isEmpty())
            apasaStart();
        else
            Q_EMIT schimbat();
    });
    t->start();
    cronPornire = t;
}

void FluxImport::opresteNumaratoarea()
{
    if (cronPornire) {
        cronPornire->stop();
        cronPornire->deleteLater();
    }
    cronPornire = nullptr;
    secundePornire = 0;
}

void FluxImport::apasaPauza()
{
    // The engine reads the word; the panel follows only its next status. A
    // word that could not be written reached nobody: the button stays as it
    // was, so it never shows a pause the engine does not know of.
    if (!scrieComanda(pauzat ? QByteArrayLiteral("continua") : QByteArrayLiteral("pauza")))
        return;
    pauzat = !pauzat;
    Q_EMIT pauzaSchimbata(pauzat);
}

void FluxImport::apasaStop()
{
    scrieComanda(QByteArrayLiteral("stop"));
}

bool FluxImport::scrieComanda(const QByteArray &cuvant)
{
    if (scrieAtomic(COMANDA(), cuvant))
        return true;
    Jurnal::scrie(QStringLiteral("Comanda nu s-a putut scrie: ") + QString::fromLatin1(cuvant));
    return false;
}
