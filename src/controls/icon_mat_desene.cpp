// The catalogue of pictures, one per kind, in design units.
#include "controls/icon_mat.h"
#include "controls/paleta.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

QColor negru(double a)
{
    return QColor::fromRgbF(0, 0, 0, float(a));
}

QPainterPath rotunjit(double x, double y, double w, double h, double r)
{
    QPainterPath c;
    c.addRoundedRect(QRectF(x, y, w, h), r, r);
    return c;
}

QPainterPath oval(double x, double y, double w, double h)
{
    QPainterPath c;
    c.addEllipse(QRectF(x, y, w, h));
    return c;
}

void umple(QPainter &p, const QPainterPath &c, const QColor &culoare)
{
    p.fillPath(c, culoare);
}

// The corners go round the outline in order from the top left; swapping two of them would make the
// sides cross.
std::vector<QPointF> dreptunghi(double x0, double y0, double x1, double y1)
{
    return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
}

// Starts from puncte[0], so the list must hold at least one point. The box is taken from the sharp
// corners, before poligon applies its radius.
QRectF cutie(const std::vector<QPointF> &puncte)
{
    double x0 = puncte[0].x(), x1 = x0, y0 = puncte[0].y(), y1 = y0;
    for (const QPointF &p : puncte) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// A linear gradient over the box of a path, running at unghi degrees in the
// design space (y down, so 90 runs downwards).
QLinearGradient gradientLa(const QRectF &b, double unghi)
{
    const double t = unghi * M_PI / 180.0;
    const QPointF d(std::cos(t), std::sin(t));
    // Half the length of the box as seen along d, so that stops 0 and 1 fall level with its
    // outermost corners at whatever angle. For the mac screen, 70 by 52 at -60 degrees, it is 35 *
    // 0.5 + 26 * 0.866, about 40: the line runs from (40, 87.6) up to (80, 18.4).
    const double jum = std::abs(b.width() / 2 * d.x()) + std::abs(b.height() / 2 * d.y());
    return QLinearGradient(b.center() - d * jum, b.center() + d * jum);
}

} // namespace

// Coordinates are design units and no scale is set here, so the caller must have the painter
// transformed already. In each case the body goes down first and details are painted over it,
// which makes the order of calls matter. stare colours the status marks only; kinds without such a
// mark ignore it.
void IconMat::deseneazaFel(QPainter &p, const QColor &stare)
{
    // The body of a plain rectangular outline.
    auto corp = [&](double x0, double y0, double x1, double y1, double r, double f = 1.0) {
        // Returns the outline so that a case can clip to it, as ssdPortabil does. The sticla
        // called here paints a path; the function in sticla.cpp that takes a frame and a radius
        // builds widgets instead.
        const auto puncte = dreptunghi(x0, y0, x1, y1);
        const QPainterPath c = poligon(puncte, r);
        sticla(p, c, cutie(puncte), f);
        return c;
    };
    auto corpDin = [&](const std::vector<QPointF> &puncte, double r) {
        const QPainterPath c = poligon(puncte, r);
        sticla(p, c, cutie(puncte), 1.0);
        return c;
    };

    // There is no default branch: a kind without a case paints nothing, and the compiler can warn
    // about an enumerator left out.
    switch (FelIcon::Caz(m_fel)) {
    case FelIcon::sd:
        // The step from (80, 16) to (92, 28) is the cut corner. The last contact below ends at 67
        // + 5.5 = 72.5, clear of it.
        corpDin({ { 29, 16 }, { 80, 16 }, { 92, 28 }, { 92, 104 }, { 29, 104 } }, 6);
        for (double x : { 37, 47, 57, 67 })
            umple(p, rotunjit(x, 23, 5.5, 12, 2.75), alb(0.55));
        eticheta(p, QStringLiteral("SD"), { 60.5, 72 }, 21, 52);
        break;
    case FelIcon::microSD:
        // Past (38, 100) the outline climbs the left side and steps out to x 33 between y 58 and
        // 40. The labels are centred on 62, the middle of the 38 to 86 body without that step.
        corpDin({ { 38, 22 }, { 86, 22 }, { 86, 100 }, { 38, 100 }, { 38, 58 }, { 33, 53 },
                    { 33, 44 }, { 38, 40 } },
            4);
        for (double x : { 46, 54, 62, 70 })
            umple(p, rotunjit(x, 29, 4.5, 10, 2.25), alb(0.55));
        eticheta(p, QStringLiteral("micro"), { 62, 64 }, 12, 42);
        eticheta(p, QStringLiteral("SD"), { 62, 81 }, 16, 42);
        break;
    case FelIcon::cfexpressA:
        corp(34, 22, 86, 98, 6);
        umple(p, rotunjit(41, 29, 38, 5, 2.5), alb(0.32));
        eticheta(p, QStringLiteral("CFexpress"), { 60, 62 }, 11, 44);
        eticheta(p, QStringLiteral("A"), { 60, 80 }, 17, 40);
        break;
    case FelIcon::cfexpress:
        corp(16, 28, 104, 96, 7);
        umple(p, rotunjit(24, 35, 72, 6, 3), alb(0.32));
        eticheta(p, QStringLiteral("CFexpress"), { 60, 65 }, 15, 76);
        // Body and top strip are the same as for xqd; this bar and the label tell the two apart.
        umple(p, rotunjit(24, 85, 20, 4, 2), stare);
        break;
    case FelIcon::xqd:
        corp(16, 28, 104, 96, 7);
        umple(p, rotunjit(24, 35, 72, 6, 3), alb(0.32));
        eticheta(p, QStringLiteral("XQD"), { 60, 66 }, 22, 70);
        break;
    case FelIcon::cf:
        corp(18, 25, 102, 99, 7);
        // The tenth slot starts at 25.5 + 7.4 * 9 = 92.1 and ends at 95.1, inside the right edge
        // at 102.
        for (int i = 0; i < 10; ++i)
            umple(p, rotunjit(25.5 + 7.4 * i, 30, 3, 7, 1.5), alb(0.38));
        eticheta(p, QStringLiteral("CF"), { 60, 68 }, 24, 70);
        break;
    case FelIcon::hdd:
        corp(30, 16, 90, 104, 9);
        umple(p, rotunjit(38, 26, 44, 3, 1.5), alb(0.3));
        umple(p, oval(57.5, 90, 5, 5), stare);
        break;
    case FelIcon::hdd35: {
        corp(22, 10, 98, 110, 7);
        // Each 4-unit dot lies 6 units in from the two nearest edges; for example 98 - (88 + 4) =
        // 6.
        for (const QPointF s :
            { QPointF(28, 16), QPointF(88, 16), QPointF(28, 100), QPointF(88, 100) })
            umple(p, oval(s.x(), s.y(), 4, 4), alb(0.45));
        // The platter, inner ring, hub and hole all share the centre (60, 50); moving one means
        // moving the four together.
        const QPainterPath platan = oval(28, 18, 64, 64);
        umple(p, platan, alb(0.14));
        p.strokePath(platan, QPen(alb(0.55), 1));
        p.strokePath(oval(40, 30, 40, 40), QPen(alb(0.22), 0.8));
        umple(p, oval(53, 43, 14, 14), alb(0.7));
        umple(p, oval(57.5, 47.5, 5, 5), negru(0.5));
        QPainterPath brat;
        // The arm narrows from its pivot, centred on (82, 92), to the head near (70, 55). It
        // follows the platter so that the head lies on top of the disc, and the pivot comes last,
        // over the arm's wide end.
        brat.moveTo(78, 94);
        brat.lineTo(86, 90);
        brat.lineTo(72, 56);
        brat.lineTo(69, 57);
        brat.closeSubpath();
        umple(p, brat, alb(0.72));
        umple(p, rotunjit(67, 52, 7, 5, 1.2), alb(0.85));
        umple(p, oval(75, 85, 14, 14), alb(0.5));
        umple(p, rotunjit(34, 100, 34, 4, 1), alb(0.35));
        break;
    }
    case FelIcon::hdd25:
        corp(18, 32, 102, 88, 13);
        // Centred on 56 rather than the body's middle, 60, which leaves more room for the lamp at
        // the right.
        eticheta(p, QStringLiteral("HDD"), { 56, 60 }, 16, 50);
        umple(p, oval(88, 74, 5, 5), stare);
        umple(p, rotunjit(52, 85.5, 16, 2.5, 1.2), alb(0.45));
        break;
    case FelIcon::ssd:
        corp(20, 34, 100, 88, 10);
        eticheta(p, QStringLiteral("SSD"), { 56, 61 }, 16, 50);
        umple(p, oval(86, 74, 5, 5), stare);
        break;
    case FelIcon::ssdPortabil: {
        const QPainterPath c = corp(26, 38, 94, 84, 10);
        // The stripe is a plain rectangle, so without the clip its left corners would stick out of
        // the body's rounded ones. IntersectClip keeps a clip the painter already has, and restore
        // lifts this one before the lamp is drawn.
        p.save();
        p.setClipPath(c, Qt::IntersectClip);
        p.fillRect(QRectF(26, 38, 16, 46), alb(0.16));
        p.restore();
        p.fillRect(QRectF(41.5, 39, 1, 44), alb(0.35));
        umple(p, oval(82, 72, 5, 5), stare);
        break;
    }
    case FelIcon::nvme:
        // The points between x 64 and 61 cut a notch 4 units deep into the bottom edge.
        corpDin({ { 46, 12 }, { 74, 12 }, { 74, 108 }, { 64, 108 }, { 64, 104 }, { 61, 104 },
                    { 61, 108 }, { 46, 108 } },
            3);
        // The hole is painted over the board, not cut from its path; its centre (60, 14) lies just
        // below the top edge at 12.
        umple(p, oval(55, 9, 10, 10), negru(0.6));
        umple(p, rotunjit(50, 26, 20, 18, 2), alb(0.38));
        umple(p, rotunjit(50, 50, 20, 18, 2), alb(0.38));
        umple(p, rotunjit(50, 74, 20, 12, 2), alb(0.38));
        {
            // Contacts stay clear of the notch: the left group ends at 58.5 + 1.2 = 59.7, before
            // 61, and the right one starts at 65.5, after 64. Both arrays need as many entries as
            // the loop has turns.
            const double stanga[] = { 48.5, 51, 53.5, 56, 58.5 };
            const double dreapta[] = { 65.5, 67.1, 68.7, 70.3, 71.9 };
            for (int i = 0; i < 5; ++i) {
                p.fillRect(QRectF(stanga[i], 98, 1.2, 7), alb(0.6));
                p.fillRect(QRectF(dreapta[i], 98, 0.9, 7), alb(0.6));
            }
        }
        break;
    case FelIcon::nvmeRack:
        corp(14, 34, 106, 86, 11);
        umple(p, rotunjit(22, 46, 66, 22, 4), negru(0.45));
        for (double x : { 30, 46, 62 })
            umple(p, rotunjit(x, 51, 12, 12, 1.5), alb(0.38));
        p.fillRect(QRectF(79, 50, 6, 14), alb(0.55));
        eticheta(p, QStringLiteral("NVMe"), { 55, 78 }, 10, 40);
        umple(p, oval(94, 74, 5, 5), stare);
        break;
    case FelIcon::usb:
        corp(48, 12, 72, 36, 3, 0.8);
        umple(p, rotunjit(53.5, 19, 4.5, 4.5, 1), alb(0.55));
        umple(p, rotunjit(62, 19, 4.5, 4.5, 1), alb(0.55));
        corp(38, 36, 82, 108, 7);
        eticheta(p, QStringLiteral("USB"), { 60, 76 }, 15, 36);
        break;
    case FelIcon::das:
        corp(24, 16, 96, 104, 9);
        // Bays repeat every 19 units. The lamp's offset of 5 centres its 4 units in the 14-unit
        // height, and every bay shows the same stare.
        for (double y : { 25, 44, 63, 82 }) {
            umple(p, rotunjit(31, y, 58, 14, 3), alb(0.3));
            umple(p, oval(80, y + 5, 4, 4), stare);
        }
        break;
    case FelIcon::nas:
        corp(30, 16, 90, 104, 9);
        umple(p, rotunjit(38, 28, 44, 13, 3), alb(0.35));
        umple(p, rotunjit(38, 46, 44, 13, 3), alb(0.35));
        umple(p, oval(75, 90, 5, 5), stare);
        // These three lamps are fixed decoration; only the one at the right follows stare.
        for (double x : { 40, 47, 54 })
            umple(p, oval(x, 90, 4, 4), alb(0.6));
        break;
    case FelIcon::mac: {
        corp(20, 22, 100, 84, 6);
        const QPainterPath ecran = rotunjit(25, 27, 70, 52, 3);
        umple(p, ecran, negru(0.55));
        // The sheen fades from the lower left to nothing at the upper right. It is filled through
        // the screen's own path, so it keeps the rounded corners, and it must follow the dark fill
        // to be seen.
        QLinearGradient reflex = gradientLa(ecran.boundingRect(), -60);
        reflex.setColorAt(0, alb(0.1));
        reflex.setColorAt(1, alb(0));
        p.fillPath(ecran, reflex);
        umple(p, rotunjit(53, 27, 14, 3.2, 1.6), negru(0.85));
        corpDin(
            { { 11, 85.5 }, { 109, 85.5 }, { 109, 87 }, { 105, 89.5 }, { 15, 89.5 }, { 11, 87 } },
            1.5);
        umple(p, rotunjit(51, 85.5, 18, 1.4, 0.7), alb(0.3));
        break;
    }
    }
}
