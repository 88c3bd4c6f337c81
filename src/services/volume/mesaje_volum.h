#pragma once

#include "platform/operatii_volum.h"

#include <QList>
#include <QString>

// The sentences a user reads about mounting, unmounting, ejecting and
// renaming volumes; the platform reports only kinds and facts.

// "" on success (and for a result that names no failure), else one sentence
// the panel shows as it is.
QString mesajOperatie(const RezultatOperatie &r);

// "name (pid), ..." in the order given.
QString textProcese(const QList<ProcesOcupat> &procese);
