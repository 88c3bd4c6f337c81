#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "flow/numarare.h"

// The status texts of the open panel's upper block, with their colours, built
// from plain copies of the panel's state so that they can be checked without
// views. Numbers are plain decimal integers (QString::number: no grouping);
// a value that is not finite or lies out of range is clamped before it is
// converted.

struct TextColorat
{
    QString text;
    QColor culoare;
    bool operator==(const TextColorat &) const = default;
};

// Used share of a card, 0 to 100, rounded half away from zero; 0 when the
// total is below 1 byte or a value is not finite.
int procentPlin(double liber, double total);

// Idle layout: what the title and the small line become. Messages that the
// import flow left in the title stay; card and settings leftovers reset.
QString titluRepaus(const QString &actual);
QString micRepaus(const QString &actual);

// The count of a card against a destination.
struct NumarTinta
{
    int deja = 0; // files already there
    int deCopiat = 0; // files still to copy
    qint64 bytes = 0; // bytes still to copy
    QString tinta; // destination path the count was made against
};

struct IntrareCard
{
    QString nume;
    qint64 liber = 0;
    qint64 total = 0;
    int fisiere = -1; // files on the card; negative while unknown
    std::optional<NumarTinta> numar;
    QString drive; // the configured destination pair
    QString folder;
    bool inPornire = false; // START was pressed less than 20 s ago
    QString textLoc; // the space warning, "" when everything fits
    int secundePornire = 0;
    bool setari = false;
    QString ultimRandVerde;
};

struct TexteCard
{
    QString titlu;
    TextColorat rand; // stareMic, the card line
    TextColorat destinatie; // stareMic2: destination, warning or countdown
};

QString notaGhid();
TexteCard texteCard(const IntrareCard &in);
// Whether a new card title is crossfaded from the one shown before: both are
// card titles and nothing else moves the panel now.
bool treceTitluCard(
    const QString &ultimTitluCard, const QString &nou, bool inaltimeAnimata, bool inScoatere);

struct TexteSetari
{
    QString titlu;
    QString mic;
};
TexteSetari texteSetari(bool primaPornireGata);

struct InfoFinisat
{
    QString card;
    QString fisiere;
    QString gb;
    QString tinta;
};

struct TexteOprit
{
    QString titlu;
    QString mic; // in VERDE
    QString nota; // two lines, GRI, 22 px line height
};
TexteOprit texteOprit(const InfoFinisat &info);
inline constexpr double LINIE_NOTA_OPRIT = 22;

struct IntrareFinisat
{
    bool esuat = false;
    bool hardScos = false;
    bool gataAnuntat = false;
    InfoFinisat info;
    QString final; // the engine's last line
};

struct TexteFinisat
{
    QString textInel; // "!" or "GATA"
    QColor culoareInel;
    QString titlu;
    TextColorat mic;
    bool micAscuns = false; // hidden once the card may come out
    QString sfat; // stareMic2, GRI
    bool sfatAscuns = true;
    bool pornesteCronGata = false; // when no announcement timer runs yet
};
TexteFinisat texteFinisat(const IntrareFinisat &in);
// The rise of the summary into the title: only from the success title to the
// title that says the card may come out.
bool anuntaScoaterea(const QString &actual, const QString &nou);

// Crossfade timings, in seconds.
inline constexpr double T_STINGE = 0.55;
inline constexpr double T_APRINDE = 0.8;
inline constexpr double T_SUPRAPUNERE = 0.35;
// The old title's copy waits this long when the summary rises into it.
inline constexpr double T_ANUNT = 1.05;
inline constexpr double T_URCA = 1.0;

// When each piece of one crossfade happens, counted from the change.
struct PasiTrecere
{
    bool copie = false; // a copy of the old text fades out
    double stingeDe = 0; // its fade begins
    double stingeLa = 0; // and ends
    double copieEliminata = 0; // the copy leaves its block
    bool aprinde = false; // the label fades in with its new text
    double aprindeDe = 0;
    double aprindeLa = 0;
};
PasiTrecere pasiTrecere(bool vechiAscuns, bool nouVizibil, double dupa);
