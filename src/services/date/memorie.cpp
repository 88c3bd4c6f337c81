#include "services/date/memorie.h"

#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

// The object of strings in the file; none when the file is missing, or is
// not such an object.
std::optional<QHash<QString, QString>> obiectDin(const QString &cale)
{
    const std::optional<std::string> octeti
        = citesteFisierDate(QFile::encodeName(cale).constData());
    if (!octeti)
        return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(octeti->data(), qsizetype(octeti->size())), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QHash<QString, QString> r;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // One value of another type makes the whole file count as no data.
        if (!it.value().isString())
            return std::nullopt;
        r.insert(it.key(), it.value().toString());
    }
    return r;
}

QHash<QString, QString> citesteObiect(const QString &cale)
{
    return obiectDin(cale).value_or(QHash<QString, QString>());
}

// Written through a temporary file: an interrupted in-place write would leave
// a truncated object, which reads as empty and forgets every card. A file
// that is there but unreadable is kept aside first (what the user chose is
// not lost silently); when it cannot be kept, it is not replaced.
void scrieObiect(const QString &cale, const QHash<QString, QString> &valori)
{
    struct stat st;
    if (::lstat(QFile::encodeName(cale).constData(), &st) == 0 && !obiectDin(cale)
        && !pastreazaStricat(cale))
        return;
    QJsonObject o;
    for (auto it = valori.begin(); it != valori.end(); ++it)
        o.insert(it.key(), it.value());
    scrieAtomic(cale, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

struct Cuvant
{
    Suport suport;
    const char *cuvant;
};

constexpr Cuvant kCuvinte[] = {
    { Suport::sd, "sd" },
    { Suport::microSD, "microsd" },
    { Suport::cfexpress, "cfexpress" },
    { Suport::cf, "cf" },
    { Suport::usb, "usb" },
    { Suport::ssd, "ssd" },
    { Suport::hdd, "hdd" },
    { Suport::mac, "mac" },
    { Suport::nas, "nas" },
};

} // namespace

QString TipMemorat::cale()
{
    return caleDate(u"/tipuri-card.json");
}

QHash<QString, QString> TipMemorat::citeste()
{
    return citesteObiect(cale());
}

void TipMemorat::scrie(const QHash<QString, QString> &tipuri)
{
    scrieObiect(cale(), tipuri);
}

QString TipMemorat::nume(Suport suport)
{
    for (const Cuvant &c : kCuvinte) {
        if (c.suport == suport)
            return QString::fromLatin1(c.cuvant);
    }
    return QStringLiteral("sd");
}

Suport TipMemorat::tip(const QString &cuvant)
{
    for (const Cuvant &c : kCuvinte) {
        if (cuvant == QLatin1String(c.cuvant))
            return c.suport;
    }
    return Suport::sd;
}

QString IconAles::cale()
{
    return caleDate(u"/iconuri.json");
}

QHash<QString, QString> IconAles::citeste()
{
    return citesteObiect(cale());
}

std::optional<FelIcon> IconAles::fel(const QString &cheie)
{
    const QHash<QString, QString> h = citeste();
    const auto it = h.constFind(cheie);
    if (it == h.cend())
        return std::nullopt;
    return FelIcon::dinCuvant(*it);
}

void IconAles::pune(const QString &cheie, FelIcon fel)
{
    QHash<QString, QString> h = citeste();
    h.insert(cheie, fel.rawValue());
    scrieObiect(cale(), h);
}
