// The drive list on screen: a rebuild deferred while the panel is busy, and
// animated when only some rows come and go.
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "flow/lista_discuri.h"
#include "panel/semn.h"

#include <QScrollArea>

#include <cmath>

// True while any one of four states holds. inScoatere is the one this file drives: reincarcaLista
// raises it before the fade and pasLista lowers it, so no second reload starts between the two.
bool Panou::listaOcupata() const
{
    return cronInaltime || inScoatere || m_flux.amanStrangere || inDeschidere;
}

// A key counts as network by its prefix, by a current volume flagged share, or by vecheShare. The
// last covers a share that has left m_flux.volume: refaLista noted its key while it was mounted,
// so its old row is still recognised.
bool Panou::eRetea(const QString &cheie) const
{
    if (cheie.startsWith(QLatin1String("retea:")))
        return true;
    for (const Volum &v : m_flux.volume)
        if (v.share && cheieRand(v) == cheie)
            return true;
    return vecheShare.contains(cheie);
}

void Panou::reincarcaLista()
{
    // Requests made while busy merge into one: only the first starts the wait, and the reload that
    // follows reads the list afresh.
    if (listaOcupata()) {
        if (!listaAmanata) {
            listaAmanata = true;
            asteaptaListaAmanata();
        }
        return;
    }
    const bool poateAnima = deschis && alphaDe(continut) > 0 && !setari;
    const PlanLista plan = planLista(cheiPentru(m_flux.listaCuFantoma()), cheiAfisate, poateAnima,
        [this](const QString &k) { return eRetea(k); });
    if (!plan.animat) {
        refaLista(true);
        return;
    }
    QList<QWidget *> pleaca;
    for (const QString &k : plan.plecate)
        if (QWidget *v = randPeCheie.value(k))
            pleaca << v;
    // Raised before the fade, so that a reload arriving meanwhile is deferred and does not replace
    // the rows being faded.
    inScoatere = true;
    double asteapta = 0;
    if (!pleaca.isEmpty()) {
        Grup g(0.32, easeInOut());
        for (QWidget *v : pleaca)
            g.alpha(v, 0);
        g.porneste();
        // Slightly longer than the 0.32 s fade, so the rows are gone from sight before pasLista
        // rebuilds the list; with no row leaving, the wait is 0.
        asteapta = 0.34;
    }
    amana(asteapta, this,
        [this, comune = plan.comune, sosite = plan.sosite] { pasLista(comune, sosite); });
}

void Panou::asteaptaListaAmanata()
{
    amana(0.1, this, [this] {
        if (listaOcupata()) {
            asteaptaListaAmanata();
            return;
        }
        // Lowered before the reload, so that a later request can start a wait of its own.
        listaAmanata = false;
        reincarcaLista();
    });
}

namespace {

// The bottom edge of v in continut's design coordinates (y up).
double pozitieIn(const QWidget *v, const QWidget *continut)
{
    // mapTo counts down from the top, and the subtraction turns that over: in content 600 high, a
    // view whose lower edge lies at 450 gives 150.
    return continut->height() - v->mapTo(continut, QPoint(0, v->height())).y();
}

// Shows v sliding from dy (design, y up) above its place to its place.
void aluneca(QWidget *v, double dy)
{
    if (std::abs(dy) <= 0.5)
        return;
    // Positive translation moves down in a flipped parent, up otherwise.
    const double de = v->parentWidget() && Cadru::intors(v->parentWidget()) ? -dy : dy;
    Strat::Descriere d;
    d.pasi = { { Strat::TranslatieY, de, 0 } };
    d.durata = 0.6;
    d.curba = easeInOut();
    Strat::din(v)->adauga(QStringLiteral("aluneca"), d);
}

} // namespace

void Panou::pasLista(const QStringList &comune, const QStringList &sosite)
{
    // Lowered ahead of the early return as well; left raised, it would keep listaOcupata true and
    // deferred reloads waiting.
    inScoatere = false;
    // The panel may have closed during the fade: a closed panel is never
    // grown again, its rows are only rebuilt.
    if (!deschis || alphaDe(continut) <= 0 || setari) {
        refaLista(true);
        return;
    }
    // Positions are read before refaLista replaces the widgets. The key is what links an old row
    // to its new one.
    QHash<QString, double> vechi;
    for (const QString &k : comune)
        if (QWidget *v = randPeCheie.value(k))
            vechi.insert(k, pozitieIn(v, continut));
    const double sepVechi = pozitieIn(sep1, continut);
    const double h0 = Cadru::cadru(capsula).height();

    seteazaAncoraSus(true);
    refaLista(false);
    asezaAcum();
    const double tinta = menuH + latH;
    const bool creste = tinta > h0 + 0.5;

    // A row that stood at 264 and now stands at 176 starts 88 above its new place and slides down
    // to it.
    for (const QString &k : comune)
        if (QWidget *v = randPeCheie.value(k); v && vechi.contains(k))
            aluneca(v, vechi.value(k) - pozitieIn(v, continut));

    const double d = sepVechi - pozitieIn(sep1, continut);
    if (std::abs(d) > 0.5) {
        const QRectF lista = Cadru::cadru(derulareHard);
        for (QObject *o : blocJos->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w == derulareHard || w->isHidden())
                continue;
            const QRectF c = Cadru::cadru(w);
            // Design y runs upwards, so this picks the views lying wholly below the list; they
            // travel the same distance as the separator.
            if (c.y() + c.height() <= lista.y() + 0.5)
                aluneca(w, d);
        }
        aluneca(semn, d);
    }

    // Guarded pointers, because another refaLista may discard these rows before the delayed fade
    // or the end callback runs.
    QList<QPointer<QWidget>> noi;
    for (const QString &k : sosite)
        if (QWidget *v = randPeCheie.value(k)) {
            seteazaAlphaDe(v, 0);
            noi << v;
        }
    if (!noi.isEmpty())
        amana(creste ? 0.35 : 0.2, this, [noi] {
            Grup g(0.32, easeInOut());
            for (const QPointer<QWidget> &v : noi)
                if (v)
                    g.alpha(v, 1);
            g.porneste();
        });

    // Growing takes 0.6 s, the same as the slides, while any other change takes 1 s. The callback
    // puts the new rows at full opacity itself, so they show even if the height animation ends
    // early.
    animeazaInaltime(tinta, creste ? 0.6 : 1.0, true, [this, noi] {
        for (const QPointer<QWidget> &v : noi)
            if (v)
                seteazaAlphaDe(v, 1);
        seteazaAncoraSus(false);
        // A close ends this animation early: the closing panel keeps its own frames.
        if (deschis) {
            asaza(true);
            asezaAcum();
        }
        for (QWidget *v : { static_cast<QWidget *>(blocSus), static_cast<QWidget *>(blocJos),
                 static_cast<QWidget *>(blocCard) })
            if (v)
                seteazaAlphaDe(v, 1);
    });
}
