#pragma once

#include <QString>

// "config.conf": shell-sourced KEY="value" lines, read by the import engine too.
// Every call reads the file as it is now and every change replaces it
// atomically; only citeste keeps the pair it parsed, for as long as the file
// is untouched (see there).
class Conf
{
public:
    Conf() = delete;

    struct Tinta
    {
        QString drive;
        QString folder;
    };

    // The value of one assignment line (it begins with its key and "=").
    static QString valoare(const QString &linie);
    // The first line's value for the key, or implicit when there is none, the
    // value is empty or the file cannot be read.
    static QString get(const QString &cheie, const QString &implicit);
    // DEST_DRIVE and DEST_FOLDER; the last line of each wins. A missing drive
    // line reads as /media/$USER/1TB, a missing folder line as "". The file is
    // checked on every call; while it keeps its inode, size and times (and
    // was last changed over a second ago) the pair parsed before is returned,
    // without reading it again: the panel asks twice a second.
    static Tinta citeste();
    // The same two readings of another file (the import engine's, named by
    // its data directory).
    static QString get(const QString &cheie, const QString &implicit, const QString &fisier);
    static Tinta citeste(const QString &fisier);
    // Stores KEY="value". Returns false, writing nothing, for a value that
    // cannot be sourced safely (line feed, carriage return, NUL), when a file
    // that is not UTF-8 could not be kept aside as config.conf.stricat first,
    // or when the write failed.
    static bool set(const QString &cheie, const QString &valoare);
    // Stores the destination in the form KEY="${KEY:-value}", so an environment
    // variable of the same name still wins for the engine. Same refusals as set.
    static bool scrie(const QString &drive, const QString &folder);

    // The drive when the file has no DEST_DRIVE line.
    static QString driveImplicit();
};
