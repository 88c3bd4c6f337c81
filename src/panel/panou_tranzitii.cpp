// The one way a change reaches the screen: aseaza() picks how the next
// layout pass is shown.
#include "panel/asezare_calcul.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "services/date/date.h"
#include "services/date/stare.h"

#include <QLabel>
#include <cmath>

// Each call ends in one of four ways: it is ignored, it hands over to a removal sequence, it lays
// out at once, or it lays out and then animates from the old look to the new one. The animated
// path needs the old look recorded before asezaAcum() and compared with the result after it.
void Panou::aseaza()
{
    // A removal sequence makes its own layout pass in urcaDupaScoatere(); one in between would
    // spoil the positions it glides from.
    if (inScoatere)
        return;
    // While a height animation runs, animat below is false, so this pass is laid out plainly, and
    // the flag records that it came during the animation.
    if (cronInaltime)
        reasezareDupa = true;
    const bool animat = deschis && alphaDe(continut) > 0 && !cronInaltime;

    if (animat && m_flux.carduri.isEmpty() && !setari && !transferVizibil && !m_flux.finisat
        && stareSus == 1) {
        // No layout here: the card block must fade first, and the layout follows in the delayed
        // step.
        scoateBlocCard();
        return;
    }
    if (animat && m_flux.finisat && cardTocmaiAscuns && m_flux.carduri.isEmpty() && !setari
        && !transferVizibil) {
        strangeLent();
        return;
    }

    cardTocmaiAscuns = false;
    // Everything from here to cadruJos is read before asezaAcum(), which may change frames, texts
    // and stareSus.
    const double hVeche = Cadru::cadru(continut).height();
    const int susVechi = stareSus;
    const bool iconiteAscunse = icHard->isHidden();
    const bool eraFinisat = m_flux.finisat;
    const TexteVechi vechi{ urma(stareMare), urma(stareMic), urma(stareMic2) };
    QPixmap pozaJos;
    QRectF cadruJos;
    if (animat) {
        pozaJos = Strat::poza(blocJos);
        cadruJos = Cadru::cadru(blocJos);
    }
    asezaAcum();
    ++treceri;
    if (!animat)
        return;

    const double hNoua = menuH + latH;
    if (susVechi == 1 && stareSus == 0) {
        coregrafieCard(false, hNoua, vechi, pozaJos);
        return;
    }
    if (susVechi == 0 && stareSus == 1) {
        coregrafieCard(true, hNoua, vechi, pozaJos);
        return;
    }

    // A change in the small lines alone, with the same view and the same large text, gets no
    // crossfade.
    if (stareSus != susVechi || stareMare->text() != vechi.mare.text.text) {
        if (eraFinisat && stareSus == 0) {
            stingeCopie(vechi.mic, Qt::AlignHCenter, 0, 0.825, 0);
            treci(stareMare, vechi.mare, 0.4);
            iconiteCopiere(!iconiteAscunse, 0);
        } else if (transferVizibil && iconiteAscunse) {
            treci(stareMare, vechi.mare, 0);
            stingeCopie(vechi.mic, Qt::AlignHCenter, 0, 0.55, 0);
            stingeCopie(vechi.mic2, Qt::AlignHCenter, 0, 0.55, 0);
            if (bPauzaCont)
                aprinde(bPauzaCont, 0.55, 0.8, 0);
            if (bStopCont)
                aprinde(bStopCont, 0.55, 0.8, 0);
            iconiteCopiere(false, 0.85);
        } else {
            // With no transfer on screen and the icons visible before, the text change waits 1.25
            // s; otherwise it starts at once.
            const double d = (transferVizibil || iconiteAscunse) ? 0 : 1.25;
            treci(stareMare, vechi.mare, d);
            treci(stareMic, vechi.mic, d);
            treci(stareMic2, vechi.mic2, d);
        }
    }

    // A height change under half a unit, such as 400.0 to 400.3, needs no animation; text fades
    // already begun go on.
    if (std::abs(hNoua - hVeche) < 0.5)
        return;
    // The upper anchor holds for the length of the height animation; the end callback releases it.
    seteazaAncoraSus(true);
    Cadru::seteaza(
        blocJos, subSus(Cadru::cadru(blocJos), Cadru::cadru(blocSus), Cadru::intors(continut)));

    // The old content fades out in place while the re-laid block fades in.
    if (!pozaJos.isNull()) {
        auto *vechiJos = new QLabel;
        vechiJos->setObjectName(QStringLiteral("_josVechi"));
        vechiJos->setPixmap(pozaJos);
        vechiJos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        vechiJos->setAutoFillBackground(true);
        QPalette pal = vechiJos->palette();
        pal.setColor(QPalette::Window, Qt::black);
        vechiJos->setPalette(pal);
        vechiJos->setAttribute(Qt::WA_TransparentForMouseEvents);
        Cadru::seteazaMasca(vechiJos, Cadru::MargineJos);
        Cadru::seteaza(vechiJos, subSus(cadruJos, Cadru::cadru(blocSus), Cadru::intors(continut)));
        Cadru::adauga(continut, vechiJos, blocJos);
        // The picture of the old block lies above the new one, which starts at opacity 0.
        blocJos->stackUnder(vechiJos);
        seteazaAlphaDe(blocJos, 0);
        // The label can be destroyed with its parent before the fade ends, so the callback checks
        // a guarded pointer.
        QPointer<QLabel> p(vechiJos);
        Grup(0.55, easeInOut()).alpha(vechiJos, 0).porneste([p] {
            if (p)
                p->deleteLater();
        });
        // The new block starts at 0.35 s while the copy fades until 0.55 s, so the two overlap for
        // 0.2 s. It ends at 1.15 s, just inside the usual 1.17 s height animation.
        amana(0.35, this, [this] { Grup(0.8, easeInOut()).alpha(blocJos, 1).porneste(); });
    }

    // Read and cleared together, so the slower-collapse flag affects one animation only.
    const bool lent = strangereLenta;
    strangereLenta = false;
    animeazaInaltime(hNoua, lent ? 1.04 : 1.17, true, [this] {
        seteazaAncoraSus(false);
        asaza(true);
        asezaAcum();
        aplicaStare(m_flux.stareCitita());
        seteazaAlphaDe(blocSus, 1);
        // With the 1.04 s duration the height ends before the 1.15 s fade, so a block still below
        // full opacity is brought up here.
        if (alphaDe(blocJos) < 1)
            Grup(0.3, liniar()).alpha(blocJos, 1).porneste();
    });
}

double Panou::yTitluHard() const
{
    const QPoint sus = tHard->mapTo(continut, QPoint(0, 0));
    if (Cadru::intors(continut))
        return sus.y();
    // Qt counts from the top, so an unflipped view needs the distance from its bottom to the
    // title's lower edge: height 500, title top 300 and title height 14 give 186.
    return continut->height() - (sus.y() + tHard->height());
}

void Panou::urcaDupaScoatere(
    double durata, const std::function<void()> &texte, const std::function<void()> &gata)
{
    // Cleared before the layout, so that later aseaza() calls are accepted again.
    inScoatere = false;
    seteazaAncoraSus(true);
    const double y0 = yTitluHard();
    asezaAcum();
    ++treceri;
    const double y1 = yTitluHard();
    // The lower block and the logo glide from their old height to the new one.
    Strat::Descriere d;
    // The layout has already moved the views, so they start displaced back by the difference and
    // end at 0: from 186 to 226, the shift runs from -40 to 0.
    d.pasi = { { Strat::TranslatieY, y0 - y1, 0 } };
    d.durata = 0.6;
    d.curba = easeInOut();
    Strat::din(blocJos)->adauga(QStringLiteral("urca"), d);
    Strat::din(semn)->adauga(QStringLiteral("urca"), d);
    // Run after the layout, when the labels hold their new texts, as treci() needs.
    if (texte)
        texte();
    animeazaInaltime(menuH + latH, durata, true, gata);
}

// The last card leaving while the card view was on screen.
void Panou::scoateBlocCard()
{
    inScoatere = true;
    blocCard->setHidden(false);
    // Copied by value into the delayed step, since the label may change in the meantime.
    const UrmaText mareVechi = urma(stareMare);
    Grup(0.32, easeInOut()).alpha(blocCard, 0).alpha(stareMic2, 0).porneste();
    Grup(0.3, liniar()).alpha(stareMic, 0).porneste();
    // Slightly longer than the 0.32 s fade, so the layout changes once the card block is gone.
    amanaPasTranzitie(0.34, [this, mareVechi] {
        urcaDupaScoatere(
            1.0,
            [this, mareVechi] {
                // The fades left both small labels at opacity 0; they must be opaque again for
                // later use.
                seteazaAlphaDe(stareMic, 1);
                seteazaAlphaDe(stareMic2, 1);
                treci(stareMare, mareVechi, 0);
            },
            [this] { incheieTranzitia(); });
    });
}

// The card of a finished import being removed.
void Panou::strangeLent()
{
    cardTocmaiAscuns = false;
    inScoatere = true;
    blocCard->setHidden(false);
    const bool lent = strangereLenta;
    strangereLenta = false;
    Grup(0.32, easeInOut()).alpha(blocCard, 0).porneste();
    const double durata = lent ? 1.04 : 1.17;
    amanaPasTranzitie(0.34, [this, durata] {
        urcaDupaScoatere(
            durata, [this] { seteazaAlphaDe(blocJos, 1); },
            [this] {
                incheieTranzitia();
                aplicaStare(m_flux.stareCitita());
            });
    });
}

void Panou::amanaPasTranzitie(double secunde, std::function<void()> pas)
{
    // Run after a close, a rise step would grow the closed capsule again.
    const quint64 gen = m_generatie;
    // The generation is compared when the delay ends, not when it starts; a mismatch drops the
    // step and restores the normal state instead.
    amana(secunde, this, [this, gen, pas = std::move(pas)] {
        if (gen == m_generatie)
            pas();
        else
            renuntaLaTranzitie();
    });
}

void Panou::renuntaLaTranzitie()
{
    // This must come before aseaza(), which returns at once while inScoatere is set.
    inScoatere = false;
    seteazaAncoraSus(false);
    seteazaAlphaDe(stareMic, 1);
    seteazaAlphaDe(stareMic2, 1);
    seteazaAlphaDe(blocJos, 1);
    seteazaAlphaDe(blocCard, 1);
    aseaza();
}
