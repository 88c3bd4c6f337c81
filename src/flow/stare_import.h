#pragma once

#include "services/volume/volum.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The import engine's status file read into panel state, without views:
// one pass of the status rules over the status and message dictionaries,
// the file's age, the time and what earlier passes left behind. The panel
// applies the result to its views and timers.

// What the finished view shows of a finish.
struct InfoFinal
{
    QString card;
    QString fisiere;
    QString gb;
    QString tinta;
};

// What one pass leaves for the next: the run's flags and the rules' own
// bookkeeping; the flow keeps it between passes.
struct MemorieImport
{
    double inceputVizual = 0; // when the panel first saw the run working, or START; 0 = none
    double finalVazut = 0; // "started" of the last finish taken
    double ultimStart = 0; // "started" seen last
    double btCurent = 0; // bytes_total of the current run
    double ocupatStart = -1; // used fraction of the destination at the start; < 0 = unmeasured
    double pauzaDeLa = 0; // when the current pause began; 0 = not paused
    double pauzaTotala = 0; // seconds paused in the current run
    double vitezaNeteda = 0; // bytes per second, smoothed; 0 = unknown
    double ultimBd = 0; // bytes_done at the last speed sample
    double ultimT = 0; // time of the last speed sample; 0 = none
    QString devCardFinal; // whole disk of the run's card ("sdb", "mmcblk0")
    bool pauzat = false;
    bool finisat = false;
    bool finisatOprit = false;
    bool finisatHardScos = false;
    bool finisatEsuat = false;
    QString finisatFinal;
    InfoFinal finisatInfo;
    // A failed finish (not a stop) is held until the user acts: its card
    // stays mounted and listed, and the list's refresh must not end it.
    bool esuatTinut = false;
    // A pass saw the run working while our engine ran: should the engine end
    // without a final, that run failed.
    bool lucruNostru = false;
    // When the run's bytes last moved (or the run was not copying); 0 = none.
    double miscareLa = 0;

    // A failed finish is shown and held.
    bool finalTinut() const { return finisat && esuatTinut; }
    // A finish whose announcement is still to come: only a success has one.
    bool anuntDeAsteptat() const { return finisat && !finisatEsuat && !finisatOprit; }
    // The card list names the finish's card (a refresh, or the card mounted
    // again): the finish ends, unless it is a held failure.
    void cardulFinaluluiListat()
    {
        if (!finalTinut())
            finisat = false;
    }
    // The user acted (START, a card chosen, the panel closed): the finish
    // shown ends, a failed one included.
    void renuntaLaFinal()
    {
        finisat = false;
        esuatTinut = false;
    }
};

struct IntrareImport
{
    QHash<QString, QString> stare; // "import.stare"
    QHash<QString, QString> mesaj; // "import.mesaj"
    std::optional<double> modificatLa; // the status file's mtime; none when unreadable
    std::optional<double> motorIesitLa; // when the engine we launched exited
    bool motorulNostru = false; // the engine we launched still runs
    double acum = 0; // wall clock, seconds since the epoch
    QList<Card> carduri;
    QString cardAles;
    bool primaPornireGata = true; // "PRIMA_PORNIRE" is "gata"
    bool folderSetat = false; // "DEST_FOLDER" is not empty
    bool panouLiber = true; // no eject transition and no height animation run
    bool setari = false; // the settings pane is shown
    // Whole disk of a kernel block name, "" when unknown (sysfs in the program).
    std::function<QString(const QString &)> discIntreg;
};

// How the ring looks after the pass.
enum class FelInel {
    Progres, // fraction and percentage
    Final, // fraction 1, "GATA" or "!"
    Neatins, // a stopped finish: the ring is left as it is
    Start, // the idle START ring (asezaInelStart)
    Asteapta, // no card: indeterminate, white at 0.38, no text
    Gol, // settings shown: fraction 0, no text
};

struct RezultatImport
{
    QString stare; // the state word as applied
    bool inLucru = false;
    bool motorLucreaza = false;
    bool rampa = false; // a finish is shown as running: the 0.05 s re-read must run
    bool finalLuat = false; // a finish was taken in this pass
    bool pauzaAnulata = false; // a new run ended the user's pause: the button says "Pauză" again
    bool reaseaza = false; // a finish or the settings were closed by a working state
    bool setariInchise = false; // a working state closed the settings pane
    double fr = 0; // progress, 0 to 1
    FelInel inel = FelInel::Asteapta;
    QString textInel;
    bool inelStartGata = false; // for FelInel::Start
    // Status lines; none = left as they are.
    std::optional<QString> mare;
    std::optional<QString> mic;
    std::optional<QColor> culoareMic; // a message shows the small line in this colour
    bool butoaneAscunse = true;
    QString titluCard; // numeHard while working
};

// Percentage text of a fraction: the nearest whole number (halves away from
// zero) and "%".
QString textProcentImport(double fr);
// A kernel device name as the engine writes it: letters, digits, "_" and "-".
bool devValid(const QString &dev);
// The pass itself; m is updated in place.
RezultatImport aplicaStareImport(const IntrareImport &in, MemorieImport &m);
