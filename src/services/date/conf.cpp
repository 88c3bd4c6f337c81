#include "services/date/conf.h"

#include "platform/utilizator.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QFile>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <vector>

namespace {

const QString kAntet = QStringLiteral("# Dravona: configurarea importului");

// A value holding any of these would spill onto a line of its own, which the
// engine would run as shell code.
bool valoareSigura(const QString &v)
{
    for (const QChar c : v) {
        if (c == u'\n' || c == u'\r' || c == QChar(0))
            return false;
    }
    return true;
}

bool cheieSigura(const QString &k)
{
    return !k.isEmpty() && !k.contains(u'=') && valoareSigura(k);
}

QString escapeaza(const QString &v, bool cuAcolada)
{
    QString r;
    r.reserve(v.size() + 8);
    for (const QChar c : v) {
        // Inside "${KEY:-...}" bash still pairs single quotes while it looks
        // for the closing brace, so one lone apostrophe (a folder "Andrei's")
        // swallows the rest of the file; a double-quoted apostrophe is literal
        // to bash, dash and POSIX sh alike.
        if (cuAcolada && c == u'\'') {
            r.append(QLatin1String("\"'\""));
            continue;
        }
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`' || (cuAcolada && c == u'}'))
            r.append(u'\\');
        r.append(c);
    }
    return r;
}

QString liniaSimpla(const QString &cheie, const QString &v)
{
    return cheie + QStringLiteral("=\"") + escapeaza(v, false) + u'"';
}

QString liniaImplicita(const QString &cheie, const QString &v)
{
    return cheie + QStringLiteral("=\"${") + cheie + QStringLiteral(":-") + escapeaza(v, true)
        + QStringLiteral("}\"");
}

bool potriveste(const QString &linie, const QString &cheie)
{
    return linie.size() > cheie.size() && linie.startsWith(cheie) && linie.at(cheie.size()) == u'=';
}

// Lines for get and citeste: empty lines dropped, a trailing CR tolerated.
bool liniiDeCitit(const QString &fisier, QStringList *linii)
{
    bool ok = false;
    const QString text = citesteUtf8(fisier, &ok, kMaxFisierMic);
    if (!ok)
        return false;
    *linii = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : *linii) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return true;
}

// The file as stat sees it. Every write of ours renames a new file into
// place (another inode, another change time) and an edit in place moves the
// modification time or the size, so an equal mark means the same contents,
// except within the kernel's clock tick of a change: see sigura.
struct Marca
{
    dev_t dev = 0;
    ino_t ino = 0;
    off_t marime = 0;
    timespec mtim{};
    timespec ctim{};

    bool operator==(const Marca &o) const
    {
        return dev == o.dev && ino == o.ino && marime == o.marime && mtim.tv_sec == o.mtim.tv_sec
            && mtim.tv_nsec == o.mtim.tv_nsec && ctim.tv_sec == o.ctim.tv_sec
            && ctim.tv_nsec == o.ctim.tv_nsec;
    }
};

std::optional<Marca> marcaFisier()
{
    static const QByteArray cale = QFile::encodeName(CONF());
    struct stat st;
    if (::stat(cale.constData(), &st) != 0)
        return std::nullopt;
    return Marca{ st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
}

// File times advance by clock ticks, so two changes within one tick can leave
// the same mark; a file changed less than a second ago is always read again.
bool sigura(const Marca &m)
{
    timespec acum{};
    ::clock_gettime(CLOCK_REALTIME, &acum);
    const time_t ultima = std::max(m.mtim.tv_sec, m.ctim.tv_sec);
    return acum.tv_sec - ultima >= 2;
}

// The destination pair of the last read, for the layout pass that asks for
// it twice a second: the file is still checked on every call, and read again
// whenever its mark moved.
struct TintaCitita
{
    QMutex lacat;
    std::optional<Marca> marca;
    Conf::Tinta tinta;
};

TintaCitita &tintaCitita()
{
    static TintaCitita t;
    return t;
}

enum class Rescriere { citit, nou, blocat };

// Lines for set and scrie: empty ones kept, so the file's shape survives.
// nou: start a new file; blocat: a file that could not be read nor kept aside
// must not be replaced.
Rescriere liniiDeRescris(QStringList *linii)
{
    bool ok = false;
    const QString text = citesteUtf8(CONF(), &ok, kMaxFisierMic);
    if (!ok) {
        if (!pastreazaStricat(CONF()))
            return Rescriere::blocat;
        return Rescriere::nou;
    }
    *linii = text.split(u'\n');
    return Rescriere::citit;
}

bool scrieLinii(const QStringList &linii)
{
    return scrieAtomic(CONF(), linii.join(u'\n').toUtf8());
}

} // namespace

QString Conf::valoare(const QString &linie)
{
    const qsizetype egal = linie.indexOf(u'=');
    if (egal < 0)
        return {};
    const QString cheie = linie.left(egal);
    const QStringView rest = QStringView(linie).mid(egal + 1);

    // Default form: only when the value itself opens "${KEY:-" (the program
    // writes it quoted; a hand-written unquoted one means the same to a
    // shell). A plain value that merely holds ":-" and "}" is not one.
    const QString deschidere = QStringLiteral("${") + cheie + QStringLiteral(":-");
    qsizetype start = -1;
    if (rest.startsWith(u'"' + deschidere))
        start = 1 + deschidere.size();
    else if (rest.startsWith(deschidere))
        start = deschidere.size();
    if (start >= 0 && start < rest.size()) {
        QString v;
        for (qsizetype i = start; i < rest.size(); ++i) {
            const QChar c = rest.at(i);
            if (c == u'\\' && i + 1 < rest.size()) {
                const QChar n = rest.at(i + 1);
                if (n == u'\\' || n == u'"' || n == u'$' || n == u'`' || n == u'}') {
                    v.append(n);
                    ++i;
                    continue;
                }
            }
            if (c == u'"' && rest.mid(i, 3) == u"\"'\"") {
                v.append(u'\'');
                i += 2;
                continue;
            }
            if (c == u'}')
                return v;
            v.append(c);
        }
    }

    // Plain form: resolve escapes, then strip spaces and quotes that did not
    // come from an escape.
    QString v;
    std::vector<bool> scapat;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == u'\\' && i + 1 < rest.size()) {
            const QChar n = rest.at(i + 1);
            if (n == u'\\' || n == u'"' || n == u'$' || n == u'`') {
                v.append(n);
                scapat.push_back(true);
                ++i;
                continue;
            }
        }
        v.append(c);
        scapat.push_back(false);
    }
    auto deTaiat
        = [&](qsizetype i) { return !scapat[size_t(i)] && (v.at(i) == u' ' || v.at(i) == u'"'); };
    qsizetype a = 0;
    qsizetype b = v.size();
    while (a < b && deTaiat(a))
        ++a;
    while (b > a && deTaiat(b - 1))
        --b;
    return v.mid(a, b - a);
}

QString Conf::get(const QString &cheie, const QString &implicit)
{
    return get(cheie, implicit, CONF());
}

QString Conf::get(const QString &cheie, const QString &implicit, const QString &fisier)
{
    QStringList linii;
    if (!liniiDeCitit(fisier, &linii))
        return implicit;
    for (const QString &l : std::as_const(linii)) {
        if (potriveste(l, cheie)) {
            const QString v = valoare(l);
            return v.isEmpty() ? implicit : v;
        }
    }
    return implicit;
}

QString Conf::driveImplicit()
{
    static const QString v
        = QStringLiteral("/media/") + Utilizator::nume() + QStringLiteral("/1TB");
    return v;
}

Conf::Tinta Conf::citeste()
{
    // Marked before the read: a change after it moves the mark, so the next
    // call reads again.
    const std::optional<Marca> marca = marcaFisier();
    const bool deTinut = marca && sigura(*marca);
    TintaCitita &c = tintaCitita();
    if (deTinut) {
        QMutexLocker l(&c.lacat);
        if (c.marca == marca)
            return c.tinta;
    }
    const Tinta t = citeste(CONF());
    if (deTinut) {
        QMutexLocker l(&c.lacat);
        c.marca = marca;
        c.tinta = t;
    }
    return t;
}

Conf::Tinta Conf::citeste(const QString &fisier)
{
    Tinta t{ driveImplicit(), QString() };
    QStringList linii;
    if (!liniiDeCitit(fisier, &linii))
        return t;
    for (const QString &l : std::as_const(linii)) {
        if (potriveste(l, QStringLiteral("DEST_DRIVE")))
            t.drive = valoare(l);
        else if (potriveste(l, QStringLiteral("DEST_FOLDER")))
            t.folder = valoare(l);
    }
    return t;
}

bool Conf::set(const QString &cheie, const QString &v)
{
    if (!cheieSigura(cheie) || !valoareSigura(v))
        return false;
    QStringList linii;
    const Rescriere r = liniiDeRescris(&linii);
    if (r == Rescriere::blocat)
        return false;
    if (r == Rescriere::nou)
        linii = QStringList{ kAntet, QString() };
    const QString noua = liniaSimpla(cheie, v);
    bool gasit = false;
    for (QString &l : linii) {
        if (potriveste(l, cheie)) {
            l = noua;
            gasit = true;
        }
    }
    if (!gasit) {
        if (!linii.isEmpty() && linii.last().isEmpty())
            linii.removeLast();
        linii.append(noua);
        linii.append(QString());
    }
    return scrieLinii(linii);
}

bool Conf::scrie(const QString &drive, const QString &folder)
{
    if (!valoareSigura(drive) || !valoareSigura(folder))
        return false;
    const QString d = liniaImplicita(QStringLiteral("DEST_DRIVE"), drive);
    const QString f = liniaImplicita(QStringLiteral("DEST_FOLDER"), folder);
    QStringList linii;
    const Rescriere r = liniiDeRescris(&linii);
    if (r == Rescriere::blocat)
        return false;
    if (r == Rescriere::nou) {
        return scrieLinii(
            { kAntet, d, f, QStringLiteral("AUTO_EJECT=\"${AUTO_EJECT:-1}\""), QString() });
    }
    for (QString &l : linii) {
        if (potriveste(l, QStringLiteral("DEST_DRIVE")))
            l = d;
        else if (potriveste(l, QStringLiteral("DEST_FOLDER")))
            l = f;
    }
    return scrieLinii(linii);
}
