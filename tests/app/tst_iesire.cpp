// The program quits while work runs off the main thread, and ends as the
// program does (Pornire::incheie after its event loop): each mode starts one
// piece of work, quits once it runs, and the work, when it gets to its end,
// reads data of the process that exit destroys and says so on stdout.
//   coada      a disk-queue scan
//   limita     a time-limited probe left behind by its caller
//   numarare   a count of a card's files for the panel
//   backup     a backup run (BACKUP_SURSA drive with folder "Nunta",
//              BACKUP_DRIVE the backup drive)
#include "app/pornire.h"
#include "panel/panou.h"
#include "platform/limita_timp.h"
#include "services/backup/backup.h"
#include "services/backup/coada.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/volume/coada_discuri.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_porneste{ false }; // the work runs
std::atomic<bool> g_iese{ false }; // the event loop is over

// Data that exit destroys: a heap block freed with the static data.
const std::string &dateStatice()
{
    static const std::string s(200, 'x');
    return s;
}

// The work's tail after the quit, as a slow probe's, then the data it reads.
void coada(const char *ce)
{
    g_porneste = true;
    while (!g_iese)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("%s gata %zu\n", ce, dateStatice().size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mod = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QApplication app(argc, argv);
    dateStatice();
    asiguraDate();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { g_iese = true; });

    if (mod == "coada") {
        peCoadaDiscuri<int>(
            &app, [] { return coada("coada"), 0; }, [](int) {});
    } else if (mod == "limita") {
        // Its caller gives up after 10 ms; the probe goes on.
        peCoadaDiscuri<bool>(
            &app, [] { return ruleazaInLimita("iesire", 10, [] { coada("limita"); }); },
            [](bool) {});
    } else if (mod == "numarare") {
        // Leaked as the program leaks its panel.
        auto *p = new Panou;
        p->flux().numaraFisiere(qEnvironmentVariable("NUMARARE_CARD"));
        g_porneste = true;
    } else if (mod == "backup") {
        const QString sursa = qEnvironmentVariable("BACKUP_SURSA");
        Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
        Conf::set(QStringLiteral("BACKUP_DRIVE"), qEnvironmentVariable("BACKUP_DRIVE"));
        CoadaBackup::scrie({ { sursa, QStringLiteral("Nunta") } });
        Backup::shared().laEtapa = [](Backup::Etapa e, const QByteArray &) {
            if (e != Backup::Etapa::Creare)
                return;
            coada("backup");
        };
        Backup::shared().porneste();
    } else {
        std::fprintf(stderr, "mod necunoscut: %s\n", mod.constData());
        return 2;
    }

    // Quits once the work runs; work that never starts fails the mode.
    auto *t = new QTimer(&app);
    QObject::connect(t, &QTimer::timeout, &app, [] {
        if (g_porneste)
            QCoreApplication::quit();
    });
    t->start(5);
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(3); });
    return Pornire::incheie(app.exec());
}
