#pragma once

#include <QString>

struct IntrareMontare;

// Free and total bytes of the file system holding a path (statvfs: blocks
// available to an unprivileged user times the fragment size).
struct SpatiuVolum
{
    qint64 liber = 0;
    qint64 total = 0;
    // False when the time limit passed first: the volume did not answer.
    bool laTimp = true;

    // With limitaMs >= 0 the call runs on a helper thread and reads as 0/0 when
    // it is late: a dead network server must not hold the caller. A path whose
    // earlier call is still stuck is not asked again until that one returns.
    static SpatiuVolum citeste(const QString &cale, int limitaMs = -1);
    // The mounted volume itself; FUSE drivers answer in user space, so one
    // that hangs is given half a second.
    static SpatiuVolum citeste(const IntrareMontare &m);
    // At the deepest folder of cale that exists, so a destination not created
    // yet is judged on the file system that will hold it (a separate /home is
    // not "/"). Always within a time limit, as it is asked on the main thread:
    // a failing local disk can stop answering too; a network or FUSE volume
    // gets the shorter one.
    static SpatiuVolum laDosar(const QString &cale);

    static constexpr int msLimitaLenta = 500;
    static constexpr int msLimitaLocala = 2000;
};
