/*
 * Turns byte counts and durations into short display texts. In gb, 2500000000 bytes is exactly 2.5
 * and reads "2 GB".
 */
#include "controls/formate.h"

#include "services/volume/marime_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

QString gb(qint64 octeti)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.0f GB", double(octeti) / 1e9);
    return QString::fromLatin1(b);
}

QString gbD(double octeti)
{
    return textMarime(octeti);
}

QString timp(double secunde)
{
    qint64 s = 0;
    const double r = std::round(secunde); // halves away from zero
    // NaN and values too large must be caught before the cast, which is undefined for them. 59.6
    // rounds to 60 and reads 01:00.
    if (std::isnan(r) || r <= 0)
        s = 0;
    else if (r >= 9.2e18)
        s = std::numeric_limits<qint64>::max();
    else
        s = qint64(r);
    char b[64];
    if (s < 3600)
        std::snprintf(b, sizeof b, "%02d:%02d", int(s / 60), int(s % 60));
    else
        std::snprintf(b, sizeof b, "%lld h %lld min", static_cast<long long>(s / 3600),
            static_cast<long long>((s % 3600) / 60));
    return QString::fromLatin1(b);
}
