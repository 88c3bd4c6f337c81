#include "panel/asezare_calcul.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

double finit(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

double inaltimeLista(int randuri, bool retea)
{
    if (randuri <= 0)
        return 38;
    // Beyond any real drive count; keeps the sum far from overflow.
    const double n = std::min(randuri, 100000);
    return (n - 1) * 12 + n * 76 + (retea ? 26 : 0);
}

double inaltimeCarduri(int carduri)
{
    const double n = std::clamp(carduri, 1, 100000);
    return 88 * n + 24;
}

double inaltimeEcranDin(const QRect &geometrie, const QRect &disponibil)
{
    // QRect's bottom() is one short of the edge.
    return double(disponibil.y()) + disponibil.height() - geometrie.y();
}

Inaltimi calculeazaInaltimi(const StareAsezare &s)
{
    Inaltimi r;
    r.lista = inaltimeLista(s.randuriHard, s.randRetea);
    r.compact = s.restrans && s.transferVizibil;

    if (s.setari || s.transferVizibil || s.finisat)
        r.stareSus = 2;
    else
        r.stareSus = s.carduri > 0 ? 1 : 0;
    const bool stareCard = r.stareSus == 1;

    if (s.transferVizibil)
        r.continut = ContinutSus::Transfer;
    else if (s.finisat && !s.setari)
        r.continut = s.finisatOprit ? ContinutSus::Oprit : ContinutSus::Finisat;
    else if (stareCard)
        r.continut = ContinutSus::Card;
    else if (s.setari)
        r.continut = ContinutSus::Setari;
    else
        r.continut = ContinutSus::Repaus;

    r.ghid = stareCard && !s.ghidGata ? 40 : 0;
    const double finisatH = s.finisatOprit ? 122 : 202;
    if (s.transferVizibil)
        r.sus = 228;
    else if (s.finisat && !s.setari)
        r.sus = 26 + finisatH;
    else if (stareCard)
        r.sus = 228 + r.ghid;
    else if (s.setari)
        r.sus = 88;
    else
        r.sus = 228;

    r.margineSus = s.setari && s.primaPornireGata ? 0 : 26;
    const double cardH = std::max(0.0, finit(s.cardH));
    const double menuH = finit(s.menuH);
    const double rezervaSus = finit(s.rezervaSus);

    r.listaVizibila = r.lista;
    bool seTaie = false;
    if (s.setari) {
        r.jos = r.margineSus + 727 + 110;
    } else if (r.compact) {
        r.jos = r.margineSus + 126 + 110;
    } else {
        r.jos = r.margineSus + (s.carduri > 0 ? cardH : 0) + 24 + r.lista + 22 + 1 + 22 + 126 + 110;
        seTaie = true;
    }

    std::optional<double> limita;
    if (s.inaltimeEcran)
        limita = std::min(1200 - rezervaSus, finit(*s.inaltimeEcran) - 24);
    const double b = menuH - rezervaSus; // the menu bar below the display's top
    if (seTaie && limita) {
        const double nevoie = b + r.sus + r.jos;
        if (nevoie > *limita) {
            const double taiere = std::min(r.lista - 76 - 12, nevoie - *limita);
            if (taiere > 0) {
                r.taiere = taiere;
                r.listaVizibila = r.lista - taiere;
                r.jos -= taiere;
            }
        }
    }
    r.latH = r.sus + r.jos;
    if (limita) {
        // What the cut could not take: the lower block scrolls instead, and
        // the upper block is never cut.
        const double rest = b + r.latH - *limita;
        if (rest > 0) {
            r.depasire = std::min(rest, r.jos);
            r.latH -= r.depasire;
        }
    }
    return r;
}

double derulareLimitata(double derulare, const Inaltimi &i)
{
    return std::clamp(finit(derulare), 0.0, i.depasire);
}

CadreBlocuri cadreBlocuri(
    double h, double menuH, const Inaltimi &i, bool ancoraSus, double derulare)
{
    CadreBlocuri c;
    c.blocSus = QRectF(0, h - menuH - i.sus, 600, i.sus + menuH);
    double y = 0;
    if (ancoraSus || i.depasire > 0)
        y = c.blocSus.y() - i.jos + derulareLimitata(derulare, i);
    c.blocJos = QRectF(0, y, 600, i.jos);
    return c;
}

CadreSus cadreSus(ContinutSus c, double ghid, bool subtitlu)
{
    CadreSus f;
    switch (c) {
    case ContinutSus::Transfer: {
        const QRectF inel(248, 98, 104, 104);
        f.inel = inel;
        const double y = inel.center().y() - 36;
        f.icHard = QRectF(86, y, 72, 72);
        f.icTinta = QRectF(442, y, 72, 72);
        f.numeHard = QRectF(f.icHard->center().x() - 100, f.icHard->y() - 18, 200, 16);
        f.numeFolder = QRectF(f.icTinta->center().x() - 95, f.icTinta->y() - 36, 190, 34);
        f.stareMare = QRectF(28, 54, 544, 28);
        f.bPauzaCont = QRectF(200, 16, 96, 28);
        f.bStopCont = QRectF(304, 16, 96, 28);
        break;
    }
    case ContinutSus::Card:
        if (ghid > 0)
            f.nota = QRectF(28, 2, 544, 34);
        f.inel = QRectF(248, ghid + 98, 104, 104);
        f.stareMare = QRectF(28, ghid + 54, 544, 28);
        f.stareMic = QRectF(28, ghid + 28, 544, 18);
        f.stareMic2 = QRectF(28, f.stareMic->y() - 4 - 18, 544, 18);
        break;
    case ContinutSus::Setari:
        if (subtitlu) {
            // The welcome's sentence takes two lines: both lines move up into
            // the block, the title with them, and no height changes.
            f.stareMare = QRectF(28, 44, 544, 28);
            f.stareMic = QRectF(28, 2, 544, 36);
        } else {
            f.stareMare = QRectF(28, 34, 544, 28);
            f.stareMic = QRectF(28, 14, 544, 18);
        }
        break;
    case ContinutSus::Repaus:
        f.inel = QRectF(248, 98, 104, 104);
        f.stareMare = QRectF(28, 54, 544, 28);
        f.stareMic = QRectF(28, 28, 544, 18);
        break;
    case ContinutSus::Oprit:
        f.stareMare = QRectF(28, 92, 544, 28);
        f.stareMic = QRectF(28, 70, 544, 18);
        f.stareMic2 = QRectF(28, 22, 544, 44);
        break;
    case ContinutSus::Finisat:
        f.inel = QRectF(248, 98, 104, 104);
        f.stareMare = QRectF(28, 54, 544, 28);
        f.stareMic = QRectF(28, 26, 544, 18);
        f.stareMic2 = QRectF(28, f.stareMic->y() - 28, 544, 18);
        break;
    }
    return f;
}

IntrareJos intrareJos(const Inaltimi &i, bool setari, int carduri, double cardH, QSizeF semn)
{
    IntrareJos in;
    in.setari = setari;
    in.compact = i.compact;
    in.carduri = carduri;
    in.cardH = cardH;
    in.margineSus = i.margineSus;
    in.jos = i.jos;
    in.lista = i.lista;
    in.listaVizibila = i.listaVizibila;
    in.semn = semn;
    return in;
}

CadreJos cadreJos(const IntrareJos &in)
{
    CadreJos f;
    const double H = in.jos;
    double cursor = in.margineSus;

    f.setariVizibile = in.setari;
    f.listaVizibila = !in.setari && !in.compact;
    f.folderVizibil = !in.setari;
    if (in.setari) {
        f.blocSetari = QRectF(0, H - in.margineSus - INALTIME_SETARI, 600, INALTIME_SETARI);
        cursor += INALTIME_SETARI;
    }

    const double cardH = in.cardH;
    f.cardVizibil = in.carduri > 0 && !in.compact && !in.setari;
    if (f.cardVizibil) {
        f.blocCard = QRectF(0, H - cursor - cardH, 600, cardH);
        cursor += cardH;
    } else {
        f.blocCard = QRectF(0, -10 - cardH, 600, cardH);
    }
    f.tCard = QRectF(46, cardH - 14, 508, 14);

    if (f.listaVizibila) {
        f.tHard = QRectF(46, H - cursor - 14, 508, 14);
        cursor += 14 + 10;
        f.derulareHard = QRectF(40, H - cursor - in.listaVizibila - 6, 546, in.listaVizibila + 12);
        f.docHard = QRectF(0, 0, f.derulareHard->width(), in.lista + 12);
        f.listaHard = QRectF(6, 6, 526, in.lista);
        f.sep1 = QRectF(28, H - (cursor + in.listaVizibila + 22) - 1, 544, 1);
        cursor += in.listaVizibila + 22 + 1 + 22;
    }

    if (!in.setari) {
        f.tFolder = QRectF(46, H - cursor - 14, 508, 14);
        cursor += 14 + 10;
        const double y = H - cursor - 40 + 3;
        f.campCont = QRectF(28, y, 436, 34);
        f.creeazaCont = QRectF(476, y, 96, 34);
        cursor += 40 + 6;
        f.confirmare = QRectF(46, H - cursor - 34, 418, 34);
        cursor += 34 + 22;
    }

    f.butoaneSetari = !in.setari && !in.compact;
    f.sep2 = QRectF(28, 110, 544, 1);
    f.semn = QRectF(46, 56, in.semn.width(), in.semn.height());
    f.stVer = QRectF(f.semn.right() + 12, f.semn.y(), 140, 18);
    f.stCopy = QRectF(f.semn.x() + 2, f.semn.y() - 26, 300, 18);
    f.btnSetari = QRectF(524, f.semn.y() - 5, 30, 30);
    f.txtSetari = QRectF(468, 56, 48, 18);
    f.cursor = cursor + 110;
    return f;
}

namespace {

const RandSetari RANDURI[RANDURI_SETARI] = {
    { { 46, 703, 358, 24 }, { 47, 683, 358, 16 }, { 442, 683, 130, 36 } }, // access
    { { 46, 637, 358, 24 }, { 47, 617, 358, 16 }, { 442, 617, 130, 36 } }, // start at login
    { { 46, 571, 358, 24 }, { 47, 551, 358, 16 }, { 442, 551, 130, 36 } }, // pill
    { { 46, 369, 508, 24 }, { 47, 349, 508, 16 }, { 28, 297, 524.0 / 3, 36 } }, // start mode
    { { 46, 505, 358, 24 }, { 47, 485, 358, 16 }, { 442, 485, 130, 36 } }, // verification
    { { 46, 439, 358, 24 }, { 47, 419, 358, 16 }, { 496, 421, 58, 32 } }, // backup switch
    { { 46, 110, 358, 24 }, { 47, 90, 358, 16 }, { 442, 90, 130, 36 } }, // support
};

} // namespace

const RandSetari &randSetari(int i)
{
    return RANDURI[std::clamp(i, 0, RANDURI_SETARI - 1)];
}

QRectF pastilaMod(int i)
{
    return QRectF(28 + i * 554.0 / 3, 297, 524.0 / 3, 36);
}

QRectF cadruSepSetari()
{
    return QRectF(28, 272, 544, 1);
}

QRectF cadruDocs()
{
    return QRectF(49, 152, 508, 44);
}

QRectF cadruGata()
{
    return QRectF(442, 22, 130, 36);
}

double dxSpreInel(const QRectF &inel, const QRectF &icon)
{
    return inel.center().x() - icon.center().x();
}
