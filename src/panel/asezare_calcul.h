#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

// The arithmetic of the open panel's layout pass, kept apart from the views so
// that it can be checked as plain tables. Every frame is a design frame in the
// parent's coordinates: origin at the block's bottom-left corner, y upwards.

// What the pass reads to size the panel, copied out of the panel's state.
struct StareAsezare
{
    bool setari = false;
    bool transferVizibil = false;
    bool finisat = false;
    bool finisatOprit = false;
    bool restrans = false;
    int carduri = 0; // inserted cards
    double cardH = 112; // height of the card block for that many cards
    int randuriHard = 0; // rows of the drive list, the backup placeholder included
    bool randRetea = false; // at least one row is a network server or share
    bool ghidGata = false; // "GHID_CARD" is "gata"
    bool primaPornireGata = false; // "PRIMA_PORNIRE" is "gata"
    double menuH = 60;
    double rezervaSus = 60;
    // The chosen display's frame top minus its visible frame's bottom (its
    // usable height from the top edge); none when there is no screen at all.
    std::optional<double> inaltimeEcran;
};

// The five contents of the upper block, the finish split in two.
enum class ContinutSus { Repaus, Card, Setari, Transfer, Oprit, Finisat };

struct Inaltimi
{
    int stareSus = 2; // 0 idle, 1 a card waits, 2 everything else
    bool compact = false; // the compact view of a running import
    ContinutSus continut = ContinutSus::Setari;
    double lista = 38; // full height of the drive rows
    double listaVizibila = 38;
    double taiere = 0; // what the fit took off the visible list
    double ghid = 0; // the first-card guide note, 0 or 40
    double margineSus = 26;
    double sus = 228; // upper height
    double jos = 0; // lower height, after the cut
    // Whatever still hangs past the display's usable bottom once the list is
    // cut as far as it goes: the lower block scrolls by up to this much inside
    // the capsule, which is this much shorter than sus + jos.
    double depasire = 0;
    double latH = 228; // capsule height below the menu strip
};

// Drive rows with 12 between them, plus the network header; 38 for none.
double inaltimeLista(int randuri, bool retea);
// The card block: rows of 76 with 12 between them plus its title, at least one row.
double inaltimeCarduri(int carduri);
// Heights, top state and the fit to the display for one pass.
Inaltimi calculeazaInaltimi(const StareAsezare &s);
// Usable height of a display from Qt's geometry and available geometry
// (both y down): frame top to the visible frame's bottom.
double inaltimeEcranDin(const QRect &geometrie, const QRect &disponibil);

// The two blocks inside the content view whose height is h. While the lower
// block hangs from the upper one (during a height animation, or while it is
// scrolled because it does not fit) its top touches the upper block's bottom,
// moved up by `derulare`; otherwise it sits on the bottom.
struct CadreBlocuri
{
    QRectF blocSus;
    QRectF blocJos;
};
CadreBlocuri cadreBlocuri(
    double h, double menuH, const Inaltimi &i, bool ancoraSus, double derulare);
// The lower block hanging from the upper block's bottom edge, in a parent
// either way up.
inline QRectF subSus(QRectF jos, const QRectF &sus, bool intors)
{
    if (intors)
        jos.moveTop(sus.bottom());
    else
        jos.moveTop(sus.top() - jos.height());
    return jos;
}
// A scroll offset kept inside [0, depasire] (0 for anything not finite).
double derulareLimitata(double derulare, const Inaltimi &i);

// Frames of the upper block for one content; a view left unset is not
// moved by the pass (the icons keep their transfer places while they fold).
struct CadreSus
{
    std::optional<QRectF> inel, icHard, icTinta, numeHard, numeFolder;
    std::optional<QRectF> stareMare, stareMic, stareMic2, nota;
    std::optional<QRectF> bPauzaCont, bStopCont;
};
// subtitlu: the settings show the first run's two-line subtitle.
CadreSus cadreSus(ContinutSus c, double ghid, bool subtitlu = false);
// The settings of the first run carry that subtitle.
inline bool cuSubtitlu(ContinutSus c, bool primaPornireGata)
{
    return c == ContinutSus::Setari && !primaPornireGata;
}

// The lower block, filled from its top edge down with a cursor.
struct IntrareJos
{
    bool setari = false;
    bool compact = false;
    int carduri = 0;
    double cardH = 112;
    double margineSus = 26;
    double jos = 0; // lower height
    double lista = 38;
    double listaVizibila = 38;
    QSizeF semn; // fitting size of the logo label
};

struct CadreJos
{
    bool setariVizibile = false;
    std::optional<QRectF> blocSetari;
    bool cardVizibil = false;
    QRectF blocCard; // parked below the block while hidden
    QRectF tCard; // inside blocCard
    bool listaVizibila = false; // tHard, derulareHard, sep1
    std::optional<QRectF> tHard, derulareHard, docHard, listaHard, sep1;
    bool folderVizibil = false; // tFolder, campCont, creeazaCont, confirmare
    std::optional<QRectF> tFolder, campCont, creeazaCont, confirmare;
    double latimeConfirmare = 418;
    bool butoaneSetari = false; // txtSetari, btnSetari
    QRectF sep2, semn, stVer, stCopy, btnSetari, txtSetari;
    double cursor = 0; // how much of the block the steps used
};
// The lower block's input from a pass's heights.
IntrareJos intrareJos(const Inaltimi &i, bool setari, int carduri, double cardH, QSizeF semn);
CadreJos cadreJos(const IntrareJos &in);

// One row of the settings block (600 x 727). The title label is found by
// order, not stored.
struct RandSetari
{
    QRectF titlu;
    QRectF stare;
    QRectF control;
};
constexpr int RANDURI_SETARI = 7;
// In the order the rows' titles are added: access, start at login, pill,
// start mode, verification, backup, support. The start mode row's control is
// the first pill; pastilaMod gives all three.
const RandSetari &randSetari(int i);
QRectF pastilaMod(int i);
inline constexpr double INALTIME_SETARI = 727;
QRectF cadruSepSetari();
QRectF cadruDocs();
QRectF cadruGata();

// The transfer icons folding into the ring and growing back out of it.
inline constexpr double T_STRANGERE = 1.2; // both animations
inline constexpr double T_CURATARE_ICONITE = 1.25; // the fold is cleaned up
inline constexpr double SCARA_IN_INEL = 0.45; // about the icon's centre
// How far an icon moves along x to sit on the ring's centre.
double dxSpreInel(const QRectF &inel, const QRectF &icon);
