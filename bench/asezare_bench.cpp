// The layout pass runs every 0.5 s for the life of the program: over
// unchanged state it should cost little, allocate nothing and repaint nothing.
// Prints, per state, the time of one pass, the heap allocations it makes and
// the repaints it causes; then the transfer again with the progress changing
// before every pass, as the status file moves it.
#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/inel.h"
#include "flux_test.h"
#include "panel/ecrane.h"
#include "panel/panou.h"
#include "panel/semn.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "sonda_panou.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

std::atomic<long> g_alocari{ 0 };

} // namespace

// Every heap block of the process, Qt's own included: glibc lets a program
// put its own malloc in front of the library's.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);

void *malloc(std::size_t n)
{
    g_alocari.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void *calloc(std::size_t n, std::size_t m)
{
    g_alocari.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
void *realloc(void *p, std::size_t n)
{
    g_alocari.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}

namespace {

class Ecran : public FurnizorEcrane
{
public:
    QList<DescriereEcran> ecrane() const override
    {
        DescriereEcran d;
        d.nume = QStringLiteral("eDP-1");
        d.id = 1;
        d.cadru = d.cadruVizibil = QRectF(0, 0, 1920, 1200);
        d.intern = d.principal = true;
        return { d };
    }
    QPointF mouse() const override { return QPointF(10, 10); }
};

// Paint events of every view.
class Picturi : public QObject
{
public:
    long n = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType())
            ++n;
        return false;
    }
};

Card card(const QString &nume)
{
    Card c;
    c.nume = nume;
    c.cale = QStringLiteral("/media/ana/") + nume;
    c.total = 64'000'000'000;
    c.liber = 16'000'000'000;
    return c;
}

Volum hard(const QString &nume)
{
    Volum v;
    v.nume = nume;
    v.cale = QStringLiteral("/media/ana/") + nume;
    v.montat = true;
    return v;
}

// Lets every animation and timer run out, so that only the passes paint.
void linisteste(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

struct Rezultat
{
    double us = 0;
    double alocari = 0;
    long picturi = 0;
};

// n passes; schimba runs before each, outside the timing.
template <typename F>
Rezultat masoara(Panou &p, Picturi &pic, int n, F schimba)
{
    // Past the longest transition a change of state starts (the icons fold
    // for 1.25 s).
    linisteste(1500);
    pic.n = 0;
    qint64 ns = 0;
    long alocari = 0;
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        schimba(i);
        const long a0 = g_alocari.load();
        t.start();
        p.asezaAcum();
        ns += t.nsecsElapsed();
        alocari += g_alocari.load() - a0;
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    linisteste(100);
    return { ns / 1000.0 / n, double(alocari) / n, pic.n };
}

void deschide(Panou &p)
{
    SondaPanou(p).deschis = true;
    p.asezaAcum();
    Cadru::seteaza(
        SondaPanou(p).capsula, QRectF(40, 0, 600, SondaPanou(p).menuH + SondaPanou(p).latH));
    p.asaza(true);
    p.asezaAcum();
    SondaPanou(p).continut->seteazaAlpha(1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir acasa;
    qputenv("HOME", acasa.path().toUtf8());
    qputenv("XDG_DATA_HOME", (acasa.path() + "/date").toUtf8());
    QApplication app(argc, argv);
    asiguraDate();
    Ecran ecran;
    FurnizorEcrane::foloseste(&ecran);
    Conf::scrie(QStringLiteral("/media/ana/1TB"), QStringLiteral("Foto/2026/Nunta"));
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));

    Panou p;
    scanari.leaga(p.flux());
    scanari.volume(p.flux(), { hard("1TB"), hard("2TB"), hard("Arhiva") });
    Picturi pic;
    app.installEventFilter(&pic);
    scanari.carduri(p.flux(), { card("EOS_R5"), card("EOS_R6") });
    p.flux().cardAles = p.flux().carduri.first().cale;
    p.flux().inLucru = p.flux().motorLucreaza = SondaPanou(p).transferVizibil = true;
    SondaPanou(p).inel->seteazaFractie(0.48);
    SondaPanou(p).inel->seteazaText(QStringLiteral("48%"));
    SondaPanou(p).stareMare->seteazaText(QStringLiteral("592 / 1234 cadre"));
    deschide(p);
    SondaPanou(p).win->show();
    // Settled: the configuration file is older than the second within which
    // a change may not show in its times, so its parse is kept.
    linisteste(2100);
    // The ring redraws itself at 60 Hz while shown (its timer never stops),
    // and the capsule repaints under it: that is not the pass's doing, so
    // its own redraws are switched off while counting.
    SondaPanou(p).inel->setUpdatesEnabled(false);

    const int n = 20000;
    std::printf("layout pass, 2 cards, 3 drives, %d passes each (offscreen)\n", n);
    std::printf("%-34s %10s %12s %10s\n", "state", "us/pass", "allocs/pass", "repaints");
    std::printf(
        "(repaints: paint events of all views, the ring's own 60 Hz redraw switched off)\n");
    auto rand = [](const char *nume, const Rezultat &r) {
        std::printf("%-34s %10.2f %12.1f %10ld\n", nume, r.us, r.alocari, r.picturi);
    };
    const Rezultat neschimbat = masoara(p, pic, n, [](int) {});
    rand("transfer, nothing changed", neschimbat);
    const Rezultat progres = masoara(p, pic, n / 10, [&p](int i) {
        const double f = 0.48 + (i % 500) / 1000.0;
        SondaPanou(p).inel->seteazaFractie(f);
        SondaPanou(p).inel->seteazaText(QString::number(qRound(f * 100)) + QLatin1Char('%'));
        SondaPanou(p).stareMare->seteazaText(
            QString::number(592 + i) + QStringLiteral(" / 1234 cadre"));
    });
    rand("transfer, progress each pass", progres);
    SondaPanou(p).restrans = true;
    p.asezaAcum();
    rand("compact transfer, nothing changed", masoara(p, pic, n, [](int) {}));
    SondaPanou(p).restrans = p.flux().inLucru = p.flux().motorLucreaza
        = SondaPanou(p).transferVizibil = false;
    p.asezaAcum();
    rand("card waiting, nothing changed", masoara(p, pic, n / 10, [](int) {}));
    scanari.carduri(p.flux(), {});
    p.asezaAcum();
    rand("idle, nothing changed", masoara(p, pic, n / 10, [](int) {}));
    p.seteazaSetari(true);
    p.asezaAcum();
    rand("settings, nothing changed", masoara(p, pic, n / 10, [](int) {}));
    std::printf("target: under 200 us per pass in the transfer state and 0 repaints when nothing\n"
                "changed; with progress, the repaints are those of the ring text and title the\n"
                "status sets\n");
    FurnizorEcrane::foloseste(nullptr);
    return 0;
}
