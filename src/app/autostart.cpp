/*
 * Turns starting with the session on and off by writing or deleting one desktop entry, and tells
 * whether it is on by reading that entry back. No state is kept in memory, so each question goes
 * to the disk again. Writing applies two layers of escaping to the program's path, the command
 * line's and then the entry's; reading undoes them in the reverse order. The two directions must
 * stay matched, or an entry just written would read as off.
 */
#include "app/autostart.h"

#include "platform/pachet.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString eroareSistem(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// A value's string escapes (\s \n \t \r \\); other escapes are kept as they are.
QString faraEscapari(const QString &v)
{
    QString r;
    r.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // A backslash that ends the value has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == v.size()) {
            r += c;
            continue;
        }
        // The escaped character is consumed here, so two backslashes followed by s give a
        // backslash and an s, not a backslash and a space.
        const QChar u = v[++i];
        if (u == u's')
            r += u' ';
        else if (u == u'n')
            r += u'\n';
        else if (u == u't')
            r += u'\t';
        else if (u == u'r')
            r += u'\r';
        else if (u == u'\\')
            r += u'\\';
        else {
            r += u'\\';
            r += u;
        }
    }
    return r;
}

// The values are kept as stored, with their escapes. areExec tells an empty Exec from a missing
// one; for the other two, empty also stands for missing.
struct Intrare
{
    QString exec;
    bool areExec = false;
    QString ascuns;
    QString pornit;
};

// The [Desktop Entry] group's keys we read; nothing when the file is not a
// desktop entry at all.
std::optional<Intrare> citeste(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 1 MiB is read, so a huge file cannot fill the memory; anything after that is
    // ignored.
    const QByteArray tot = f.read(1 << 20);
    Intrare in;
    bool grup = false;
    bool vazut = false;
    for (const QByteArray &brut : tot.split('\n')) {
        const QString linie = QString::fromUtf8(brut).trimmed();
        if (linie.isEmpty() || linie.startsWith(u'#'))
            continue;
        if (linie.startsWith(u'[')) {
            // Any other group header turns reading off, so an Exec in an action's group is not
            // taken for the main one.
            grup = linie == QLatin1String("[Desktop Entry]");
            vazut = vazut || grup;
            continue;
        }
        if (!grup)
            continue;
        const qsizetype eg = linie.indexOf(u'=');
        // Drops lines without "=" and lines with nothing before it.
        if (eg <= 0)
            continue;
        const QString cheie = linie.left(eg).trimmed();
        const QString valoare = linie.mid(eg + 1).trimmed();
        // The first of duplicate keys counts, as GLib reads them.
        if (cheie == QLatin1String("Exec") && !in.areExec) {
            in.exec = valoare;
            in.areExec = true;
        } else if (cheie == QLatin1String("Hidden") && in.ascuns.isEmpty())
            in.ascuns = valoare;
        else if (cheie == QLatin1String("X-GNOME-Autostart-enabled") && in.pornit.isEmpty())
            in.pornit = valoare;
    }
    if (!vazut)
        return std::nullopt;
    return in;
}

} // namespace

namespace Autostart {

QString cale()
{
    // An unset variable reads as empty and so takes the fallback too.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString baza = xdg.startsWith(u'/') ? xdg : HOME() + QStringLiteral("/.config");
    return baza + QStringLiteral("/autostart/ro.volantiro.dravona.desktop");
}

std::optional<QString> exec(const QString &program)
{
    if (program.isEmpty() || program.contains(u'\n') || program.contains(u'\r')
        || program.contains(QChar(0)))
        return std::nullopt;
    // The command line's quoting: inside double quotes, ", `, $ and \ take a
    // backslash. Then the value's own string escape doubles every backslash.
    QString citat = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            citat += u'\\';
        citat += c;
    }
    citat += u'"';
    // The second layer works on the text already quoted. For /opt/a$b 5% the first gives
    // "/opt/a\$b 5%" and this one gives "/opt/a\\$b 5%%". A backslash in the path ends up as four.
    QString v;
    for (const QChar c : citat) {
        if (c == u'\\')
            v += QStringLiteral("\\\\");
        else if (c == u'%')
            v += QStringLiteral("%%");
        else if (c == u'\t')
            v += QStringLiteral("\\t");
        else
            v += c;
    }
    return v;
}

std::optional<QByteArray> continut(const QString &program)
{
    const std::optional<QString> e = exec(program);
    if (!e)
        return std::nullopt;
    // The path goes in with a single arg call. A second one could take a percent sign and digit
    // inside the path for a place marker.
    const QString t = QStringLiteral("[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Name=Dravona\n"
                                     "Exec=%1\n"
                                     "Icon=ro.volantiro.dravona\n"
                                     "X-GNOME-Autostart-enabled=true\n")
                          .arg(*e);
    return t.toUtf8();
}

std::optional<QStringList> argumente(const QString &valoare)
{
    const QString s = faraEscapari(valoare);
    QStringList args;
    QString cur;
    // Tells an empty argument from no argument: a pair of quotes with nothing inside still yields
    // one empty string.
    bool inCuvant = false;
    bool ghilimele = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (ghilimele) {
            if (c == u'\\') {
                if (i + 1 == s.size())
                    return std::nullopt;
                const QChar u = s[++i];
                // Inside quotes a backslash disappears only before the four characters it can
                // escape; before any other it is kept.
                if (u != u'"' && u != u'`' && u != u'$' && u != u'\\')
                    cur += u'\\';
                cur += u;
            } else if (c == u'"')
                ghilimele = false;
            else if (c == u'%') {
                if (i + 1 < s.size() && s[i + 1] == u'%') {
                    cur += u'%';
                    ++i;
                } else
                    return std::nullopt; // a field code inside quotes is invalid
            } else
                cur += c;
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inCuvant)
                args << cur;
            cur.clear();
            inCuvant = false;
        } else if (c == u'"') {
            ghilimele = true;
            inCuvant = true;
        } else if (c == u'%') {
            // A lone percent sign at the end is malformed.
            if (i + 1 == s.size())
                return std::nullopt;
            const QChar u = s[++i];
            // Only "%%" begins a word. A field code standing alone, as in "app %U", therefore
            // leaves one argument, not an extra empty one.
            if (u == u'%') {
                cur += u'%';
                inCuvant = true;
            }
            // Any other field code expands to nothing here.
        } else {
            cur += c;
            inCuvant = true;
        }
    }
    // A quote left open makes the whole value malformed.
    if (ghilimele)
        return std::nullopt;
    if (inCuvant)
        args << cur;
    return args;
}

QString programul()
{
    const QString exe = Pachet::executabil();
    // The canonical path is empty when the file no longer exists; the plain path is used then.
    const QString canonic = QFileInfo(exe).canonicalFilePath();
    return canonic.isEmpty() ? exe : canonic;
}

bool activ()
{
    const std::optional<Intrare> in = citeste(cale());
    if (!in || !in->areExec)
        return false;
    // Only these exact lowercase texts turn the entry off; a missing key or any other value leaves
    // it on.
    if (in->ascuns == QLatin1String("true") || in->pornit == QLatin1String("false"))
        return false;
    const std::optional<QStringList> a = argumente(in->exec);
    if (!a || a->isEmpty())
        return false;
    const QString program = programul();
    if (program.isEmpty())
        return false;
    // The stored path may reach the program through links of its own.
    const QString stocat = QFileInfo(a->first()).canonicalFilePath();
    return a->first() == program || (!stocat.isEmpty() && stocat == program);
}

bool porneste(QString *eroare)
{
    // Built before the disk is touched, so a path that cannot be stored fails without creating the
    // folder.
    const std::optional<QByteArray> c = continut(programul());
    if (!c) {
        if (eroare)
            *eroare = eroareSistem(EINVAL);
        return false;
    }
    const QString dosar = QFileInfo(cale()).path();
    const QByteArray d = QFile::encodeName(dosar);
    QFileInfo fi(dosar);
    if (!fi.isDir()) {
        // Cleared so that an older error is not reported as this one. If the path exists but is no
        // folder, the reason given is ENOTDIR.
        errno = 0;
        if (!QDir().mkpath(dosar) || !QFileInfo(dosar).isDir()) {
            // mkpath keeps no reason: ask the system for the one that stops us.
            const int e = ::access(d.constData(), F_OK) == 0 ? ENOTDIR : (errno ? errno : EACCES);
            if (eroare)
                *eroare = eroareSistem(e);
            return false;
        }
    }
    // Cleared again for the write; EIO stands in when it fails without leaving a reason.
    errno = 0;
    if (!scrieAtomic(cale(), *c)) {
        if (eroare)
            *eroare = eroareSistem(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool opreste(QString *eroare)
{
    const QByteArray f = QFile::encodeName(cale());
    // An entry that is already missing counts as success. If the entry is a link, the link goes
    // and its target stays.
    if (::unlink(f.constData()) != 0 && errno != ENOENT) {
        if (eroare)
            *eroare = eroareSistem(errno);
        return false;
    }
    return true;
}

} // namespace Autostart
