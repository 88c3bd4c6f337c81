#pragma once

#include "services/volume/volum.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The drive list's rules, kept apart from its views so they can be checked
// as tables: row keys, display order, the placeholder of an absent backup
// drive, what each kind of row shows, and how a change of keys is animated.

// "retea:" + dev for a network server, "disc:" + cale for every other row.
QString cheieRand(const Volum &v);
// The keys in list order, "antet" once before the first network row.
QStringList cheiPentru(const QList<Volum> &lista);

// The volumes in display order: the root, then local drives, then network
// rows; attached ones before unattached ones; within that, the order in
// which their keys first appeared. ordine keeps the first appearances: keys
// that are gone leave it, new keys join it at its end.
QList<Volum> ordoneaza(const QList<Volum> &volume, QStringList &ordine);

// The list with the row of an absent backup drive added, in front of the
// first network row: only while the backup is on, a backup drive is set,
// files still wait for it and no row has its path.
QList<Volum> cuFantoma(
    const QList<Volum> &volume, bool backupPornit, const QString &discBackup, qint64 fisiereRamase);

enum class FelRand { Server, Intern, Share, Montat, Demontat, Fantoma };
FelRand felRand(const Volum &v);

// What a row shows, from its drive and the configuration.
struct AspectRand
{
    FelRand fel = FelRand::Montat;
    QString linia2; // the second line
    QString cuvantMontare; // "" when the row has no mount control
    QString idMontare; // "M|" + dev or "U|" + cale
    QString idNume; // what the name and the overlay act on
    bool numeMonteaza = false; // the name connects (a network server)
    bool creion = false;
    bool finder = false; // the folder button is active
    bool inelActiv = false;
    double fractie = 0; // used share drawn by the ring
    QColor culoareNume;
    bool pastilaAles = false; // "DESTINAȚIE"
    bool pastilaBackup = false; // the BACKUP pill is shown
    bool eBackup = false; // the row is the active backup drive
};
AspectRand aspectRand(
    const Volum &v, const QString &ales, bool backupPornit, const QString &discBackup);

// How a change from the keys on screen (vechi) to the new keys (noi) is shown.
struct PlanLista
{
    bool animat = false;
    QStringList comune; // kept keys, in the new order
    QStringList sosite; // keys that fade in
    QStringList plecate; // keys that fade out, in the old order
    QSet<QString> inLoc; // network rows redrawn in place
};
// poateAnima: the panel is open, its content visible and the settings not
// shown. eRetea: whether a key names a network row (server or share).
PlanLista planLista(const QStringList &noi, const QStringList &vechi, bool poateAnima,
    const std::function<bool(const QString &)> &eRetea);

// A server address from the network browser, as an address to open: scheme
// "smb" or "afp" exactly, a host name or an IP address with an optional port,
// and nothing else. Anything else gives none.
std::optional<QUrl> adresaServer(const QString &text);
