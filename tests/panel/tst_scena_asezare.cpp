// Reads a capture of the scene tool and checks the open panel's outline: a
// black capsule 600 wide hanging from the top centre of a screen of the
// given width, exactly as tall as its layout, on the backdrop.
//   tst_scena_asezare FILE SCREEN_WIDTH HEIGHT
#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace {

const QColor fundal(0xB0, 0xC4, 0xDE);
int esecuri = 0;

void culoare(const QImage &img, int x, int y, const QColor &asteptat, const char *ce)
{
    const QColor c = img.pixelColor(x, y);
    if (std::abs(c.red() - asteptat.red()) > 2 || std::abs(c.green() - asteptat.green()) > 2
        || std::abs(c.blue() - asteptat.blue()) > 2) {
        std::fprintf(stderr, "%s la (%d, %d): %s, astept %s\n", ce, x, y, qPrintable(c.name()),
            qPrintable(asteptat.name()));
        ++esecuri;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QImage img(QString::fromLocal8Bit(argv[1]));
    const int latime = std::atoi(argv[2]);
    const int h = std::atoi(argv[3]);
    if (img.isNull() || img.width() != latime) {
        std::fprintf(stderr, "captura lipseste sau are alta latime\n");
        return 1;
    }
    const int stanga = latime / 2 - 300, dreapta = latime / 2 + 299;
    culoare(img, stanga + 2, 2, Qt::black, "capsula, sus la stanga");
    culoare(img, dreapta - 2, 2, Qt::black, "capsula, sus la dreapta");
    culoare(img, stanga + 20, h - 2, Qt::black, "capsula, jos");
    culoare(img, stanga - 3, 2, fundal, "langa capsula, stanga");
    culoare(img, dreapta + 3, 2, fundal, "langa capsula, dreapta");
    culoare(img, stanga + 20, h + 2, fundal, "sub capsula");
    culoare(img, stanga, h - 1, fundal, "coltul rotunjit din stanga");
    return esecuri ? 1 : 0;
}
