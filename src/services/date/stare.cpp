/*
 * Reads key=value status files, turns their text into numbers and decides whether a working state
 * can still be believed. Bad input gives an empty table, 0 or nothing instead of an error.
 * stareDeLucruProaspata itself reads no file or clock: it compares the times in VarstaStare, which
 * must share one scale, as those from modificatLa and acumEpoca do.
 */
#include "services/date/stare.h"

#include "services/date/fisier_atomic.h"

#include <QDateTime>
#include <QFile>

#include <charconv>
#include <cmath>
#include <sys/stat.h>

QHash<QString, QString> citesteStare(const QString &cale)
{
    QHash<QString, QString> r;
    bool ok = false;
    const QString text = citesteUtf8(cale, &ok, kMaxFisierMic);
    if (!ok)
        return r;
    const auto linii = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    for (const QStringView l : linii) {
        // "a=b=c" gives key "a" and value "b=c"; a line without "=" is skipped.
        const qsizetype egal = l.indexOf(u'=');
        if (egal < 0)
            continue;
        r.insert(l.left(egal).toString(), l.mid(egal + 1).toString());
    }
    return r;
}

std::optional<double> numarZecimal(std::string_view text)
{
    // from_chars takes no "+" of its own; one is skipped here, but not a sign
    // after it ("+-5" is no number).
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double v = 0;
    // No locale, no white space, and the whole text must be the number.
    const char *const sfarsit = text.data() + text.size();
    // "1e3" is accepted, while "1.5 " stops before the space and fails the end test. from_chars
    // also parses "inf" and "nan", hence isfinite.
    const auto [unde, err] = std::from_chars(text.data(), sfarsit, v, std::chars_format::general);
    if (err != std::errc() || unde != sfarsit || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double numarDin(const QString &text)
{
    const QByteArray b = text.toUtf8();
    const std::optional<double> v = numarZecimal(std::string_view(b.constData(), b.size()));
    constexpr double kLimita = 9007199254740992.0; // 2^53
    if (!v || std::fabs(*v) > kLimita)
        return 0;
    return *v;
}

bool stareDeLucru(const QString &state)
{
    return state == QLatin1String("running") || state == QLatin1String("paused")
        || state == QLatin1String("stopping") || state == QLatin1String("verifying");
}

bool stareDeLucruProaspata(const QString &state, const VarstaStare &v)
{
    if (!stareDeLucru(state))
        return false;
    if (!v.modificatLa || v.motorulNostru)
        return true;
    constexpr double kFaraRescriere = 60;
    constexpr double kDupaIesire = 5;
    // Exactly 60 s still counts as working. A file time ahead of the clock gives a negative age
    // and passes.
    if (v.acum - *v.modificatLa > kFaraRescriere)
        return false;
    // With the last write at 99 and the exit at 100, the state still works at 104 and is idle from
    // 105. A write at 101 leaves only the 60 s limit.
    if (v.motorIesitLa && *v.modificatLa <= *v.motorIesitLa
        && v.acum - *v.motorIesitLa >= kDupaIesire)
        return false;
    return true;
}

std::optional<double> modificatLa(const QString &cale)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(cale).constData(), &st) != 0)
        return std::nullopt;
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

double acumEpoca()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}
