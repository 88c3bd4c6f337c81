#include "flow/tinte_card.h"

#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace TinteCard {

namespace {

// The object of objects of strings; nothing when the file is unreadable or
// has any other shape (absent counts as an empty memory).
std::optional<QJsonObject> obiect(bool *lipseste)
{
    *lipseste = !QFile::exists(cale());
    if (*lipseste)
        return QJsonObject();
    bool ok = false;
    const QString text = citesteUtf8(cale(), &ok);
    if (!ok)
        return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject m = it.value().toObject();
        for (auto jt = m.begin(); jt != m.end(); ++jt) {
            if (!jt.value().isString())
                return std::nullopt;
        }
    }
    return o;
}

} // namespace

QString cale()
{
    return caleDate(u"/tinte-card.json");
}

QHash<QString, Tinta> citeste()
{
    bool lipseste = false;
    const std::optional<QJsonObject> o = obiect(&lipseste);
    QHash<QString, Tinta> r;
    if (!o)
        return r;
    for (auto it = o->begin(); it != o->end(); ++it) {
        const QJsonObject m = it.value().toObject();
        if (!m.contains(QLatin1String("drive")) || !m.contains(QLatin1String("folder")))
            continue;
        Tinta t{ m.value(QLatin1String("drive")).toString(),
            m.value(QLatin1String("folder")).toString(), std::nullopt };
        if (m.contains(QLatin1String("sursa")))
            t.sursa = m.value(QLatin1String("sursa")).toString();
        r.insert(it.key(), t);
    }
    return r;
}

std::optional<Tinta> pentru(const QString &cheie)
{
    const QHash<QString, Tinta> h = citeste();
    const auto it = h.constFind(cheie);
    if (it == h.cend())
        return std::nullopt;
    return *it;
}

bool schimba(const QString &cheie, const std::optional<Tinta> &tinta)
{
    bool lipseste = false;
    std::optional<QJsonObject> o = obiect(&lipseste);
    const bool stricat = !o;
    if (stricat) {
        // What the user had is kept before the memory starts over.
        if (!pastreazaStricat(cale()))
            return false;
        o = QJsonObject();
    }
    if (tinta) {
        QJsonObject m;
        m.insert(QLatin1String("drive"), tinta->drive);
        m.insert(QLatin1String("folder"), tinta->folder);
        if (tinta->sursa)
            m.insert(QLatin1String("sursa"), faraParola(*tinta->sursa));
        o->insert(cheie, m);
    } else {
        if (!o->contains(cheie) && !stricat)
            return true;
        o->remove(cheie);
    }
    return scrieAtomic(cale(), QJsonDocument(*o).toJson(QJsonDocument::Indented));
}

QString faraParola(const QString &sursa)
{
    // "smb://user:secret@host/share", optionally behind a "smb:" prefix.
    const int dubla = sursa.indexOf(QLatin1String("//"));
    if (dubla < 0)
        return sursa;
    const int sfarsitAutoritate = [&] {
        const int s = sursa.indexOf(QLatin1Char('/'), dubla + 2);
        return s < 0 ? int(sursa.size()) : s;
    }();
    const int aron = sursa.lastIndexOf(QLatin1Char('@'), sfarsitAutoritate - 1);
    if (aron < dubla + 2)
        return sursa;
    const int doua = sursa.indexOf(QLatin1Char(':'), dubla + 2);
    if (doua < 0 || doua > aron)
        return sursa;
    return sursa.left(doua) + sursa.mid(aron);
}

} // namespace TinteCard
