// START, the countdown that presses it, pause and stop, and the idle ring.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"

#include "controls/buton.h"
#include "controls/ceas.h"
#include "controls/cron.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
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

void Panou::apasaStart()
{
    // START replaces the countdown that would have pressed it.
    opresteNumaratoarea();
    if (verificaLoc().blocat) {
        aseaza();
        return;
    }
    // One engine at a time: not while one works, is being started, or the one
    // we launched still runs (the engine's own lock is the last guard).
    const bool ocupat = m_flux.inLucru || m_flux.inPornire() || m_flux.motorulNostru;
    if (!ocupat)
        m_flux.inceputVizual = acum();
    if (m_flux.carduri.isEmpty() || Conf::citeste().folder.isEmpty()) {
        confirmare->seteazaCuloare(AMBER());
        confirmare->seteazaText(QStringLiteral("Alege întâi un folder destinație."));
        return;
    }
    if (!m_flux.tintaGata) {
        asiguraTinta([this](bool ok) {
            if (!ok)
                return;
            m_flux.tintaGata = true;
            apasaStart();
            m_flux.tintaGata = false;
        });
        return;
    }
    if (ocupat)
        return;

    confirmare->seteazaText(QString());
    if (startCont)
        startCont->hide();
    m_flux.finisat = false;
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    if (Conf::get(QStringLiteral("GHID_FINAL"), QString()) == u"aratat")
        Conf::set(QStringLiteral("GHID_FINAL"), QStringLiteral("gata"));
    m_flux.pornitLa = QDateTime::fromMSecsSinceEpoch(qint64(acum() * 1000), Qt::UTC);
    cronOprit(cronAsteptare);
    if (!nivelInalt && win->nivel() > Nivel::Normal)
        nivelInalt = win->nivel();
    win->seteazaNivel(Nivel::Normal);
    m_flux.motorIesitLa.reset();

    const QStringList argumente = m_flux.cardAles.isEmpty()
        ? QStringList()
        : QStringList{ QStringLiteral("--card"), m_flux.cardAles };
    QPointer<Panou> slab(this);
    auto gata = [slab] {
        if (!slab)
            return;
        slab->flux().motorulNostru = false;
        slab->flux().motorIesitLa = acum();
        // An engine that is gone reports nothing more: START's grace ends too.
        slab->flux().pornitLa.reset();
        slab->flux().actualizeazaCarduri(false);
        slab->reincarca();
    };
    const MotorPornit m
        = m_flux.lansator ? m_flux.lansator(argumente, gata) : pornesteMotorul(argumente, gata);
    if (m.pornit()) {
        m_flux.motorulNostru = true;
    } else {
        // No callback follows a failed launch: nothing may wait for it.
        m_flux.pornitLa.reset();
    }
    aseaza();
}

void Panou::pornesteNumaratoarea(const QString &cale)
{
    opresteNumaratoarea();
    m_flux.cardAles = cale;
    aplicaTintaCardului();
    m_flux.secundePornire = 5;
    aseaza();
    auto *t = new QTimer(this);
    t->setInterval(1000);
    connect(t, &QTimer::timeout, this, [this] {
        if (--m_flux.secundePornire > 0) {
            aseaza();
            return;
        }
        opresteNumaratoarea();
        if (!Conf::citeste().folder.isEmpty())
            apasaStart();
        else
            aseaza();
    });
    t->start();
    cronPornire = t;
}

void Panou::opresteNumaratoarea()
{
    if (cronPornire) {
        cronPornire->stop();
        cronPornire->deleteLater();
    }
    cronPornire = nullptr;
    m_flux.secundePornire = 0;
}

void Panou::apasaPauza()
{
    // The engine reads the word; the panel follows only its next status. A
    // word that could not be written reached nobody: the button stays as it
    // was, so it never shows a pause the engine does not know of.
    if (!scrieComanda(m_flux.pauzat ? QByteArrayLiteral("continua") : QByteArrayLiteral("pauza")))
        return;
    m_flux.pauzat = !m_flux.pauzat;
    if (bPauzaRef)
        bPauzaRef->seteazaTitlu(
            textButon(m_flux.pauzat ? QStringLiteral("Continuă") : QStringLiteral("Pauză"), 13,
                Greutate::Semibold, Qt::white, 0.3));
}

void Panou::apasaStop()
{
    scrieComanda(QByteArrayLiteral("stop"));
}

bool Panou::scrieComanda(const QByteArray &cuvant)
{
    if (scrieAtomic(COMANDA(), cuvant))
        return true;
    Jurnal::scrie(QStringLiteral("Comanda nu s-a putut scrie: ") + QString::fromLatin1(cuvant));
    return false;
}

void Panou::asezaInelStart(bool gata)
{
    if (!inel->puncte())
        inel->seteazaPuncte(true);
    if (inel->fractie() != 0)
        inel->seteazaFractie(0);
    if (gata && cardLaZi && !m_flux.inPornire()) {
        if (inel->text() != u"GATA")
            inel->seteazaText(QStringLiteral("GATA"));
        puneCuloareTextInel(inel, VERDE());
        return;
    }
    const QString text = m_flux.inPornire() ? QString() : QStringLiteral("START");
    if (inel->text() != text)
        inel->seteazaText(text);
    puneCuloareTextInel(inel, gata ? QColor(Qt::white) : GRI());
    const QColor arc = gata ? VERDE() : alb(0.38);
    if (inel->culoare() != arc)
        inel->seteazaCuloare(arc);
}
