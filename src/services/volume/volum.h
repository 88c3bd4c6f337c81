#pragma once

#include "services/volume/suport.h"

#include <QString>

// A mounted camera card.
struct Card
{
    QString nume;
    QString cale; // mount path
    qint64 liber = 0;
    qint64 total = 0;
    Suport tip = Suport::sd;
    QString dev; // kernel partition name ("sdb1", "mmcblk0p1"); "" when unknown
    QString uuid; // card key: volume UUID, else partition UUID, else nume
    QString fs; // file-system type as blkid names it ("exfat", "vfat")
};

// Identity of one mounted volume.
struct InfoVolum
{
    QString dev;
    QString uuid;
    QString fs;
    QString media; // vendor, model, bus, lower-cased; never the device node
};

// A candidate destination row.
struct Volum
{
    QString nume;
    QString cale; // mount path; predicted path for an unmounted one; "" for a server
    qint64 liber = 0;
    qint64 total = 0;
    bool montat = false;
    QString dev; // unmounted: its device; server: "smb://host"; else ""
    bool intern = false;
    bool retea = false;
    bool share = false;
};
