#pragma once

#include <QList>
#include <QString>

// One imported folder still to mirror: the destination drive's root and the
// folder relative to it.
struct IntrareCoada
{
    QString drive;
    QString folder;

    bool operator==(const IntrareCoada &) const = default;
};

// "backup.coada": "DRIVE\tFOLDER\n" lines. The engine appends to it from its
// own process while we rewrite it, so both sides hold flock(LOCK_EX) on the
// separate file "backup.coada.lock" (the rewrite replaces the queue's inode,
// so a lock on the queue itself would not hold).
class CoadaBackup
{
public:
    CoadaBackup() = delete;

    static QString cale();
    static QString caleLacat();

    // The entries in file order, duplicates kept. Lines that are not
    // DRIVE<tab>FOLDER are skipped; entries whose drive is not absolute, is
    // "/" or has a "." or ".." component, and entries whose folder is empty,
    // absolute or has a "." or ".." component, are dropped with a log line.
    // A line that is not UTF-8 is skipped here and, at the next rewrite,
    // moved to "backup.coada.stricat".
    static QList<IntrareCoada> intrari();
    // Replaces the whole queue (deletes the file when the list is empty).
    static void scrie(const QList<IntrareCoada> &intrari);
    // Removes every copy of one entry, keeping whatever the engine appended.
    static void scoate(const QString &drive, const QString &folder);
};
