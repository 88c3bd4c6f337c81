// Saves the whole X screen as a PNG: the program as a person sees it, with
// every window and the compositor's result, taken from outside the program.
//
//   captura-ecran FILE                         save the screen
//   captura-ecran FILE X Y W H RRGGBB...       also print, for each colour, how
//                                              many pixels of that rectangle are
//                                              close to it, in thousandths
//   captura-ecran FILE cerneala X Y W H        also print the left and right
//                                              edges of the light pixels there
//                                              (text on the black panel), or
//                                              "nimic"
//   captura-ecran FILE contur X Y W H R        also print how many pixels of
//                                              the outline of a capsule at that
//                                              rectangle, hanging from the top
//                                              edge with bottom corners of
//                                              radius R, are off (0: its exact
//                                              shape, on the colour just left
//                                              of its top)
//   captura-ecran FILE text X Y W H SIZE TEXT  how far the light pixels there
//                                              differ from TEXT drawn in the
//                                              program's semibold font, in
//                                              thousandths (0: the same glyphs)
//   captura-ecran FILE inceput X Y W H SIZE TEXT  the same for the line's
//                                              start only (more may follow it)
#include "controls/text_atribuit.h"
#include "tools/captura.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

namespace {

// The bounding box of the light pixels of img inside r.
QRect cutieLumina(const QImage &img, const QRect &r)
{
    QRect c;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 300)
                c |= QRect(x, y, 1, 1);
        }
    return c;
}

bool lumina(const QImage &img, int x, int y)
{
    if (!img.rect().contains(x, y))
        return false;
    const QRgb p = img.pixel(x, y);
    return qRed(p) + qGreen(p) + qBlue(p) > 300;
}

int diferentaText(const QImage &ecran, const QRect &zona, double marime, const QString &text,
    bool doarInceput = false)
{
    TextAtribuit t;
    t.text = text;
    t.font = fontSistem(marime, Greutate::Semibold);
    // The panel's status titles: spacing 0.5 at this size, digits in fixed cells.
    t.kern = 0.5;
    t.cifreFixe = true;
    const QSizeF m = t.marime() + QSizeF(8, 8);
    QImage desen(m.toSize() + QSize(1, 1), QImage::Format_RGB32);
    desen.fill(Qt::black);
    {
        QPainter p(&desen);
        p.setRenderHint(QPainter::Antialiasing);
        t.deseneaza(p, QRectF(QPointF(4, 4), m - QSizeF(8, 8)));
    }
    QRect a = cutieLumina(ecran, zona);
    const QRect b = cutieLumina(desen, desen.rect());
    // The start: as wide as the text from the line's first lit column.
    if (doarInceput && !a.isEmpty() && a.width() > b.width() + 3)
        a = cutieLumina(ecran, QRect(a.x(), zona.y(), b.width() + 1, zona.height()));
    if (a.isEmpty() || b.isEmpty() || std::abs(a.width() - b.width()) > 3
        || std::abs(a.height() - b.height()) > 3)
        return 1000;
    // A lit pixel with nothing lit within one pixel of it in the other image
    // differs; glyph edges placed a fraction of a pixel apart do not.
    auto aproape = [](const QImage &img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (lumina(img, x + dx, y + dy))
                    return true;
        return false;
    };
    long diferit = 0, oricare = 0;
    for (int y = 0; y < std::max(a.height(), b.height()); ++y)
        for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
            const bool pa = lumina(ecran, a.x() + x, a.y() + y);
            const bool pb = lumina(desen, b.x() + x, b.y() + y);
            oricare += pa || pb;
            diferit += (pa && !aproape(desen, b.x() + x, b.y() + y))
                || (pb && !aproape(ecran, a.x() + x, a.y() + y));
        }
    return oricare ? int(diferit * 1000 / oricare) : 1000;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2 || (argc > 2 && argc < 7))
        return 2;
    if (argc == 9 && (QByteArray(argv[2]) == "text" || QByteArray(argv[2]) == "inceput")) {
        const QImage ecran
            = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
        if (!ecran.save(QString::fromLocal8Bit(argv[1]), "PNG"))
            return 1;
        const QRect zona
            = QRect(atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6])) & ecran.rect();
        std::printf("%d\n",
            diferentaText(ecran, zona, atof(argv[7]), QString::fromUtf8(argv[8]),
                QByteArray(argv[2]) == "inceput"));
        return 0;
    }
    if (argc == 8 && QByteArray(argv[2]) == "contur") {
        const QImage ecran
            = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
        if (!ecran.save(QString::fromLocal8Bit(argv[1]), "PNG"))
            return 1;
        const QRect r(atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
        if (r.left() < 3 || !ecran.rect().contains(r.adjusted(-3, 0, 3, 3)))
            return 2;
        const QColor spate = ecran.pixelColor(r.left() - 3, r.top());
        std::printf("%d\n", captura::contur(ecran, r, atoi(argv[7]), "contur", spate));
        return 0;
    }
    const bool cerneala = argc == 7 && QByteArray(argv[2]) == "cerneala";
    const int z = cerneala ? 3 : 2;
    QScreen *ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return 1;
    const QImage poza = ecran->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (!poza.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 1;
    if (argc == 2)
        return 0;
    const QRect zona = QRect(atoi(argv[z]), atoi(argv[z + 1]), atoi(argv[z + 2]), atoi(argv[z + 3]))
        & poza.rect();
    if (zona.isEmpty())
        return 2;
    if (cerneala) {
        int stanga = -1, dreapta = -1;
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x) {
                const QRgb p = poza.pixel(x, y);
                if (qRed(p) + qGreen(p) + qBlue(p) > 300) {
                    if (stanga < 0 || x < stanga)
                        stanga = x;
                    dreapta = std::max(dreapta, x);
                }
            }
        if (stanga < 0)
            std::printf("nimic\n");
        else
            std::printf("%d %d\n", stanga, dreapta);
        return 0;
    }
    for (int a = 6; a < argc; ++a) {
        const QColor c(QLatin1Char('#') + QString::fromLatin1(argv[a]));
        if (!c.isValid())
            return 2;
        long aproape = 0;
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x) {
                const QRgb p = poza.pixel(x, y);
                // Antialiased edges and the compositor's blending stay within this.
                if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green())
                        + std::abs(qBlue(p) - c.blue())
                    <= 60)
                    ++aproape;
            }
        std::printf(
            "%s%ld", a > 6 ? " " : "", aproape * 1000 / (long(zona.width()) * zona.height()));
    }
    std::printf("\n");
    return 0;
}
