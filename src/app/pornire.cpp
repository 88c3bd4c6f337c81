#include "app/pornire.h"

#include "app/actualizari.h"
#include "app/delegat.h"
#include "app/instanta.h"
#include "platform/lucru_fundal.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

int Pornire::ruleaza(int argc, char **argv)
{
    // The panel places and raises its own windows, which Wayland does not
    // let a client do: there it runs through XWayland.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravona"));
    QApplication::setDesktopFileName(QStringLiteral("ro.volantiro.dravona"));
    // Closing the panel leaves the program in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    Delegat &d = Delegat::unic();
    Instanta instanta;
    if (!instanta.ia([&d] { d.redeschide(); }))
        return 0;
    // A relaunch after an update must find the name free.
    Actualizari::inainteDeRelansare = [&instanta] { instanta.elibereaza(); };
    QTimer::singleShot(0, &d, [&d] { d.lanseaza(); });
    return incheie(app.exec());
}

int Pornire::incheie(int cod, int limitaMs)
{
    if (LucruFundal::incheie(limitaMs))
        return cod;
    std::fflush(nullptr);
    ::_exit(cod);
}
