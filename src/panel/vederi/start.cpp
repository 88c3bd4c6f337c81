// The views of START, the countdown, pause and stop and of the destination
// check: the idle START ring, the pause button's title and the confirmation
// line, following the flow's signals.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"

#include "controls/buton.h"
#include "controls/cron.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/sticla.h"

// Ties the flow's signals to the views. Call it once: a second call would connect the lambdas
// again and run each of them twice per signal.
void Panou::legaStart()
{
    connect(&m_flux, &FluxImport::startRefuzat, this, [this](FluxImport::MotivRefuz) {
        confirmare->seteazaCuloare(AMBER());
        confirmare->seteazaText(QStringLiteral("Alege întâi un folder destinație."));
    });
    connect(&m_flux, &FluxImport::importPornit, this, [this] {
        confirmare->seteazaText(QString());
        if (startCont)
            startCont->hide();
        cronOprit(cronAsteptare);
        // Same rule as in aplicaStare: whoever first finds the window raised saves its level, and
        // the other then leaves the saved value alone.
        if (!nivelInalt && win->nivel() > Nivel::Normal)
            nivelInalt = win->nivel();
        win->seteazaNivel(Nivel::Normal);
    });
    connect(&m_flux, &FluxImport::pauzaSchimbata, this, &Panou::arataPauza);
    connect(&m_flux, &FluxImport::conectareIncepe, this, [this](const QString &gazda) {
        confirmare->seteazaCuloare(GRI());
        confirmare->schimbaText(QStringLiteral("Mă conectez la ") + gazda + QStringLiteral("…"));
    });
    connect(&m_flux, &FluxImport::conectareReusita, this,
        [this] { confirmare->schimbaText(QString()); });
    connect(&m_flux, &FluxImport::conectareLaSistem, this, [this] { inchide(); });
    connect(&m_flux, &FluxImport::conectareEsuata, this, [this](const QString &text) {
        // The panel may be closed by now, as conectareLaSistem closes it; it is reopened so that
        // the error can be read.
        if (!deschis)
            deschide();
        confirmare->seteazaCuloare(ROSU());
        confirmare->schimbaText(text);
    });
}

// The title names what the next press does, so a paused run shows "Continuă". Does nothing while
// there is no pause button.
void Panou::arataPauza(bool pauzat)
{
    if (bPauzaRef)
        bPauzaRef->seteazaTitlu(
            textButon(pauzat ? QStringLiteral("Continuă") : QStringLiteral("Pauză"), 13,
                Greutate::Semibold, Qt::white, 0.3));
}

// Draws the idle ring: dots on, arc at zero, then text and colours by readiness. gata tells
// whether START may run.
void Panou::asezaInelStart(bool gata)
{
    if (!inel->puncte())
        inel->seteazaPuncte(true);
    if (inel->fractie() != 0)
        inel->seteazaFractie(0);
    // The finished look needs readiness, cardLaZi and no start under way. It returns early, so the
    // arc colour stays as it was.
    if (gata && cardLaZi && !m_flux.inPornire()) {
        if (inel->text() != u"GATA")
            inel->seteazaText(QStringLiteral("GATA"));
        puneCuloareTextInel(inel, VERDE());
        return;
    }
    // While a start is under way the text is blank, but gata still picks the colours below.
    const QString text = m_flux.inPornire() ? QString() : QStringLiteral("START");
    if (inel->text() != text)
        inel->seteazaText(text);
    puneCuloareTextInel(inel, gata ? QColor(Qt::white) : GRI());
    const QColor arc = gata ? VERDE() : alb(0.38);
    if (inel->culoare() != arc)
        inel->seteazaCuloare(arc);
}
