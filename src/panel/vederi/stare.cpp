// A status pass as the panel shows it: the flow applies the engine's status
// to the run (src/flow/stare_pas.cpp); here its result reaches the views, the
// timers and the window.
#include "controls/cron.h"
#include "panel/asezare_aplica.h"
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "services/date/memorie.h"

#include <algorithm>

// Runs one status pass: the flow digests the status into r, and the rest of the method carries r
// to the timers, the window and the widgets. The ramp timer calls it again every 50 ms, so most
// setters below compare first and leave a widget alone when nothing changed.
void Panou::aplicaStare(const StareImport &citita)
{
    // Counted before the early return, so passes dropped by inScoatere are included.
    ++treceriStare;
    if (inScoatere)
        return;
    // Read before the flow runs, because the pass itself can change finisat. The test further down
    // compares old and new: false to true with finalLuat set counts as expected and skips that
    // layout, while false to true without it, or true to false, lays the panel out.
    const bool finisatInainte = m_flux.finisat;
    const RezultatImport r = m_flux.aplicaStare(citita, setari, !inScoatere && !cronInaltime);

    if (r.pauzaAnulata)
        arataPauza(false);

    // The ramp re-reads the file until the finish may show.
    if (r.rampa && !cronRitm) {
        // cronRitm doubles as the "already running" mark, so a repeated ramp pass creates no
        // second timer. The first pass without a ramp stops it.
        auto *t = new QTimer(this);
        t->setInterval(50);
        connect(t, &QTimer::timeout, this, [this] { aplicaStare(m_flux.stareCitita()); });
        t->start();
        cronRitm = t;
    } else if (!r.rampa && cronRitm) {
        cronOprit(cronRitm);
    }

    if (r.finalLuat) {
        gataAnuntat = false;
        cronOprit(cronGata);
        m_flux.iaFinalul();
        // Gives back the window level saved when work began. The reset lets the next run save a
        // level of its own.
        if (nivelInalt) {
            win->seteazaNivel(*nivelInalt);
            nivelInalt.reset();
        }
        programeazaAsteptarea();
    }

    m_flux.inLucru = r.inLucru;
    if (r.setariInchise)
        seteazaSetari(false);
    // A finish taken in this pass was shown above.
    if (m_flux.finisat != (r.finalLuat || finisatInainte) || r.setariInchise)
        aseaza();

    m_flux.verificaScoatereaFizica();

    if (m_flux.inLucru) {
        // Only a raised level is kept: the folder picker may have lowered it already.
        if (!nivelInalt && win->nivel() > Nivel::Normal) {
            nivelInalt = win->nivel();
            win->seteazaNivel(Nivel::Normal);
        }
        m_flux.pornitLa.reset();
        cronOprit(cronAsteptare);
    } else {
        // Cleared when idle, so that the next transfer can fold the panel again.
        restrans = false;
    }

    switch (r.inel) {
    case FelInel::Progres:
    case FelInel::Final:
        if (inel->puncte())
            inel->seteazaPuncte(false);
        // A finish draws the full ring, 1.0, whatever r.fr holds.
        if (inel->fractie() != (r.inel == FelInel::Final ? 1.0 : r.fr))
            inel->seteazaFractie(r.inel == FelInel::Final ? 1.0 : r.fr);
        if (inel->text() != r.textInel)
            inel->seteazaText(r.textInel);
        break;
    case FelInel::Neatins:
        break;
    case FelInel::Start:
        // A card too big for the drive keeps the grey START the layout drew.
        asezaInelStart(FluxImport::startPoateRula(r.inelStartGata, m_flux.verificaLoc()));
        break;
    case FelInel::Asteapta:
        if (inel->culoare() != alb(0.38))
            inel->seteazaCuloare(alb(0.38));
        if (inel->fractie() != 0)
            inel->seteazaFractie(0);
        if (!inel->text().isEmpty())
            inel->seteazaText(QString());
        if (!inel->puncte())
            inel->seteazaPuncte(true);
        puneAscuns(inel, false);
        break;
    // Empties the arc and the text only; unlike the waiting case it keeps the dots, the colour and
    // the visibility as they are.
    case FelInel::Gol:
        if (inel->fractie() != 0)
            inel->seteazaFractie(0);
        if (!inel->text().isEmpty())
            inel->seteazaText(QString());
        break;
    }
    // Runs before cardPrezent is assigned below, so the level is drawn with the value held until
    // then.
    actualizeazaNivel(r.fr);

    // The transfer view follows the working state; the open panel folds 1.5 s
    // after it appears.
    m_flux.cardPrezent = m_flux.inLucru;
    // Covers a finish that leaves the working state as the view already shows it. When the state
    // differs, the next block does the layout instead.
    if (r.finalLuat && m_flux.inLucru == transferVizibil)
        aseaza();
    if (m_flux.inLucru != transferVizibil) {
        transferVizibil = m_flux.inLucru;
        if (m_flux.inLucru) {
            QTimer *t = cronNou(cronRestrangere, this, 1500);
            connect(t, &QTimer::timeout, this, [this] {
                // Checked again when the timer fires: the run may have ended within the 1.5 s, or
                // the panel may already be folded.
                if (m_flux.inLucru && m_flux.motorLucreaza && !restrans) {
                    restrans = true;
                    aseaza();
                }
            });
            t->start();
        }
        aseaza();
    }
    if (icHard->activ() != m_flux.inLucru)
        icHard->seteazaActiv(m_flux.inLucru);
    numeHard->schimbaText(m_flux.inLucru ? r.titluCard : QStringLiteral("Aștept un card"));

    // An empty optional means that the label keeps its present text.
    if (r.mare)
        stareMare->schimbaText(*r.mare);
    if (r.mic)
        stareMic->schimbaText(*r.mic);
    if (r.culoareMic) {
        puneAscuns(stareMic, false);
        puneCuloare(stareMic, *r.culoareMic);
    }
    ascundeButoane(r.butoaneAscunse);
}

// Sets the fill of both drive icons from the progress fr, 0 to 1: the destination's rises while
// the card's falls. It also refreshes their kinds and, before any progress, the card's name.
void Panou::actualizeazaNivel(double fr)
{
    MemorieImport &m = m_flux;
    const Volum *tinta = nullptr;
    for (const Volum &v : std::as_const(m_flux.volume))
        if (v.cale == m_flux.ales) {
            tinta = &v;
            break;
        }
    if (tinta && tinta->montat && tinta->total > 0) {
        const double total = double(tinta->total);
        // The share occupied at the start is sampled while progress is practically nil, or when
        // none is stored (negative), then kept. Sampling later would count the copied bytes twice,
        // once in liber and once in btCurent.
        if (fr <= 0.001 || m.ocupatStart < 0)
            m.ocupatStart = std::clamp((total - double(tinta->liber)) / total, 0.0, 1.0);
        // With total 1000, liber 600 at the start, btCurent 200 and fr 0.5: ocupatStart is 0.4,
        // the sum 0.6, and the icon is filled to 0.3.
        const double u = std::min(m.btCurent / total + m.ocupatStart, 1.0) * fr;
        if (icTinta->umplere() != u)
            icTinta->seteazaUmplere(u);
        const FelIcon fel = tinta->intern
            ? FelIcon(FelIcon::mac)
            : IconAles::fel(QStringLiteral("disc:") + tinta->nume).value_or(FelIcon(FelIcon::hdd));
        if (icTinta->fel() != fel)
            icTinta->seteazaFel(fel);
    } else if (icTinta->umplere() != 0) {
        icTinta->seteazaUmplere(0);
    }

    // At fr 0.25 the card icon shows 0.75. At 0 it is full if a card is present or listed, and
    // empty otherwise.
    const double umplere = fr > 0                           ? 1 - fr
        : (m_flux.cardPrezent || !m_flux.carduri.isEmpty()) ? 1
                                                            : 0;
    if (icHard->umplere() != umplere)
        icHard->seteazaUmplere(umplere);
    if (!m_flux.carduri.isEmpty()) {
        const Card &c = m_flux.carduri.first();
        const FelIcon fel = IconAles::fel(QStringLiteral("card:") + c.uuid).value_or(felDin(c.tip));
        if (icHard->fel() != fel)
            icHard->seteazaFel(fel);
        if (!icHard->activ())
            icHard->seteazaActiv(true);
        if (fr == 0)
            numeHard->schimbaText(c.nume);
    }
}
