// Reads a capture of a 1280 x 800 screen made by the scene tool and checks
// what shows: the black capsule hanging from the top centre with the logo
// in it, one shape square against the top edge with only its two bottom
// corners rounded, and the backdrop everywhere else.
#include "tools/captura.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdio>

namespace {

using namespace captura;

// The logo draws orange and white somewhere in r.
void semn(const QImage &img, const QRect &r)
{
    bool portocaliu = false, alb = false;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            portocaliu |= c.red() > 200 && c.green() > 110 && c.green() < 170 && c.blue() < 70;
            alb |= c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    if (!portocaliu || !alb) {
        std::fprintf(
            stderr, "semnul lipseste din %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
        ++esecuri;
    }
}

// The backdrop far from the capsule.
void departe(const QImage &img)
{
    culoare(img, 5, 795, fundal, "departe");
    culoare(img, 1275, 795, fundal, "departe");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "folosire: tst_scena_pastila pastila|construit FISIER\n");
        return 1;
    }
    const QImage img
        = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (img.size() != QSize(1280, 800)) {
        std::fprintf(stderr, "captura are %dx%d\n", img.width(), img.height());
        return 1;
    }
    const QString scena = QString::fromLocal8Bit(argv[1]);
    if (scena == QLatin1String("pastila")) {
        // No bar: 220 wide and 40 below the top edge, centred.
        const QRect r(640 - 110, 0, 220, 40);
        capsula(img, r);
        contur(img, r, 16, "pastila");
        departe(img);
        semn(img, r);
    } else {
        // Open, idle with no card and no drive: 600 wide, 228 + 369 below the
        // top edge; the logo low at the left.
        const QRect r(640 - 300, 0, 600, 597);
        capsula(img, r);
        contur(img, r, 16, "capsula deschisa");
        departe(img);
        semn(img, QRect(r.left() + 40, r.bottom() - 90, 160, 60));
    }
    return esecuri ? 1 : 0;
}
