// The mirror pills on the other displays, and moving the panel between
// displays.
#include "panel/oglinda.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "services/date/date.h"
#include "services/date/stare.h"

#include <QTimer>

namespace {

Oglinda::Geometrie geometriaPastilei(const GeometrieEcran &g)
{
    return { g.menuH, g.pastilaW, g.centru, g.sus };
}

} // namespace

// Hides and deletes the pills, then clears the map so no pointer to a deleted one stays behind. It
// may be called with no pills at all.
void Panou::golesteOglinzile()
{
    for (Oglinda *o : std::as_const(oglinzi)) {
        o->ascunde();
        delete o;
    }
    oglinzi.clear();
}

// Brings the pills in line with the displays: raises what exists, drops pills whose display is
// gone or now holds the panel, then creates the missing ones and shows the same mode on all of
// them.
void Panou::actualizeazaOglinzi()
{
    // X11 has no window levels: the panel and the pills go back on top of
    // whatever was raised over them since the last tick.
    win->ridica();
    for (Oglinda *o : std::as_const(oglinzi))
        o->win->ridica();
    // The gallery opens inside the panel: it goes back over it last.
    if (galerie)
        galerie->ridica();

    QList<DescriereEcran> altele;
    for (const DescriereEcran &e : FurnizorEcrane::curent().ecrane())
        if (idEcran(e) != ecranID)
            altele.append(e);
    // A running import keeps the pills even when they are turned off in the configuration.
    if ((!pastilaActiva() && !m_flux.inLucru) || altele.isEmpty()) {
        golesteOglinzile();
        return;
    }
    for (auto it = oglinzi.begin(); it != oglinzi.end();) {
        const quint32 n = it.key();
        const bool ramane = std::any_of(
            altele.begin(), altele.end(), [n](const DescriereEcran &e) { return idEcran(e) == n; });
        if (ramane) {
            ++it;
            continue;
        }
        it.value()->ascunde();
        delete it.value();
        // erase() returns the next entry, so the iterator is advanced by hand only when a pill
        // stays.
        it = oglinzi.erase(it);
    }
    if (m_flux.finisat)
        m_flux.verificaScoatereaFizica();

    const StareImport &stare = m_flux.stareCitita();
    const VarstaStare varsta{ stare.modificatLa, acumEpoca(), m_flux.motorIesitLa,
        m_flux.motorulNostru };
    // The mode is worked out once from the import state, its age and the card's presence, so the
    // displays cannot disagree.
    const Oglinda::Mod m = modOglinzi(stare.campuri, varsta, m_flux.finisat, m_flux.finisatEsuat,
        m_flux.cardFizicPrezent() || !m_flux.carduri.isEmpty());
    for (const DescriereEcran &e : std::as_const(altele))
        oglindaPentru(e)->arata(m);
}

// Stays on the chosen display if it still exists, otherwise goes to the one under the mouse. The
// update that mutaPe() queues comes later and finds the pills already rebuilt.
void Panou::ecraneSchimbate()
{
    const std::optional<DescriereEcran> ales = ecranAles();
    mutaPe(ales ? *ales : ecranMouse());
    // Pills take their display's geometry once: rebuilt with the new one.
    golesteOglinzile();
    actualizeazaOglinzi();
}

// Returns the display's pill, creating and placing it on first use. The map is keyed by idEcran(),
// so a display has at most one.
Oglinda *Panou::oglindaPentru(const DescriereEcran &e)
{
    const quint32 n = idEcran(e);
    if (Oglinda *o = oglinzi.value(n))
        return o;
    auto *o = new Oglinda(TextCompus{ textSemn(19) });
    o->aseazaPe(geometriaPastilei(geometrie(e)));
    QPointer<Panou> slab(this);
    // The click keeps the display's id, not its description: deschidePe() looks it up again and
    // ignores a display that has since gone.
    o->laClic = [slab, n] {
        if (slab)
            slab->deschidePe(n);
    };
    oglinzi.insert(n, o);
    return o;
}

// Moves the panel to display n and opens it there. An unknown id changes nothing. If the panel is
// open elsewhere, a pill on the old display plays the closing in its place.
void Panou::deschidePe(quint32 n)
{
    std::optional<DescriereEcran> tinta;
    for (const DescriereEcran &e : FurnizorEcrane::curent().ecrane())
        if (idEcran(e) == n)
            tinta = e;
    if (!tinta)
        return;

    if (deschis) {
        // A height change still running would go on setting the old
        // display's capsule; it ends at its target first.
        terminaInaltimea();
        const std::optional<DescriereEcran> vechi = ecranAles();
        if (vechi && idEcran(*vechi) != n) {
            std::optional<QPixmap> poza;
            // The picture is taken while the capsule still has its open look, before the content
            // is made transparent and the window hidden.
            if (const QPixmap p = capsula->grab(); !p.isNull())
                poza = p;
            Oglinda *o = oglindaPentru(*vechi);
            const QRectF c = Cadru::model(capsula);
            const double d = durataArc(300, 26, 0);
            // The height is passed without the menu band: a capsule 500 high with menuH 24 gives
            // 476.
            o->arataInchidere(c.width(), c.height() - menuH, poza, Resort{ d, arc(300, 26, 0, d) });
        }
        // Cleared before mutaPe(), which then takes its pill branch instead of laying out an open
        // panel.
        deschis = false;
        m_flux.opresteNumaratoarea();
        if (cronAsteptare) {
            cronAsteptare->stop();
            cronAsteptare->deleteLater();
            cronAsteptare = nullptr;
        }
        seteazaAlphaDe(continut, 0);
    }
    pastila = true;
    // Hidden during the move, so the window is not seen jumping between displays or half laid out.
    win->hide();
    // take() also removes the entry, so the map never holds the deleted pill; it gives null when
    // the display had none.
    if (Oglinda *o = oglinzi.take(n)) {
        o->ascunde();
        delete o;
    }
    mutaPe(*tinta);

    construiesteSemn(19);
    seteazaAlphaDe(semn, 1);
    seteazaAlphaDe(continut, 0);
    seteazaAlphaDe(capsula, 1);
    // The logo was rebuilt after mutaPe() placed it, and its frame depends on its fitted size, so
    // it is placed again.
    Cadru::seteaza(semn, cadruSemn(pastilaW, false, true));
    for (QWidget *w : { static_cast<QWidget *>(capsula), static_cast<QWidget *>(semn) }) {
        if (Animatie *a = animatiaDe(w, QStringLiteral("frame")))
            a->opreste();
        if (Strat *s = Strat::existent(w))
            for (const QString &k : s->chei())
                s->elimina(k);
    }
    win->update();

    QPointer<Panou> slab(this);
    // Opening waits for the next turn of the event loop, when the window is shown and raised
    // before deschide() animates it.
    QMetaObject::invokeMethod(
        this,
        [slab] {
            if (!slab)
                return;
            slab->win->show();
            slab->win->raise();
            slab->deschide();
        },
        Qt::QueuedConnection);
}
