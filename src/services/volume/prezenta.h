#pragma once

#include <QString>

// A destination drive is there only as "/" or as the root of a mounted
// volume (a GVfs share folder counts). A mount folder left behind after its
// volume went is not a drive, and nothing may be created under it. Reads only
// the mount table, so it never waits on a dead share; the one rule for START,
// the tray dot and the drive rows.
bool hardPrezent(const QString &drive);

// hardPrezent, and the drive answers as a folder. The folder test is given a
// time limit: late reads as not there. Blocks, so it runs on the disk queue.
bool hardAccesibil(const QString &drive);
