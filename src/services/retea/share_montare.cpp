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

} // namespace

void folosesteIntrebari(FabricaIntrebari f)
{
    fabrica() = std::move(f);
}

void monteazaShare(const QUrl &url, bool dialog, std::function<void(bool)> apoi)
{
    // Only the network schemes reach GIO: an address from a file must not
    // open archives, local files or other backends.
    const std::optional<QUrl> adresa = adresaShare(url.toString(QUrl::FullyEncoded));
    if (!adresa) {
        apoi(false);
        return;
    }
    std::shared_ptr<IntrebariMontare> intrebari;
    if (dialog && fabrica())
        intrebari = fabrica()();

    // The first of the mount's end and the time limit decides; the other finds
    // the flag set and does nothing.
    auto gata = std::make_shared<bool>(false);
    std::shared_ptr<MontareGio> m = MontareGio::porneste(
        uriPentruGio(*adresa), intrebari, [gata, apoi](const MontareGio::Rezultat &r) {
            if (*gata)
                return;
            *gata = true;
            apoi(r.ok);
        });
    QTimer::singleShot(
        msLimitaMontare, Qt::PreciseTimer, QCoreApplication::instance(), [gata, m, apoi] {
            if (*gata)
                return;
            *gata = true;
            m->anuleaza();
            apoi(false);
        });
}

QString caleShare(const QUrl &url)
{
    const std::optional<QUrl> adresa = adresaShare(url.toString(QUrl::FullyEncoded));
    if (!adresa)
        return {};
    return MontareGio::caleLocala(uriPentruGio(*adresa));
}
