/*
 * Reads "key=value" lines into a hash and interprets the text of such values. Failures are silent:
 * an unreadable file gives an empty hash and a malformed number gives 0, so a caller cannot tell
 * them from an empty file or a real zero.
 */
#include "services/stare.h"

#include "services/fisier_atomic.h"

#include <charconv>
#include <cmath>

QHash<QString, QString> citesteStare(const QString &cale)
{
    QHash<QString, QString> r;
    bool ok = false;
    const QString text = citesteUtf8(cale, &ok);
    if (!ok)
        return r;
    const auto linii = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    for (const QStringView l : linii) {
        // The first "=" separates, so "a=b=c" gives key "a" and value "b=c". Nothing is trimmed,
        // and a repeated key keeps its last value.
        const qsizetype egal = l.indexOf(u'=');
        if (egal < 0)
            continue;
        r.insert(l.left(egal).toString(), l.mid(egal + 1).toString());
    }
    return r;
}

double numarDin(const QString &text)
{
    const QByteArray b = text.toUtf8();
    const char *p = b.constData();
    const char *sfarsit = p + b.size();
    // from_chars takes no leading plus sign.
    if (p != sfarsit && *p == '+')
        ++p;
    if (p == sfarsit)
        return 0;
    double v = 0;
    // from_chars: no locale, no white space, and the whole text must be the number.
    const auto [unde, err] = std::from_chars(p, sfarsit, v, std::chars_format::general);
    if (err != std::errc() || unde != sfarsit)
        return 0;
    constexpr double kLimita = 9007199254740992.0; // 2^53
    // from_chars also reads "inf" and "nan", which must not get through.
    if (!std::isfinite(v) || std::fabs(v) > kLimita)
        return 0;
    return v;
}

bool stareDeLucru(const QString &state)
{
    return state == QLatin1String("running") || state == QLatin1String("paused")
        || state == QLatin1String("stopping") || state == QLatin1String("verifying");
}
