#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

#include "controls/ceas.h"
#include "flow/confirmare.h"
#include "flow/stare_import.h"
#include "services/date/cititor_stare.h"
#include "services/date/date.h"
#include "services/motor/motor.h"
#include "services/volume/suport.h"
#include "services/volume/volum.h"

struct LinieBackup;

// The card import flow's state: the cards and the selected card, the run's
// flags and times, the engine we launched, the counts already at the
// destination and the drive list. No widgets: the panel reads it and shows it.
//
// The status rules (stare_import.h) update the run's flags in place: the
// memory they keep between passes is this object's own.
class FluxImport : public QObject, public MemorieImport
{
    Q_OBJECT
public:
    explicit FluxImport(QObject *parinte = nullptr)
        : QObject(parinte)
    { }

    struct NumarInTinta
    {
        int deja = 0;
        int deCopiat = 0;
        qint64 bytes = 0;
        QString tinta;
    };

    // The cards, the selected one (its mount path) and the flags of the run.
    QList<Card> carduri;
    QString cardAles;
    bool inLucru = false;
    bool motorLucreaza = false;
    // inLucru as the previous status pass left it, for the icons' levels.
    bool cardPrezent = false;
    int secundePornire = 0;
    std::optional<QDateTime> pornitLa;
    // START's second pass, once the destination is known to be there.
    bool tintaGata = false;
    // Seconds START waits for the engine's first report.
    static constexpr double kPornire = 20;
    // START was pressed and the engine has not reported yet.
    bool inPornire() const
    {
        return pornitLa
            && CeasPerete::curent().acum() - double(pornitLa->toMSecsSinceEpoch()) / 1000.0
            < kPornire;
    }

    // -- Start, the countdown, pause and stop; destination reachability and
    //    free space (start.cpp, loc.cpp)
public:
    // Why START did not run where the panel says so: no card or no folder.
    enum class MotivRefuz { FaraTinta };
    Q_ENUM(MotivRefuz)
    struct Loc
    {
        bool blocat = false;
        QString text;
    };
    // Whether START can reach the destination drive and the selected card
    // fits on it (blocat, with the sentence why), and whether it fits on the
    // backup drive (a warning only). A drive that is gone blocks unless the
    // card remembers a share that START remounts; a drive whose free space is
    // not read in time is said not to answer, blocking as a full one does.
    Loc verificaLoc() const;
    // Whether a destination drive is there (from the mount table, never the
    // drive itself); hardPrezent unless a test or the scene tool says otherwise.
    std::function<bool(const QString &)> prezentaHard;
    // START can run: a destination folder is set and the free-space check
    // does not block it. Both passes that draw the idle ring ask this, so
    // whichever draws it last shows the same START.
    static bool startPoateRula(bool folderSetat, const Loc &loc)
    {
        return folderSetat && !loc.blocat;
    }
    // apoi runs once, on the main thread: true when the destination drive is
    // a reachable folder (after remounting a remembered share if needed).
    void asiguraTinta(std::function<void(bool)> apoi);
    // The engine's command file, written whole; false (and logged) when it
    // could not be.
    bool scrieComanda(const QByteArray &cuvant);
    // The repeating 1.0 s countdown timer; null when no countdown runs.
    QPointer<QTimer> cronPornire;

public Q_SLOTS:
    void apasaStart();
    // The five-second countdown that ends in START, for the card at cale.
    void pornesteNumaratoarea(const QString &cale);
    void opresteNumaratoarea();
    void apasaPauza();
    void apasaStop();

Q_SIGNALS:
    // Lay the panel out again.
    void schimbat();
    void startRefuzat(FluxImport::MotivRefuz motiv);
    // START launched the engine: the panel hides START and steps down to the
    // normal window level.
    void importPornit();
    // The engine got the pause word (true) or the word to go on (false).
    void pauzaSchimbata(bool pauzat);
    // Remounting the remembered share at gazda: begun, mounted, handed to
    // the system's dialog (the panel steps aside), failed with the line that
    // says why (a desktop service missing, or the share not reached).
    void conectareIncepe(const QString &gazda);
    void conectareReusita();
    void conectareLaSistem();
    void conectareEsuata(const QString &text);

public:
    // -- end of start, countdown, pause and stop

    // -- Import status and progress: the flow's side of a status pass (stare_pas.cpp)
public:
    // The engine's status through the rules into the run's flags; setari: the
    // settings pane is shown; panouLiber: no transition runs on the panel.
    RezultatImport aplicaStare(const StareImport &citita, bool setari, bool panouLiber);
    // A finish was taken: the counts and the destination's watch are made
    // again and the backup mirror starts a second later.
    void iaFinalul();
    // -- end of import status and progress

    // When the engine we launched last exited, in wall-clock seconds since
    // the epoch; none while it runs or before any launch (the mirror feed's
    // staleness rule reads it).
    std::optional<double> motorIesitLa;
    // The engine START launched still runs (its end callback has not come).
    bool motorulNostru = false;
    // How START launches the engine; empty = pornesteMotorul. Tests put a
    // recording launcher here.
    std::function<MotorPornit(const QStringList &, std::function<void()>)> lansator;

    // Files of each card (by mount path) already at the destination, and
    // each card's file count.
    QHash<QString, NumarInTinta> dejaInTinta;
    QHash<QString, int> fisierePeCard;
    // Card mount paths whose count runs now.
    QSet<QString> numarInCurs;
    // Card mount paths whose results are stale: still shown until a recount.
    QSet<QString> tintaVeche;
    // Counts started (a probe for tests and tools).
    int numarariPornite = 0;
    // The watch on the destination folder (a PazaDosar), and the folder it
    // watches or is being opened for ("" when none).
    QPointer<QObject> pazaTinta;
    QString pazaCale;
    // The pending debounce after a change in the destination folder.
    QPointer<QTimer> cronTinta;
    // Counts the files of the card at caleCard already at the destination,
    // on the thread pool, unless a count for the destination is at hand.
    void numaraFisiere(const QString &caleCard);
    // Watches the destination folder of the configuration.
    void urmaresteTinta();
    // The watched destination changed.
    void tintaSchimbata();
    // The destination's watch and every card's count are made again (a
    // finished import, a drive mounted or gone).
    void numaraDinNou();

    // Card scans on the disk queue: one runs; another was asked for (and
    // whether it must replace the list even when nothing changed).
    bool scanCarduri = false;
    bool rescanCarduri = false;
    bool rescanForteaza = false;
    // What a scan runs on the disk queue; carduriMontate unless a test says otherwise.
    std::function<QList<Card>()> scaneazaCarduri;
    // What a drive scan runs on the disk queue; volumeExterne unless a test says otherwise.
    std::function<QList<Volum>()> scaneazaVolume;

    // The drives, and the destination drive shown as chosen.
    QList<Volum> volume;
    QString ales;
    // A volume scan runs on the disk queue; another was asked for meanwhile.
    bool scanVolume = false;
    bool rescanVolume = false;
    // A remount of the remembered share runs (from its silent attempt to the
    // end of the last one).
    bool montareInCurs = false;
    // A network connection asked from the panel, in monotonic seconds
    // (Ceas::curent()); shared with the application shell's mount handling.
    std::optional<double> conectareInCurs;

    // The card of carduri whose cale is cardAles; none when none.
    std::optional<Card> cardSelectat() const;
    // The card whose volume name is the status's "title"; none when none.
    std::optional<Card> cardDupaTitlu(const QHash<QString, QString> &stare) const;

    // Our import runs: it works, is being started, or the engine we launched
    // has not ended yet (a stalled engine reports nothing but still holds the
    // card and the drive). Every eject and unmount guard asks this.
    bool importRuleaza() const { return inLucru || motorLucreaza || motorulNostru || inPornire(); }
    // Our import runs (importRuleaza) and its card is the one at cale.
    bool cardInImport(const QString &cale) const;
    // Whether the volume at cale is the one a working import writes to.
    bool importScriePe(const QString &cale) const;
    // The running or starting import reads this card: it is not renamed.
    bool importulCiteste(const Card &card) const;

    // A card arrived at that mount path: it becomes the selected card.
    void cardSosit(const QString &cale) { cardAles = cale; }
    // A connection was asked less than secunde before acum (monotonic).
    bool conectareRecenta(double acum, double secunde) const
    {
        return conectareInCurs && acum - *conectareInCurs < secunde;
    }
    // The asked connection has come.
    void conectareSosita() { conectareInCurs.reset(); }

    // The engine's status file, through its one reader.
    const StareImport &stareCitita() const
    {
        if (!m_cititor)
            m_cititor.emplace(STARE());
        return m_cititor->citeste(CeasPerete::curent().acum());
    }

Q_SIGNALS:
    // The count of the card at caleCard arrived (dejaInTinta, fisierePeCard).
    void numarareGata(const QString &caleCard);
    // The watched destination folder changed: every count is stale.
    void dosarTintaSchimbat(const QString &cale);

    // ------------------------------------------------------------------
    // Remembered destinations and the destination folder (flux_tinte.cpp)
    // ------------------------------------------------------------------
public:
    // DATE + "/tinte-card.json", computed once.
    static QString tinteCale();
    // The mount paths of the cards, where no destination may lie.
    QStringList radaciniCarduri() const;
    // The selected card (or the one given) remembers that destination.
    void memoreazaTinta(const QString &drive, const QString &folder,
        const std::optional<Card> &card = std::nullopt);
    // Writes the destination and remembers it for the card (the selected
    // one unless given), saying so on the confirmation line; false (and a red
    // line) when it could not be written.
    bool seteazaTinta(const QString &drive, const QString &folder,
        const std::optional<Card> &card = std::nullopt);
    // Restores the selected card's remembered destination into the
    // configuration, and has the panel show it; nothing while an import runs.
    void aplicaTintaCardului();
    // The field now shows the destination tinta (drive, "/", folder): when it
    // is another one, the counts made against the old one are dropped.
    void tintaAratata(const QString &tinta);
    // The destination last shown in the field: drive, "/", folder.
    QString tintaCamp;
    // How long a drive may take to make a typed folder (off the main thread).
    int limitaDosarMs = 10000;
    // How long the main thread waits on a drive for a quick answer (the
    // picker's start, the canonical form of a picked folder).
    int limitaRaspunsMs = 1000;

public Q_SLOTS:
    // The clear button: no destination folder, for the card too.
    void stergeTinta();
    // "Alege" with what the field holds typed (empty while it shows the
    // saved destination): a typed folder is made, otherwise a folder is picked.
    void creeaza(const QString &scris);
    // The picker's answer: the folder becomes the destination (when it is not on a card).
    void aplicaDosarAles(const QString &cale);

Q_SIGNALS:
    // A text for the confirmation line.
    void confirmat(const Confirmare &c);
    // The configuration's destination changed: the field shows it again.
    void tintaDeAratat();
    // The destination was cleared: the field empties.
    void tintaStearsa();
    // Nothing typed: the user picks the folder.
    void alegereDosarCeruta();

    // ------------------------------------------------------------------
    // Kind and name gallery: what "Salvează" stores (flux_galerie.cpp)
    // ------------------------------------------------------------------
public:
    // Stores the kind chosen under cheie; for the card at caleCard also its
    // medium and the name typed (renaming the volume when it changed).
    void salveazaGalerie(const QString &cheie, FelIcon ales, const std::optional<QString> &caleCard,
        const std::optional<QString> &numeScris);

Q_SIGNALS:
    // The selected card's medium changed.
    void tipCardAlesSchimbat(Suport suport);

private:
    mutable std::optional<CititorStare> m_cititor;

    // ------------------------------------------------------------------
    // Card list, drive list, their actions and the backup line
    // (flux_carduri.cpp, flux_discuri.cpp)
    // ------------------------------------------------------------------
public:
    // What the panel shows, which the card list's decisions ask about; the
    // panel sets both (unset reads as false).
    std::function<bool()> panouDeschis;
    std::function<bool()> finalAnuntat;

    // The last card's departure waits for the finish announcement; the apply
    // that lets it go.
    bool amanStrangere = false;
    bool strangeAcum = false;
    // Drive row keys in the order they first appeared; in memory only.
    QStringList ordine;

    // A card rescan on the disk queue, coalesced with one already running.
    void actualizeazaCarduri(bool forteaza);
    // One scan result applied (the rescan's only caller).
    void aplicaCarduri(const QList<Card> &nou, bool forteaza);
    // The row actions, each with the card's mount path (deschideInFinder also
    // serves the drive rows).
    void alegeCard(const QString &cale);
    void deschideInFinder(const QString &cale);
    void scoateCard(const QString &cale);

    // The cards and the drives read again.
    void reincarca();
    // The drives with the backup drive's placeholder row while it is away.
    QList<Volum> listaCuFantoma() const;
    // The listed drive at that mount path; null when it is not listed.
    const Volum *volumLa(const QString &cale) const;
    // The drive shown as chosen falls back to the configured destination
    // when it is not listed.
    void potrivesteAles();
    // The destination line: the chosen drive's name and the folder.
    QString linieTinta() const;
    // The line under the drives while servers cannot be looked for on the
    // network (the Avahi daemon not reached); "" otherwise.
    QString linieCautareRetea() const;
    // The drive row actions, each with the clicked button's identifier.
    void alegeHard(const QString &id);
    void alegeRezerva(const QString &id);
    // True when a mount or unmount began on the row's volume (its button
    // waits, inactive, for the answer).
    bool comutaMontare(const QString &id);
    // What the backup drive's row says of the mirror now.
    LinieBackup linieBackup() const;

    // The finished card's medium is still in its reader.
    bool cardFizicPrezent() const;
    // A finished card taken out of its reader ends the finish.
    void verificaScoatereaFizica();
    // What the medium check runs on a disk's name; DiscBloc::mediuPrezent
    // unless a test says otherwise.
    std::function<bool(const QString &)> mediuPrezent;

Q_SIGNALS:
    // The card list was applied; schimbat when its cards changed.
    void carduriAplicate(bool schimbat);
    // The card list's finish waits: the panel schedules its idle wait.
    void asteptareCeruta();
    // The held-back departure goes: slowly.
    void plecareLenta();
    // The file manager opens: the panel leaves its raised level.
    void fereastraCoborata();
    // The drive list was read again.
    void discuriCitite();
    // The backup drive changed.
    void rezervaSchimbata();
    // A network server is being connected to: the panel closes.
    void conectareCeruta();
    // The finished card left its reader and nothing else is shown: the panel closes.
    void cardScosFizic();

private:
    // The hold-back poll: the last card's departure waits for the finish announcement.
    void cand();
    QPointer<QObject> m_cronStrangere;
};
