// Shows the real panel window in a named state on the current X display and
// writes a capture of the whole screen:
//   scena-panou --scena NAME --png FILE [--film SECONDS]
// The screen is filled with a plain backdrop so the window's shape shows.
// With --film it also writes one frame every SECONDS of the transition, as
// FILE-0001.png, FILE-0002.png, ... Prints nothing but errors; exits 2 on an
// unknown scene.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "app/panou_setari.h"
#include "controls/animatie.h"
#include "controls/ceas.h"
#include "controls/ferestre.h"
#include "panel/panou.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

QList<ScenaPanou> &lista()
{
    static QList<ScenaPanou> l;
    return l;
}

void doarErori(QtMsgType tip, const QMessageLogContext &, const QString &mesaj)
{
    if (tip == QtCriticalMsg || tip == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(mesaj));
}

// Lets the X server and Qt catch up: paints, maps, restacks.
void lasa(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

QImage captura()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s->grabWindow(0).toImage();
}

int folosire()
{
    std::fprintf(stderr, "folosire: scena-panou --scena NUME --png FISIER [--film SECUNDE]\n");
    return 1;
}

} // namespace

bool inregistreazaScena(const ScenaPanou &s)
{
    lista().append(s);
    return true;
}

const QList<ScenaPanou> &scenePanou()
{
    return lista();
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(doarErori);
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    auto valoare = [&a](const char *optiune) {
        const int i = int(a.indexOf(QLatin1String(optiune)));
        return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
    };
    const QString nume = valoare("--scena");
    const QString png = valoare("--png");
    const QString film = valoare("--film");
    if (nume.isEmpty() || png.isEmpty())
        return folosire();
    double pasFilm = 0;
    if (!film.isEmpty()) {
        bool ok = false;
        pasFilm = film.toDouble(&ok);
        if (!ok || !(pasFilm > 0))
            return folosire();
    }
    const ScenaPanou *scena = nullptr;
    for (const ScenaPanou &s : scenePanou())
        if (s.nume == nume)
            scena = &s;
    if (!scena) {
        std::fprintf(stderr, "scena necunoscuta: %s\n", qPrintable(nume));
        return 2;
    }

    // Time moves only when the tool says so, so every frame is exact.
    CeasManual ceas;
    Ceas::foloseste(&ceas);
    // The wall clock stands still too: the times written in status files are
    // read against it.
    CeasPereteManual perete(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    CeasPerete::foloseste(&perete);

    QWidget fundal(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    fundal.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fundal.setAutoFillBackground(true);
    QPalette pal = fundal.palette();
    pal.setColor(QPalette::Window, QColor(0xB0, 0xC4, 0xDE));
    fundal.setPalette(pal);
    fundal.show();
    lasa(100);

    // The settings pane the shell hosts, as in the program.
    Panou panou(std::make_unique<PanouSetari>());
    // The cards and drives are the scene's own (FluxImport::carduri, volume):
    // marked as being scanned, the panel never replaces them by this machine's.
    panou.flux().scanCarduri = true;
    panou.flux().scanVolume = true;
    // So are the destination drives: each is there unless the scene says otherwise.
    panou.flux().prezentaHard = [](const QString &) { return true; };
    scena->pregateste(panou);
    lasa(50);
    scena->intra(panou);
    if (SondaPanou(panou).win->isVisible())
        SondaPanou(panou).win->raise();

    // Frames at 60 per second until nothing animates; a film writes every
    // pasFilm seconds of it.
    const double cadru = 1.0 / 60;
    double timp = 0, urmatorul = pasFilm;
    int numar = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        if (Animatie::active() == 0 && i > 0 && (pasFilm <= 0 || numar > 0))
            break;
        ceas.avanseaza(cadru);
        timp += cadru;
        Animatie::pas();
        // Self-moving views (the ring's comet) step once per frame here too,
        // not only when the frame timer happens to fire: the frames are then
        // the same on every run.
        Tact::pas();
        QCoreApplication::processEvents();
        if (pasFilm > 0 && timp + 1e-9 >= urmatorul) {
            lasa(30);
            const QString cale
                = QStringLiteral("%1-%2.png")
                      .arg(png.endsWith(QLatin1String(".png")) ? png.chopped(4) : png)
                      .arg(++numar, 4, 10, QLatin1Char('0'));
            if (!captura().save(cale)) {
                std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
                return 1;
            }
            urmatorul += pasFilm;
        }
    }
    lasa(200);
    if (!captura().save(png)) {
        std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(png));
        return 1;
    }
    Ceas::foloseste(nullptr);
    CeasPerete::foloseste(nullptr);
    return 0;
}
