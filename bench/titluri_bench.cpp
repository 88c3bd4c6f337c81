// One frame of eight glass-button titles (13 pt semibold, black shadow at
// 0.6, blur 2), painted as a panel repaint does: with the shadows reused, and
// with the shadow blurred again at every paint (the drawing before the cache),
// side by side in one run, repeated to take medians.
#include "controls/buton.h"
#include "controls/sticla.h"
#include "controls/text_atribuit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QStringList kTitluri
    = { "START", "PAUZĂ", "STOP", "Alege", "Montează", "Scoate", "Deschide", "Renunță" };

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The drawing without reuse: the shadow's lines drawn, blurred, then the text.
void faraCache(QPainter &p, const TextAtribuit &t, const QRectF &r)
{
    TextAtribuit fara = t;
    fara.umbra.reset();
    const int marg = int(std::ceil(t.umbra->raza * 2)) + 2;
    QImage img(r.size().toSize() + QSize(2 * marg, 2 * marg), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        TextAtribuit umbra = fara;
        umbra.culoare = t.umbra->culoare;
        umbra.deseneaza(q, QRectF(QPointF(marg, marg), r.size()));
    }
    img = estompeaza(img, t.umbra->raza);
    p.drawImage(QPointF(r.left() - marg, r.top() - marg + 1), img);
    fara.deseneaza(p, r);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QImage cadru(600, 400, QImage::Format_ARGB32_Premultiplied);
    std::vector<TextAtribuit> titluri;
    for (const QString &s : kTitluri)
        titluri.push_back(textButon(s, 13, Qt::white));
    auto frame = [&](bool cuCache) {
        cadru.fill(Qt::black);
        QPainter p(&cadru);
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < titluri.size(); ++i) {
            const QRectF r(20 + (i % 4) * 140, 40 + (i / 4) * 60, 120, 18);
            if (cuCache)
                titluri[i].deseneaza(p, r);
            else
                faraCache(p, titluri[i], r);
        }
        return t.nsecsElapsed() / 1e6;
    };
    frame(true); // warms the shadows and the glyph caches
    std::vector<double> cu, fara;
    for (int n = 0; n < 200; ++n) {
        cu.push_back(frame(true));
        fara.push_back(frame(false));
    }
    const double mc = median(cu), mf = median(fara);
    std::printf("8 titluri cu umbra, un cadru (mediana din 200):\n");
    std::printf("  umbre refolosite     %.3f ms\n", mc);
    std::printf("  umbra estompata iar  %.3f ms\n", mf);
    std::printf("  raport               %.1fx\n", mf / mc);
    std::printf("  estompari facute     %llu\n", static_cast<unsigned long long>(umbreEstompate()));
    return 0;
}
