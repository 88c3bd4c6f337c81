#include "services/retea/share.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

FabricaIntrebari &fabrica()
{
    static FabricaIntrebari f;
    return f;
}

// GVfs mounts WebDAV under its own scheme names.
QString uriPentruGio(QUrl u)
{
    if (u.scheme() == QLatin1String("http"))
        u.setScheme(QStringLiteral("dav"));
    else if (u.scheme() == QLatin1String("https"))
        u.setScheme(QStringLiteral("davs"));
    return u.toString(QUrl::FullyEncoded);
}

// The mount and its time limit; gata gets the outcome (a refused address or
// the limit: not ok, no message) and the location GIO was asked for.
void monteaza(const QUrl &url, bool dialog,
    std::function<void(const MontareGio::Rezultat &, const QString &uri)> gata);

} // namespace

void folosesteIntrebari(FabricaIntrebari f)
{
    fabrica() = std::move(f);
}

void monteazaShare(const QUrl &url, bool dialog, std::function<void(bool)> apoi)
{
    monteaza(url, dialog,
        [apoi = std::move(apoi)](const MontareGio::Rezultat &r, const QString &) { apoi(r.ok); });
}

void monteazaShare(
    const QUrl &url, bool dialog, std::function<void(bool ok, const QString &faraServiciu)> apoi)
{
    monteaza(
        url, dialog, [apoi = std::move(apoi)](const MontareGio::Rezultat &r, const QString &uri) {
            if (r.faraServiciu) {
                apoi(false,
                    QStringLiteral("Nu pot monta share-uri: lipsește GVfs (pachetele gvfs și "
                                   "gvfs-backends)."));
                return;
            }
            if (r.ok && MontareGio::caleLocala(uri).isEmpty()) {
                apoi(false,
                    QStringLiteral("Share-ul s-a conectat, dar nu are un dosar local în care să "
                                   "copiez: lipsește gvfs-fuse."));
                return;
            }
            apoi(r.ok, QString());
        });
}

namespace {

void monteaza(const QUrl &url, bool dialog,
    std::function<void(const MontareGio::Rezultat &, const QString &uri)> apoi)
{
    // Only the network schemes reach GIO: an address from a file must not
    // open archives, local files or other backends.
    const std::optional<QUrl> adresa = adresaShare(url.toString(QUrl::FullyEncoded));
    if (!adresa) {
        apoi({}, QString());
        return;
    }
    std::shared_ptr<IntrebariMontare> intrebari;
    if (dialog && fabrica())
        intrebari = fabrica()();

    // The first of the mount's end and the time limit decides; the other finds
    // the flag set and does nothing.
    auto gata = std::make_shared<bool>(false);
    const QString uri = uriPentruGio(*adresa);
    std::shared_ptr<MontareGio> m
        = MontareGio::porneste(uri, intrebari, [gata, apoi, uri](const MontareGio::Rezultat &r) {
              if (*gata)
                  return;
              *gata = true;
              apoi(r, uri);
          });
    QTimer::singleShot(
        msLimitaMontare, Qt::PreciseTimer, QCoreApplication::instance(), [gata, m, apoi] {
            if (*gata)
                return;
            *gata = true;
            m->anuleaza();
            apoi({}, QString());
        });
}

} // namespace

QString caleShare(const QUrl &url)
{
    const std::optional<QUrl> adresa = adresaShare(url.toString(QUrl::FullyEncoded));
    if (!adresa)
        return {};
    return MontareGio::caleLocala(uriPentruGio(*adresa));
}
