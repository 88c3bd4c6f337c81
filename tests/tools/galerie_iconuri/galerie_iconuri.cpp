// Writes contact sheets of the media icons and the rings, and a frame
// sequence of the progress ring animating, for people to look at.
//   galerie_iconuri DIR
#include "controls/ceas.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/inel_icon.h"
#include "controls/inel_mic.h"
#include "controls/text_atribuit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

// Each sheet function paints widgets that are never shown into an off-screen image, adds captions
// and saves the result as a PNG. The main function parses the directory, installs one hand-driven
// clock and runs the four functions in order, stopping at the first that fails. The ring sheet and
// the animation share that clock, and the time they see passes only through the stepping helper,
// so neither depends on the speed of the machine.
const QColor kFundal = QColor(28, 28, 30);

// A new QImage holds uninitialised memory, so the fill has to come before any painting.
QImage foaie(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(kFundal);
    return img;
}

// Font and pen stay set on the painter afterwards. Each call sets both again, so captions don't
// depend on what was drawn before them.
void scrieText(QPainter &p, const QRectF &r, const QString &t, int px = 12,
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.setFont(fontSistem(px, Greutate::Medium));
    p.setPen(QColor(220, 220, 220));
    p.drawText(r, int(a), t);
}

void pune(QPainter &p, QWidget &w, QPoint unde)
{
    // Passing DrawChildren alone leaves out the DrawWindowBackground flag that render() uses by
    // default, so the sheet's own colour stays visible behind the widget instead of a
    // window-coloured box.
    w.render(&p, unde, QRegion(), QWidget::DrawChildren);
}

bool salveaza(const QImage &img, const QString &cale)
{
    // QImage picks the file format from the extension in the path. Paths that were written go to
    // stdout and failures to stderr, so stdout is a clean list of the files produced.
    if (!img.save(cale)) {
        std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
        return false;
    }
    std::printf("%s\n", qPrintable(cale));
    return true;
}

bool foaieIconuri(const QString &dosar)
{
    const int latura = 96;
    const int pas = 112;
    const int stanga = 190;
    const QStringList coloane = { QStringLiteral("activ"), QStringLiteral("inactiv"),
        QStringLiteral("umplere 0,5"), QStringLiteral("umplere 1") };
    // One row per icon kind under a 40 pixel header, so a new kind makes the sheet taller by
    // itself. Four columns give a width of 190 + 4 * 112 + 10 = 648.
    QImage img = foaie(stanga + pas * coloane.size() + 10, 40 + pas * FelIcon::allCases().size());
    QPainter p(&img);
    for (int c = 0; c < coloane.size(); ++c)
        scrieText(p, QRectF(stanga + c * pas, 8, pas, 24), coloane[c], 13, Qt::AlignCenter);
    int rand = 0;
    for (FelIcon fel : FelIcon::allCases()) {
        const int y = 40 + rand * pas;
        scrieText(p, QRectF(10, y, stanga - 20, latura),
            fel.nume() + QStringLiteral("\n(") + fel.rawValue() + QLatin1Char(')'));
        // The column number selects the state and must match the order of the captions in coloane:
        // 1 is the inactive one, 2 and 3 set a fill of 0.5 and 1. Columns 0 and 1 pass -1, outside
        // the 0 to 1 range, for an icon without a fill level.
        for (int c = 0; c < 4; ++c) {
            IconMat icon;
            icon.resize(latura, latura);
            icon.seteazaFel(fel);
            icon.seteazaActiv(c != 1);
            icon.seteazaUmplere(c == 2 ? 0.5 : c == 3 ? 1.0 : -1.0);
            pune(p, icon, QPoint(stanga + c * pas + (pas - latura) / 2, y));
        }
        ++rand;
    }
    // The painter is finished before the image it draws on is saved.
    p.end();
    return salveaza(img, dosar + QStringLiteral("/iconuri.png"));
}

// The same kinds at twice the size, active and half full, to judge details.
bool foaieIconuriMari(const QString &dosar)
{
    const int latura = 200;
    const int pe = 6;
    const auto &toate = FelIcon::allCases();
    // Two pictures per kind, rounded up to whole rows: 7 kinds give 14 pictures and (14 + 5) / 6 =
    // 3 rows. Keep pe even, or the two pictures of a kind can be split across rows.
    const int randuri = (int(toate.size()) * 2 + pe - 1) / pe;
    QImage img = foaie(pe * (latura + 10) + 10, randuri * (latura + 30) + 10);
    QPainter p(&img);
    for (int k = 0; k < toate.size() * 2; ++k) {
        const FelIcon fel = toate[k / 2];
        const int x = 10 + (k % pe) * (latura + 10);
        const int y = 10 + (k / pe) * (latura + 30);
        IconMat icon;
        icon.resize(latura, latura);
        icon.seteazaFel(fel);
        icon.seteazaUmplere(k % 2 ? 0.5 : -1.0);
        pune(p, icon, QPoint(x, y));
        scrieText(p, QRectF(x, y + latura, latura, 24),
            fel.nume() + (k % 2 ? QStringLiteral(" · 0,5") : QString()), 12, Qt::AlignCenter);
    }
    p.end();
    return salveaza(img, dosar + QStringLiteral("/iconuri_mari.png"));
}

// Lets a ring settle on the manual clock.
void aseaza(Inel &inel, CeasManual &ceas, double secunde)
{
    // The count is truncated to whole steps of 1/60 s: 6 s makes 360 steps, and anything under
    // 1/60 s makes none. The clock moves first, so each step of the ring comes after the new time
    // is set.
    for (int i = 0; i < int(secunde * 60); ++i) {
        ceas.avanseaza(1.0 / 60);
        inel.pas();
    }
}

bool foaieInele(const QString &dosar, CeasManual &ceas)
{
    const int pas = 150;
    // Six columns by three rows: full rings, small rings, rings with icons. A seventh entry in
    // either list would be painted past the right edge, so widen the sheet along with the list.
    QImage img = foaie(pas * 6 + 20, 3 * (pas + 30) + 20);
    QPainter p(&img);

    struct Caz
    {
        QString nume;
        std::function<void(Inel &)> face;
    };
    const QList<Caz> inele = {
        { QStringLiteral("fracție 0"), [](Inel &i) { i.seteazaFractie(0); } },
        { QStringLiteral("fracție 0,25"),
            [](Inel &i) {
                i.seteazaFractie(0.25);
                i.seteazaText(QStringLiteral("25%"));
            } },
        { QStringLiteral("fracție 0,5"),
            [](Inel &i) {
                i.seteazaFractie(0.5);
                i.seteazaText(QStringLiteral("50%"));
            } },
        { QStringLiteral("fracție 1,4"),
            [](Inel &i) {
                // Above 1 on purpose, to show what the ring draws for a fraction out of range; the
                // small rings do the same with 1.3.
                i.seteazaFractie(1.4);
                i.seteazaText(QStringLiteral("GATA"));
            } },
        { QStringLiteral("cometă"),
            [](Inel &i) {
                i.seteazaPuncte(true);
                i.seteazaText(QStringLiteral("00%"));
            } },
        { QStringLiteral("eroare, portocaliu"),
            [](Inel &i) {
                i.seteazaCuloare(QColor::fromRgbF(0.953f, 0.565f, 0.125f));
                i.seteazaFractie(0.7);
                i.seteazaText(QStringLiteral("!"));
            } },
    };
    for (int k = 0; k < inele.size(); ++k) {
        // A new ring for each case keeps colour, text and mode from leaking into the next one. The
        // clock is not reset and simply runs on.
        Inel inel;
        inel.resize(130, 130);
        inele[k].face(inel);
        aseaza(inel, ceas, 6);
        pune(p, inel, QPoint(10 + k * pas + 10, 10));
        scrieText(p, QRectF(10 + k * pas, 142, pas, 20), inele[k].nume, 12, Qt::AlignCenter);
    }

    const double mici[] = { 0, 0.25, 0.6, 1.3 };
    for (int k = 0; k < 4; ++k) {
        InelMic m;
        m.resize(30, 30);
        m.seteazaFractie(mici[k]);
        pune(p, m, QPoint(10 + k * pas + 60, 10 + pas + 40));
        scrieText(p, QRectF(10 + k * pas, 10 + pas + 80, pas, 20),
            QStringLiteral("mic %1").arg(mici[k]), 12, Qt::AlignCenter);
    }

    struct CazIcon
    {
        QString nume;
        std::function<void(InelIcon &)> face;
    };
    const QList<CazIcon> icoane = {
        { QStringLiteral("0,79"), [](InelIcon &i) { i.seteazaFractie(0.79); } },
        { QStringLiteral("0,8"),
            [](InelIcon &i) {
                i.seteazaFractie(0.8);
                i.icon()->seteazaFel(FelIcon::ssd);
            } },
        { QStringLiteral("0,95, ales"),
            [](InelIcon &i) {
                i.seteazaFractie(0.95);
                i.seteazaAles(true);
                i.icon()->seteazaFel(FelIcon::hdd);
            } },
        { QStringLiteral("inactiv"),
            [](InelIcon &i) {
                i.seteazaFractie(0.5);
                i.seteazaActiv(false);
                i.icon()->seteazaFel(FelIcon::usb);
            } },
        { QStringLiteral("backup"),
            [](InelIcon &i) {
                i.seteazaBackup(InelIcon::Backup{ 0.42, 12, 340, false });
            } },
        { QStringLiteral("backup oprit"),
            [](InelIcon &i) {
                i.seteazaBackup(InelIcon::Backup{ 0.999, 339, 340, true });
            } },
    };
    for (int k = 0; k < icoane.size(); ++k) {
        InelIcon ii(QRect(0, 0, 100, 100));
        icoane[k].face(ii);
        pune(p, ii, QPoint(10 + k * pas + 25, 2 * (pas + 30) + 10));
        scrieText(p, QRectF(10 + k * pas, 2 * (pas + 30) + 115, pas, 20), icoane[k].nume, 12,
            Qt::AlignCenter);
    }
    p.end();
    return salveaza(img, dosar + QStringLiteral("/inele.png"));
}

// Determinate at 40%, a comet for three seconds, then determinate at 60%.
bool secventa(const QString &dosar, CeasManual &ceas)
{
    QDir().mkpath(dosar + QStringLiteral("/animatie"));
    Inel inel;
    inel.resize(130, 130);
    inel.seteazaFractie(0.4);
    inel.seteazaText(QStringLiteral("40%"));
    aseaza(inel, ceas, 3);

    const int cadre = 120; // 8 s at 15 frames a second
    // Every fourth frame goes on the strip: 120 / 4 = 30 pictures, 12 to a row, so (30 + 11) / 12
    // = 3 rows of 160 pixels.
    QImage banda = foaie(12 * 140, ((cadre / 4 + 11) / 12) * 160);
    QPainter pb(&banda);
    for (int k = 0; k < cadre; ++k) {
        const double t = k / 15.0;
        if (k == 8) {
            inel.seteazaPuncte(true);
            inel.seteazaText(QStringLiteral("…"));
        }
        // 45 frames at 15 a second are the three seconds of comet, from frame 8 up to frame 52.
        if (k == 8 + 45) {
            inel.seteazaPuncte(false);
            inel.seteazaFractie(0.6);
            inel.seteazaText(QStringLiteral("60%"));
        }
        // Four clock steps per frame. The ring is never recreated, so each frame continues from
        // the state the previous one left.
        aseaza(inel, ceas, 1.0 / 15);
        QImage cadru = foaie(140, 140);
        {
            // The inner scope destroys this painter before the frame is saved and copied to the
            // strip.
            QPainter p(&cadru);
            pune(p, inel, QPoint(5, 5));
        }
        if (!salveaza(cadru,
                QStringLiteral("%1/animatie/cadru_%2.png")
                    .arg(dosar)
                    .arg(k, 3, 10, QLatin1Char('0'))))
            return false;
        if (k % 4 == 0) {
            // Frame 116 has j = 29, which lands in column 5 of row 2, the last picture on the
            // strip.
            const int j = k / 4;
            pb.drawImage(QPoint((j % 12) * 140, (j / 12) * 160), cadru);
            scrieText(pb, QRectF((j % 12) * 140, (j / 12) * 160 + 138, 140, 20),
                QStringLiteral("%1 s").arg(t, 0, 'f', 2), 11, Qt::AlignCenter);
        }
    }
    pb.end();
    return salveaza(banda, dosar + QStringLiteral("/animatie.png"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "folosire: galerie_iconuri DOSAR\n");
        return 2;
    }
    const QString dosar = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dosar)) {
        std::fprintf(stderr, "nu pot crea %s\n", argv[1]);
        return 1;
    }
    CeasManual ceas;
    Ceas::foloseste(&ceas);
    const bool ok = foaieIconuri(dosar) && foaieIconuriMari(dosar) && foaieInele(dosar, ceas)
        && secventa(dosar, ceas);
    // The clock is a local object, so it is uninstalled before it goes out of scope.
    Ceas::foloseste(nullptr);
    return ok ? 0 : 1;
}
