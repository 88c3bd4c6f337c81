// Drawing costs of the drawn controls, measured on a real X server (started
// by controale.sh) or any platform Qt is given:
//   bench_controale cadre            one ring frame in a 600 x 900 subtree with
//                                    8 glass buttons, under an ancestor that
//                                    clips, fades, both, or neither
//   bench_controale inel [SECUNDE]   process CPU while one ring spins in a shown
//                                    panel-sized window (default 60 s)
//   bench_controale repaus [SECUNDE] process CPU with every view of the controls
//                                    gallery shown and still (default 60 s)
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/inel.h"
#include "controls/sticla.h"
#include "controls/vedere.h"

#include "../tests/tools/galerie/scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double cpuProces()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double acum()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

enum class Stramos { Niciunul, Decupeaza, Estompeaza, Ambele };

struct Panou
{
    std::unique_ptr<Vedere> fereastra;
    Vedere *stramos = nullptr;
    Inel *inel = nullptr;
};

// The panel's shape: a black capsule with rounded bottom corners holding a
// ring and eight glass buttons.
Panou construieste(Stramos s)
{
    Panou sc;
    sc.fereastra = std::make_unique<Vedere>(QRectF(0, 0, 600, 900));
    sc.fereastra->setWindowFlag(Qt::FramelessWindowHint);
    sc.fereastra->seteazaFundal(QColor(30, 30, 30));
    sc.stramos = new Vedere(QRectF(0, 0, 600, 900), sc.fereastra.get());
    sc.stramos->seteazaFundal(QColor(Qt::black));
    sc.stramos->seteazaRaza(16);
    sc.stramos->seteazaColturi(Aspect::StangaJos | Aspect::DreaptaJos);
    if (s == Stramos::Decupeaza || s == Stramos::Ambele)
        sc.stramos->seteazaDecupeaza(true);
    if (s == Stramos::Estompeaza || s == Stramos::Ambele)
        sc.stramos->seteazaAlpha(0.5);
    sc.inel = new Inel(QRectF(205, 600, 190, 190), sc.stramos);
    for (int i = 0; i < 8; ++i) {
        auto *b = new ButonMana;
        b->seteazaTitlu(QStringLiteral("BUTON %1").arg(i + 1));
        QWidget *g = sticla(
            QRectF(20 + (i % 2) * 290, 60 + (i / 2) * 120, 270, 100), 14, std::nullopt, b, true);
        Cadru::adauga(sc.stramos, g);
    }
    return sc;
}

const char *nume(Stramos s)
{
    switch (s) {
    case Stramos::Niciunul:
        return "no ancestor effect";
    case Stramos::Decupeaza:
        return "ancestor clips";
    case Stramos::Estompeaza:
        return "ancestor at alpha 0.5";
    case Stramos::Ambele:
        return "ancestor clips and fades";
    }
    return "";
}

// Median milliseconds of one ring frame: a step, then the window's paint
// pass and flush, as the event loop runs them.
double cadruInel(Stramos s, int cadre)
{
    CeasManual ceas(1000);
    Ceas::foloseste(&ceas);
    Panou sc = construieste(s);
    sc.fereastra->show();
    if (!QTest::qWaitForWindowExposed(sc.fereastra.get()))
        qFatal("window not exposed");
    sc.inel->seteazaPuncte(true);
    QTest::qWait(200);
    std::vector<double> t;
    for (int i = 0; i < cadre; ++i) {
        ceas.avanseaza(1.0 / 60);
        const double t0 = acum();
        sc.inel->pas();
        sc.fereastra->repaint(sc.inel->geometry());
        t.push_back((acum() - t0) * 1000);
    }
    Ceas::foloseste(nullptr);
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A frame of a fade in progress: the ancestor's alpha changes too, so the
// whole subtree is drawn again.
double cadruEstompare(int cadre)
{
    CeasManual ceas(1000);
    Ceas::foloseste(&ceas);
    Panou sc = construieste(Stramos::Ambele);
    sc.fereastra->show();
    if (!QTest::qWaitForWindowExposed(sc.fereastra.get()))
        qFatal("window not exposed");
    sc.inel->seteazaPuncte(true);
    QTest::qWait(200);
    std::vector<double> t;
    for (int i = 0; i < cadre; ++i) {
        ceas.avanseaza(1.0 / 60);
        const double t0 = acum();
        sc.inel->pas();
        sc.stramos->seteazaAlpha(0.3 + 0.4 * (i % 2));
        sc.fereastra->repaint();
        t.push_back((acum() - t0) * 1000);
    }
    Ceas::foloseste(nullptr);
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Process CPU over secunde of the event loop, in percent of one core.
double cpuPeste(double secunde)
{
    // A plain event loop: QTest::qWait would poll every 10 ms itself.
    QEventLoop bucla;
    QTimer::singleShot(int(secunde * 1000), &bucla, &QEventLoop::quit);
    const double c0 = cpuProces(), t0 = acum();
    bucla.exec();
    return (cpuProces() - c0) / (acum() - t0) * 100;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString mod = a.value(1);
    const double secunde = a.size() > 2 ? a[2].toDouble() : 60;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    if (mod == QLatin1String("cadre")) {
        constexpr int kCadre = 300;
        const double baza = cadruInel(Stramos::Niciunul, kCadre);
        std::printf("one ring frame, median of %d (target < 1.5 ms each):\n", kCadre);
        for (Stramos s :
            { Stramos::Niciunul, Stramos::Decupeaza, Stramos::Estompeaza, Stramos::Ambele }) {
            const double ms = s == Stramos::Niciunul ? baza : cadruInel(s, kCadre);
            std::printf("  %-28s %7.3f ms  x%.2f\n", nume(s), ms, ms / baza);
        }
        const double f = cadruEstompare(kCadre);
        std::printf("  %-28s %7.3f ms  x%.2f\n", "fade step (alpha changes)", f, f / baza);
        return 0;
    }
    if (mod == QLatin1String("inel")) {
        Panou sc = construieste(Stramos::Decupeaza);
        sc.fereastra->show();
        if (!QTest::qWaitForWindowExposed(sc.fereastra.get()))
            qFatal("window not exposed");
        sc.inel->seteazaPuncte(true);
        QTest::qWait(500);
        const double p = cpuPeste(secunde);
        std::printf("one ring spinning, shown 600 x 900 window, %.0f s: CPU %.2f %% of one core\n",
            secunde, p);
        return 0;
    }
    if (mod == QLatin1String("repaus")) {
        std::vector<std::unique_ptr<QWidget>> ferestre;
        int x = 0;
        for (const ::Scena &s : sceneControale()) {
            ferestre.emplace_back(s.construieste());
            ferestre.back()->move(x, 0);
            x += 30;
            ferestre.back()->show();
        }
        // The rings too, settled: a finished determinate arc.
        Panou sc = construieste(Stramos::Decupeaza);
        sc.inel->seteazaFractie(0.4);
        sc.fereastra->show();
        for (auto &f : ferestre)
            if (!QTest::qWaitForWindowExposed(f.get()))
                qFatal("window not exposed");
        // Every opening animation and the ring's easing settle first.
        QTest::qWait(5000);
        const double p = cpuPeste(secunde);
        std::printf("controls gallery shown and still, %.0f s: CPU %.3f %% of one core "
                    "(target < 0.5 %%), frame beat %s\n",
            secunde, p, Tact::ruleaza() ? "running" : "stopped");
        return 0;
    }
    std::fprintf(stderr, "folosire: bench_controale cadre | inel [SECUNDE] | repaus [SECUNDE]\n");
    return 2;
}
