#include "services/volume/marime_text.h"

#include <cstdio>

QString textMarime(double octeti)
{
    char b[64];
    if (octeti < 1073741824.0)
        std::snprintf(b, sizeof b, "%.0f MB", octeti / 1048576.0);
    else
        std::snprintf(b, sizeof b, "%.1f GB", octeti / 1073741824.0);
    // The decimal separator depends on the C locale: both read as a comma.
    return QString::fromLatin1(b).replace(u'.', u',');
}
