// Reads a capture of a 1280 x 800 screen made by the scene tool and checks
// what shows: the black capsule hanging from the top centre with the logo
// in it, its rounded bottom corners, and the backdrop everywhere else.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdio>

namespace {

const QColor fundal(0xB0, 0xC4, 0xDE);
int esecuri = 0;

void culoare(const QImage &img, int x, int y, const QColor &asteptat, const char *ce)
{
    const QColor c = img.pixelColor(x, y);
    const bool ok = std::abs(c.red() - asteptat.red()) <= 2
        && std::abs(c.green() - asteptat.green()) <= 2 && std::abs(c.blue() - asteptat.blue()) <= 2;
    if (!ok) {
        std::fprintf(stderr, "%s la (%d, %d): %s, astept %s\n", ce, x, y, qPrintable(c.name()),
            qPrintable(asteptat.name()));
        ++esecuri;
    }
}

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

// A capsule of that visible rectangle, rounded at the bottom, on the backdrop.
void capsula(const QImage &img, const QRect &r)
{
    culoare(img, r.left() + 2, r.top() + 2, Qt::black, "capsula, sus la stanga");
    culoare(img, r.right() - 2, r.top() + 2, Qt::black, "capsula, sus la dreapta");
    culoare(img, r.left() + 16, r.bottom() - 1, Qt::black, "capsula, jos");
    culoare(img, r.left(), r.bottom(), fundal, "coltul rotunjit din stanga");
    culoare(img, r.right(), r.bottom(), fundal, "coltul rotunjit din dreapta");
    culoare(img, r.left() - 2, r.top() + 2, fundal, "langa capsula, stanga");
    culoare(img, r.right() + 2, r.top() + 2, fundal, "langa capsula, dreapta");
    culoare(img, r.center().x(), r.bottom() + 2, fundal, "sub capsula");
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
        semn(img, r);
    } else {
        // Open, idle with no card and no drive: 600 wide, 228 + 369 below the
        // top edge; the logo low at the left.
        const QRect r(640 - 300, 0, 600, 597);
        capsula(img, r);
        semn(img, QRect(r.left() + 40, r.bottom() - 90, 160, 60));
    }
    return esecuri ? 1 : 0;
}
