#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <string>
#include <vector>

// One line of the kernel's mount table.
struct IntrareMontare
{
    int id = 0;
    quint64 dev = 0; // makedev(major, minor) of the mounted file system
    QString sursa;
    QString tinta;
    QString fstype;
    QString radacina; // the subtree of the file system mounted here ("/" for a whole one)
    QString optiuni;
};
Q_DECLARE_METATYPE(IntrareMontare)

// The mount table, read afresh from /proc/self/mountinfo at every call. Reading
// it never touches a mounted file system, so it cannot hang on a dead server.
class TabelMontari
{
public:
    TabelMontari() = delete;

    static QList<IntrareMontare> citeste();

    // The same table with its paths as the kernel's bytes, decoded from the
    // table's own escapes ("\040" is a space) by the same parser: for callers
    // that must not lose a name that is not UTF-8.
    struct Octeti
    {
        std::string tinta;
        std::string fstype;
        std::string sursa;
    };
    static std::vector<Octeti> citesteOcteti();

    // cale (cleaned, a trailing "/" ignored) is a mount target, or a share
    // folder directly inside the GVfs FUSE mount.
    static bool eRadacina(const QString &cale);
    // The deepest such root that holds cale; "" when none does (a relative or
    // empty path).
    static QString radacinaPentru(const QString &cale);

    // The one list of network file-system kinds.
    static bool eDeRetea(const IntrareMontare &m);
    // fstype is a network kind, or cale lies in a GVfs share folder of a
    // network backend.
    static bool eDeRetea(const QString &fstype, const QString &cale);

    // The FUSE mount under which GVfs shows all its shares.
    static bool eGvfs(const IntrareMontare &m);
    // The share folder of GVfs (the first component below its mount) that
    // holds cale, "" when cale is not inside GVfs.
    static QString dosarGvfs(const QString &cale);

    // The same questions against a table already read, for callers that ask
    // many at once.
    static QString radacinaPentru(const QString &cale, const QList<IntrareMontare> &tabel);
    static QString dosarGvfs(const QString &cale, const QList<IntrareMontare> &tabel);
    static bool eDeRetea(
        const QString &fstype, const QString &cale, const QList<IntrareMontare> &tabel);

    // Cleaned absolute form used for every comparison ("" for a relative path).
    static QString curata(const QString &cale);
};
