#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <optional>

// One reading of the engine's status file ("import.stare"): its keys as
// citesteStare reads them and when the file was last written.
struct StareImport
{
    QHash<QString, QString> campuri;
    // The file's last modification, seconds since the epoch; none when it
    // cannot be read.
    std::optional<double> modificatLa;

    QString valoare(const QString &cheie) const { return campuri.value(cheie); }
};

// The status file's one reader. The poll asks twice a second and the panel's
// transitions, the mirror pills and the flow's checks ask between polls: the
// file is read again only when it changed (device, inode, size, both times),
// or while it changed within the last two seconds, when a rewrite of the same
// size may carry a time the file system cannot tell apart.
class CititorStare
{
public:
    explicit CititorStare(QString cale);

    // acum: the wall clock, seconds since the epoch.
    const StareImport &citeste(double acum);

private:
    QString m_cale;
    StareImport m_stare;
    std::array<qint64, 6> m_semn{};
};
