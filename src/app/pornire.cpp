#include "app/pornire.h"

#include "app/actualizari.h"
#include "app/delegat.h"
#include "app/instanta.h"
#include "platform/lucru_fundal.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <xcb/xcb.h>

#include <unistd.h>

namespace {

// Whether the X display Qt is about to open answers. Qt itself ends the
// process without one, with a message about reinstalling it. Another
// platform chosen by hand (offscreen, wayland) is Qt's to judge.
bool areEcran(int argc, char **argv)
{
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (!platforma.isEmpty() && !platforma.startsWith("xcb"))
        return true;
    const char *nume = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            nume = argv[i + 1];
    xcb_connection_t *c = xcb_connect(nume, nullptr);
    const bool bun = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return bun;
}

} // namespace

int Pornire::ruleaza(int argc, char **argv)
{
    // The panel places and raises its own windows, which Wayland does not
    // let a client do: there it runs through XWayland.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    if (!areEcran(argc, argv)) {
        std::fprintf(stderr,
            "dravona: are nevoie de o sesiune grafică; nu găsesc niciun ecran (DISPLAY).\n");
        return 2;
    }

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
