#include "flow/nume_card.h"

namespace NumeCard {

QString curata(const QString &text)
{
    // Trimmed before the filter: a dropped first character leaves the space
    // after it in place.
    const QString mari = text.trimmed().toUpper();
    QString r;
    for (const QChar c : mari) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ' || u == u'_'
            || u == u'-')
            r += c;
    }
    return r.left(maxim);
}

QString sfat()
{
    return QStringLiteral(
        "FAT32: max. 11 caractere; exFAT: max. 11. Litere mari, cifre, spațiu, _");
}

} // namespace NumeCard
