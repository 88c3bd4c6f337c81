// The layout pass: the panel's state becomes frames, visibility, texts and
// ring looks of views built once. Every setter below redraws, so each value
// is compared with what the view has before it is set: a pass over unchanged
// state changes nothing and paints nothing.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"
#include "panel/semn.h"
#include "panel/texte_stare.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/vedere.h"
#include "services/date/conf.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

// One line cut at its end, or up to n lines broken between words. The break
// is read when the text is rendered, so a change renders the text again.
void randuriStareMic(EtichetaSpatiata *e, int n)
{
    const bool inveleste = n > 1;
    if (e->inveleste() == inveleste && e->maxLinii() == (inveleste ? n : 0))
        return;
    e->seteazaInveleste(inveleste);
    e->seteazaMaxLinii(inveleste ? n : 0);
    e->seteazaRupere(inveleste ? Rupere::Cuvinte : Rupere::TrunchiereSfarsit);
    e->seteazaText(e->text());
}

// The wheel anywhere over the panel but the drive list (which keeps it)
// scrolls a lower block that does not fit the display.
class RotitaJos : public QObject
{
public:
    explicit RotitaJos(Panou *p)
        : QObject(p)
        , m_p(p)
    { }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Wheel || m_p->depasireJos() <= 0)
            return false;
        auto *r = static_cast<QWheelEvent *>(e);
        const double dy = r->pixelDelta().isNull() ? r->angleDelta().y() / 120.0 * 40
                                                   : double(r->pixelDelta().y());
        m_p->derulazaJos(-dy);
        return true;
    }

private:
    Panou *m_p;
};

} // namespace

std::optional<double> Panou::inaltimeEcranAles() const
{
    if (const std::optional<DescriereEcran> e = ecranAles())
        return e->cadru.bottom() - e->cadruVizibil.top();
    const QList<DescriereEcran> toate = FurnizorEcrane::curent().ecrane();
    if (toate.isEmpty())
        return std::nullopt;
    // Design frames are y up: the top edge is the larger y.
    return toate.first().cadru.bottom() - toate.first().cadruVizibil.top();
}

void Panou::asezaAcum()
{
    ++asezari;
    if (!rotitaJos) {
        rotitaJos = new RotitaJos(this);
        capsula->installEventFilter(rotitaJos);
    }
    // Steps 1 to 8: heights, the top state and the fit to the display.
    const QList<Volum> randuri = m_flux.listaCuFantoma();
    StareAsezare s;
    s.setari = setari;
    s.transferVizibil = transferVizibil;
    s.finisat = m_flux.finisat;
    s.finisatOprit = m_flux.finisatOprit;
    s.restrans = restrans;
    s.carduri = int(m_flux.carduri.size());
    s.cardH = cardH();
    s.randuriHard = int(randuri.size());
    s.randRetea = std::any_of(
        randuri.cbegin(), randuri.cend(), [](const Volum &v) { return v.retea || v.share; });
    const bool stareCard
        = !setari && !transferVizibil && !m_flux.finisat && !m_flux.carduri.isEmpty();
    // The file is read where its keys matter, never cached between passes.
    s.ghidGata = !stareCard || Conf::get(QStringLiteral("GHID_CARD"), QString()) == u"gata";
    s.primaPornireGata
        = !setari || Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) == u"gata";
    s.menuH = menuH;
    s.rezervaSus = rezervaSus;
    s.inaltimeEcran = inaltimeEcranAles();
    const Inaltimi i = calculeazaInaltimi(s);
    stareSus = i.stareSus;
    Conf::Tinta tinta;
    if (stareCard)
        tinta = Conf::citeste();
    latH = i.latH;
    inaltimi = i;
    derulareJos = derulareLimitata(derulareJos, i);

    // Step 9: the icons fold into the ring once a transfer stops showing.
    if (!transferVizibil && !icHard->isHidden() && !iconiteSeStrang && deschis)
        strangeIconite();
    // Step 10.
    const bool iconite = transferVizibil || iconiteSeStrang;
    puneAscuns(icHard, !iconite);
    puneAscuns(icTinta, !iconite);
    puneAscuns(numeHard, true);
    puneAscuns(numeFolder, true);

    // Step 11: what the layouts start from. Held here and applied once, so
    // that a view a layout shows again is never hidden and re-shown.
    AspectSus a;
    a.culoareMic2 = GRI();
    a.culoareInel = m_flux.finisat ? std::optional<QColor>() : std::optional<QColor>(VERDE());

    // Step 12: one of the five layouts.
    const bool subtitlu = cuSubtitlu(i.continut, s.primaPornireGata);
    randuriStareMic(stareMic, subtitlu ? 2 : 1);
    const CadreSus f = cadreSus(i.continut, i.ghid, subtitlu);
    switch (i.continut) {
    case ContinutSus::Transfer:
        asezaTransfer(f);
        break;
    case ContinutSus::Oprit:
    case ContinutSus::Finisat:
        asezaFinisat(f, a);
        break;
    case ContinutSus::Card:
        asezaCard(f, i, tinta.drive, tinta.folder, a);
        break;
    case ContinutSus::Setari:
        asezaSetariSus(f, s.primaPornireGata);
        break;
    case ContinutSus::Repaus:
        asezaRepaus(f, a);
        break;
    }
    puneAscuns(stareMic2, a.mic2Ascuns);
    puneCuloare(stareMic2, a.culoareMic2);
    // The stopped note's two lines stand 22 apart; every other line keeps the font's.
    const double linie = i.continut == ContinutSus::Oprit ? LINIE_NOTA_OPRIT : 0;
    if (stareMic2->inaltimeLinie() != linie)
        stareMic2->seteazaInaltimeLinie(linie);
    puneAscuns(nota, a.notaAscunsa);
    puneAscuns(stareMic3, true);
    puneAscuns(btnInelStart, a.inelStartAscuns);
    if (!a.inelLaFlux) {
        puneCuloareTextInel(inel, Qt::white);
        if (inel->puncte() != a.puncte)
            inel->seteazaPuncte(a.puncte);
        if (a.culoareInel && inel->culoare() != *a.culoareInel)
            inel->seteazaCuloare(*a.culoareInel);
        if (a.fractie && inel->fractie() != *a.fractie)
            inel->seteazaFractie(*a.fractie);
        if (a.textInel && inel->text() != *a.textInel)
            inel->seteazaText(*a.textInel);
    }

    // Step 14: the lower block and the settings.
    asezaJos(i);
    // Step 15: the blocks inside the capsule, last.
    puneCadru(continut, Cadru::limite(capsula));
    asezaBlocurile();
}

void Panou::asezaBlocurile()
{
    const CadreBlocuri b
        = cadreBlocuri(Cadru::limite(capsula).height(), menuH, inaltimi, ancoraSus(), derulareJos);
    potrivesteMascaJos();
    puneCadru(blocSus, b.blocSus);
    puneCadru(blocJos, b.blocJos);
    // The logo follows a scrolled lower block, and returns once it fits.
    lipesteSemnul();
    actualizeazaBenziJos();
}

void Panou::derulazaJos(double dy)
{
    const double nou = derulareLimitata(derulareJos + dy, inaltimi);
    if (nou == derulareJos)
        return;
    derulareJos = nou;
    asezaBlocurile();
}

void Panou::asezaTransfer(const CadreSus &f)
{
    // The texts, the ring's progress and the pause and stop pills are the
    // import flow's: only places here.
    puneAscuns(inel, false);
    puneCadru(inel, *f.inel);
    puneCadru(icHard, *f.icHard);
    puneCadru(icTinta, *f.icTinta);
    puneCadru(numeHard, *f.numeHard);
    puneCadru(numeFolder, *f.numeFolder);
    puneCentrat(stareMare, *f.stareMare);
    puneAscuns(stareMic, true);
    if (bPauzaCont)
        puneCadru(bPauzaCont, *f.bPauzaCont);
    if (bStopCont)
        puneCadru(bStopCont, *f.bStopCont);
    if (startCont)
        puneAscuns(startCont, true);
}

void Panou::asezaSetariSus(const CadreSus &f, bool primaPornireGata)
{
    puneAscuns(inel, true);
    if (startCont)
        puneAscuns(startCont, true);
    ascundeButoane(true);
    const TexteSetari t = texteSetari(primaPornireGata);
    puneCentrat(stareMare, *f.stareMare);
    stareMare->schimbaText(t.titlu);
    puneCentrat(stareMic, *f.stareMic);
    puneAscuns(stareMic, false);
    puneCuloare(stareMic, GRI());
    stareMic->schimbaText(t.mic);
}

void Panou::asezaRepaus(const CadreSus &f, AspectSus &a)
{
    if (startCont)
        puneAscuns(startCont, true);
    ascundeButoane(true);
    puneAscuns(inel, false);
    puneCadru(inel, *f.inel);
    a.culoareInel = alb(0.38);
    a.fractie = 0.0;
    a.textInel = QString();
    a.puncte = true;
    puneCentrat(stareMare, *f.stareMare);
    puneCentrat(stareMic, *f.stareMic);
    texteRepaus();
}
