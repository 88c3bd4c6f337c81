// Reads the scene tool's capture of the three pill modes on a 1280 x 800
// screen: three black capsules hanging from the top edge 300 apart, the
// progress pill with its orange ring and white text, the result pill with
// its green ring, the resting pill with the word mark, and the backdrop
// between and below them.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <functional>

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
}

// Some pixel of r matches.
void are(const QImage &img, const QRect &r, const char *ce, const std::function<bool(QColor)> &f)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (f(img.pixelColor(x, y)))
                return;
    std::fprintf(stderr, "lipseste %s din %d,%d %dx%d\n", ce, r.x(), r.y(), r.width(), r.height());
    ++esecuri;
}

bool portocaliu(QColor c)
{
    return c.red() > 200 && c.green() > 110 && c.green() < 170 && c.blue() < 70;
}
bool verde(QColor c)
{
    return c.green() > 170 && c.red() < 90 && c.blue() < 120;
}
bool alb(QColor c)
{
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "folosire: tst_scena_oglinzi FISIER\n");
        return 1;
    }
    const QImage img
        = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (img.size() != QSize(1280, 800)) {
        std::fprintf(stderr, "captura are %dx%d\n", img.width(), img.height());
        return 1;
    }
    // Progress and result: 62 below the top edge; at rest: 40.
    const QRect progres(340 - 110, 0, 220, 62), gata(640 - 110, 0, 220, 62),
        repaus(940 - 110, 0, 220, 40);
    capsula(img, progres);
    capsula(img, gata);
    capsula(img, repaus);
    // The ring sits at the left of the block, the text to its right.
    are(img, progres.adjusted(0, 0, -130, 0), "inelul portocaliu", portocaliu);
    are(img, progres.adjusted(90, 0, 0, 0), "procentul alb", alb);
    are(img, gata.adjusted(0, 0, -130, 0), "inelul verde", verde);
    are(img, gata.adjusted(90, 0, 0, 0), "GATA", alb);
    are(img, repaus, "semnul portocaliu", portocaliu);
    are(img, repaus, "semnul alb", alb);
    culoare(img, 490, 30, fundal, "intre pastile");
    culoare(img, 790, 30, fundal, "intre pastile");
    culoare(img, 640, 400, fundal, "departe");
    return esecuri ? 1 : 0;
}
