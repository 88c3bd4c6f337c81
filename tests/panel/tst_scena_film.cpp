// Reads the frames of an opening from the pill written by the scene tool
// (--film 0.05 on a 1280 x 800 screen) and checks that they follow the
// timeline: the pill until the drop at 0.2 s, the narrow capsule growing
// until the widen at 0.505 s, then the open panel, 600 wide and already as
// tall as the layout leaves it once everything settled (PREFIX.png, the
// scene's last capture).
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

bool negru(const QImage &img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

// Black rows down a column beside the centred logo, and black columns
// along a row near the top.
int inaltime(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += negru(img, 730, y);
    return n;
}

int latime(const QImage &img)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += negru(img, x, 10);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "folosire: tst_scena_film PREFIX (PREFIX-0001.png ...)\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    auto cadru = [&](int i) {
        return QImage(QStringLiteral("%1-%2.png").arg(prefix).arg(i, 4, 10, QLatin1Char('0')));
    };
    int esecuri = 0;
    auto verifica = [&](int i, bool ok, const char *ce) {
        const QImage img = cadru(i);
        if (img.isNull()) {
            std::fprintf(stderr, "cadrul %d lipseste\n", i);
            ++esecuri;
            return;
        }
        if (!ok) {
            std::fprintf(stderr, "cadrul %d (%.2f s): %s; latime %d, inaltime %d\n", i, i * 0.05,
                ce, latime(img), inaltime(img));
            ++esecuri;
        }
    };
    // 0.05 s and 0.15 s: the pill grows to its band, 220 wide, at most 78 below the edge.
    for (int i : { 1, 3 }) {
        const QImage img = cadru(i);
        verifica(i, latime(img) <= 222 && inaltime(img) <= 80, "inca pastila");
    }
    // 0.3 s: dropping, still narrow.
    {
        const QImage img = cadru(6);
        verifica(6, latime(img) <= 222 && inaltime(img) > 120, "cade, ingusta");
    }
    // 0.5 s: not yet wider.
    verifica(10, latime(cadru(10)) <= 222, "ingusta inainte de 0.505 s");
    // 0.6 s: widening.
    verifica(12, latime(cadru(12)) > 260, "se lateste dupa 0.505 s");
    // 1.3 s: open, at its settled height.
    {
        const QImage gata(prefix + QStringLiteral(".png"));
        if (gata.isNull() || inaltime(gata) <= 200) {
            std::fprintf(stderr, "cadrul final lipseste sau nu e deschis\n");
            ++esecuri;
        }
        const QImage img = cadru(26);
        verifica(26,
            std::abs(latime(img) - 600) <= 2 && std::abs(inaltime(img) - inaltime(gata)) <= 2,
            "deschis");
    }
    return esecuri == 0 ? 0 : 1;
}
