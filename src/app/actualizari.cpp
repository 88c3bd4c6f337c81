/*
 * Builds the process's single update service from the package's info and guards its use. Starting
 * and checking do nothing unless the package names a feed, so the service is not even created
 * then. The configuration is read once, when the service is first needed.
 */
#include "app/actualizari.h"

#include "app/actualizare_serviciu.h"
#include "app/actualizare_sofer.h"
#include "controls/ceas.h"
#include "platform/pachet.h"
#include "services/actualizare/prefix.h"
#include "services/backup/backup.h"
#include "services/date/date.h"
#include "services/date/stare.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcess>

std::function<void()> Actualizari::inainteDeRelansare;

bool Actualizari::importSauBackupLucreaza()
{
    // The saved state is judged together with the file's modification time and the wall clock. The
    // backup is asked only when that gives no.
    const VarstaStare varsta{ modificatLa(STARE()), CeasPerete::curent().acum(), std::nullopt };
    return stareDeLucruProaspata(citesteStare(STARE()).value(QStringLiteral("state")), varsta)
        || Backup::shared().stare().lucreaza;
}

namespace {

ServiciuActualizare::Config configuratie()
{
    const QJsonObject info = Pachet::info();
    ServiciuActualizare::Config c;
    c.flux = QUrl(info.value(QStringLiteral("DravonaFeedURL")).toString(), QUrl::StrictMode);
    // The key comes only from the running prefix; a malformed one refuses
    // every install.
    c.cheie
        = cheieDin(info.value(QStringLiteral("DravonaFeedKey")).toString()).value_or(QByteArray());
    c.prefix = prefixCurent();
    // A missing or non-numeric build reads as 0.
    c.buildCurent = info.value(QStringLiteral("CFBundleVersion")).toString().toULongLong();
    c.versiuneCurenta = info.value(QStringLiteral("CFBundleShortVersionString")).toString();
    c.fisierStare = caleDate(u"/actualizari.json");
    c.ocupat = Actualizari::importSauBackupLucreaza;
    c.relanseaza = [](const QString &exe) {
        if (Actualizari::inainteDeRelansare)
            Actualizari::inainteDeRelansare();
        // The old working folder may lie in the moved tree.
        QProcess::startDetached(exe, {}, HOME());
        // exit only asks the event loop to end, so this call still returns to the service.
        QCoreApplication::exit(0);
    };
    return c;
}

} // namespace

bool Actualizari::activ()
{
    // Only the key's presence counts; its value is not checked here.
    return Pachet::info().contains(QStringLiteral("DravonaFeedURL"));
}

ServiciuActualizare &Actualizari::serviciu()
{
    // The driver is made first because the service keeps a reference to it.
    static SoferActualizare *sofer = new SoferActualizare();
    static ServiciuActualizare *s = new ServiciuActualizare(*sofer, configuratie());
    return *s;
}

void Actualizari::porneste()
{
    if (!activ())
        return;
    serviciu().porneste();
}

void Actualizari::cautaAcum()
{
    if (!activ())
        return;
    serviciu().cautaAcum();
}
