// The time to produce each frame of the panel's opening from the pill and of
// a card entering, on the real window of an X display (run it through
// bench/panou_cadre.sh, which starts a private Xvfb): the clock moves one
// frame, every animation steps, and the window's pending paint is delivered at
// once. Prints median and worst beside the 16.7 ms frame interval.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/animatie.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/vedere.h"
#include "flux_test.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "sonda_panou.h"

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

const double interval = 1000.0 / 60;

// Steps until nothing moves; the time of each frame in milliseconds.
std::vector<double> cadre(CeasManual &ceas, int maxim = 60 * 5)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < maxim && Animatie::active() > 0; ++i) {
        t.start();
        ceas.avanseaza(1.0 / 60);
        Animatie::pas();
        const double pas = t.nsecsElapsed() / 1e6;
        // The frame's paint is the window's pending update, as in the program.
        QCoreApplication::sendPostedEvents();
        const double pictat = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (getenv("DETALII") && ms.back() > 12)
            std::printf("  frame %d: step %.2f, paint %.2f, events %.2f ms\n", i + 1, pas,
                pictat - pas, ms.back() - pictat);
    }
    return ms;
}

void asteapta(CeasManual &ceas, double secunde)
{
    for (int i = 0; i < int(secunde * 60); ++i) {
        ceas.avanseaza(1.0 / 60);
        Animatie::pas();
        QCoreApplication::processEvents();
    }
}

void tipareste(const char *ce, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-22s no frames\n", ce);
        return;
    }
    const auto cel = std::max_element(ms.begin(), ms.end()) - ms.begin();
    std::printf("%-22s slowest is frame %td (%.2f s)\n", ce, cel + 1, (cel + 1) / 60.0);
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], worst = ms.back();
    std::printf("%-22s %3zu frames  median %6.2f ms (%4.2f of a frame)  worst %6.2f ms (%4.2f)\n",
        ce, ms.size(), median, median / interval, worst, worst / interval);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CeasManual ceas;
    Ceas::foloseste(&ceas);
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));

    std::printf("frame interval %.1f ms, platform %s\n", interval,
        qPrintable(QGuiApplication::platformName()));
    for (int runda = 0; runda < 3; ++runda) {
        Panou p;
        scanari.leaga(p.flux());
        p.arataPastila();
        asteapta(ceas, 0.6);
        p.deschide();
        p.seteazaSetari(false);
        tipareste("opening from the pill", cadre(ceas));

        SondaPanou(p).latH = 260;
        p.animeazaInaltime(SondaPanou(p).menuH + SondaPanou(p).latH, 0.01);
        asteapta(ceas, 0.5);
        const Panou::TexteVechi vechi{ p.urma(SondaPanou(p).stareMare),
            p.urma(SondaPanou(p).stareMic), p.urma(SondaPanou(p).stareMic2) };
        SondaPanou(p).blocCard->show();
        SondaPanou(p).stareMare->seteazaText(QStringLiteral("Card nou"));
        SondaPanou(p).stareMic2->seteazaText(QStringLiteral("64 GB de date"));
        SondaPanou(p).latH = 480;
        p.coregrafieCard(true, SondaPanou(p).menuH + SondaPanou(p).latH, vechi);
        tipareste("card entering", cadre(ceas));
    }
    Ceas::foloseste(nullptr);
    return 0;
}
