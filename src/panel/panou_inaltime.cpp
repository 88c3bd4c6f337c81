// The open capsule's height animation and the card choreography that rides
// on it.
#include "panel/asezare_calcul.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/vedere.h"

// Moves the capsule's height from its current model value to la, keeping the x and width it had at
// the start. The logo and the gradient follow at every step. The completion is kept in
// m_inaltimeGata, not in the animation, so terminaInaltimea() can run it early.
void Panou::animeazaInaltime(double la, double durata, bool moale, std::function<void()> gata)
{
    // A replaced animation's completion never runs.
    if (cronInaltime) {
        Animatie *vechi = cronInaltime;
        cronInaltime = nullptr;
        // The handler is emptied before the stop, so stopping the old animation cannot reach
        // incheieInaltimea().
        vechi->laSfarsit({});
        vechi->opreste();
    }
    const QRectF c = Cadru::model(capsula);
    const double h0 = c.height(), x = c.x(), w = c.width();
    m_inaltimeTinta = la;
    m_inaltimeGata = std::move(gata);

    auto *a = new Animatie(durata, moale ? inOutCubic() : outCubic(), 0, this);
    cronInaltime = a;
    a->laPas([this, h0, x, w, la](double e) {
        // The last step takes la itself, leaving no rounding residue. From 200 to 300, e = 0.5
        // gives 250.
        const double h = e >= 1 ? la : h0 + (la - h0) * e;
        Cadru::seteaza(capsula, QRectF(x, 0, w, h));
        lipesteSemnul();
        gradient = QRectF(0, 0, w, h);
    });
    a->laSfarsit([this](bool complet) {
        if (!complet)
            return;
        cronInaltime = nullptr;
        incheieInaltimea();
    });
    a->porneste();
}

// Jumps to the target height and runs the completion before returning, for callers that cannot
// wait. Does nothing when no height animation is running.
void Panou::terminaInaltimea()
{
    if (!cronInaltime)
        return;
    Animatie *a = cronInaltime;
    cronInaltime = nullptr;
    a->laSfarsit({});
    a->opreste();
    QRectF c = Cadru::model(capsula);
    c.setHeight(m_inaltimeTinta);
    Cadru::seteaza(capsula, c);
    lipesteSemnul();
    gradient = QRectF(0, 0, c.width(), c.height());
    incheieInaltimea();
}

void Panou::incheieInaltimea()
{
    // Taken out of the member first, because the completion may start another height animation,
    // which stores its own completion there.
    auto gata = std::move(m_inaltimeGata);
    m_inaltimeGata = {};
    if (gata)
        gata();
    // A layout pass postponed during the animation runs now, queued so that it starts after the
    // completion's caller has returned.
    if (reasezareDupa) {
        reasezareDupa = false;
        QMetaObject::invokeMethod(
            this, [this] { aseaza(); }, Qt::QueuedConnection);
    }
}

// Plays the card block's arrival (intra) or departure. Both paths end in incheieTranzitia()
// through the height animation's completion; hNoua is used on arrival only.
void Panou::coregrafieCard(
    bool intra, double hNoua, const TexteVechi &vechi, const QPixmap &dinainte)
{
    if (!intra) {
        stingeCopie(vechi.mic2, Qt::AlignHCenter, 0, 0.55, 0);
        stingeCopie(vechi.mic, Qt::AlignHCenter, 0, 0.55, 0);
        treci(stareMare, vechi.mare, 0.1);
        // Anchored, the lower block follows the upper one while the capsule shrinks;
        // incheieTranzitia() releases it.
        seteazaAncoraSus(true);
        Cadru::seteaza(
            blocJos, subSus(Cadru::cadru(blocJos), Cadru::cadru(blocSus), Cadru::intors(continut)));
        seteazaAlphaDe(blocJos, 1);
        // The re-laid block cross-dissolves from its look before the pass.
        if (!dinainte.isNull())
            Strat::din(blocJos)->adaugaTranzitie(
                QStringLiteral("lista"), 0.6, dinainte, easeInOut());
        else
            Strat::din(blocJos)->adaugaTranzitie(QStringLiteral("lista"), 0.6, easeInOut());
        // The target is read when the shrink starts.
        amanaPasTranzitie(0.3,
            [this] { animeazaInaltime(menuH + latH, 1.0, true, [this] { incheieTranzitia(); }); });
        return;
    }
    treci(stareMare, vechi.mare, 0);
    aprinde(stareMic2, 0.5, 0.8, 0);
    stareMic->seteazaText(QString());
    ultimRandVerde = QString();
    seteazaAlphaDe(blocCard, 0);
    seteazaAncoraSus(false);
    Grup(1.0, easeInOut()).alpha(blocCard, 1).porneste();
    animeazaInaltime(hNoua, 1.0, true, [this] { incheieTranzitia(); });
}

// Brings the panel to its settled layout after a card transition. The anchor is released before
// the layout is redone, and the full alphas end any fade the choreography left on the blocks.
void Panou::incheieTranzitia()
{
    seteazaAncoraSus(false);
    asaza(true);
    asezaAcum();
    seteazaAlphaDe(blocSus, 1);
    seteazaAlphaDe(blocJos, 1);
    seteazaAlphaDe(blocCard, 1);
}
