#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "controls/ceas.h"
#include "flow/stare_import.h"
#include "services/date/cititor_stare.h"
#include "services/date/date.h"
#include "services/motor/motor.h"
#include "services/volume/volum.h"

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

private:
    mutable std::optional<CititorStare> m_cititor;
};
