// Draws the application icon: AppIcon.png (1024 px, beside the binary) and
// the hicolor sizes the desktop looks up by the icon name. Run by hand when
// the icon changes, and commit its output:
//   cmake --build build --target iconuri-dravona
//   QT_QPA_PLATFORM=offscreen build/bin/iconuri-dravona resources
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage icon()
{
    QImage img(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The tile, with the margin desktop icons keep around their shape.
    const QRectF tile(100, 100, 824, 824);
    QPainterPath forma;
    forma.addRoundedRect(tile, 184, 184);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, QColor(38, 38, 40));
    g.setColorAt(1, QColor(6, 6, 6));
    p.fillPath(forma, g);
    p.setPen(QPen(QColor(255, 255, 255, 28), 4));
    p.drawPath(forma);

    // The pill the program lives in, hanging from the tile's top edge.
    QPainterPath pastila;
    pastila.setFillRule(Qt::WindingFill);
    pastila.addRoundedRect(QRectF(362, 100, 300, 96), 48, 48);
    pastila.addRect(QRectF(362, 100, 300, 48));
    p.fillPath(pastila, Qt::black);

    // "dr" in the mark's orange.
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(470);
    f.setWeight(QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -18);
    p.setFont(f);
    p.setPen(QColor::fromRgbF(0.953f, 0.565f, 0.125f));
    const QString text = QStringLiteral("dr");
    const QFontMetricsF fm(f);
    const double w = fm.horizontalAdvance(text);
    const double baseline = 512 + fm.capHeight() / 2 + 40;
    p.drawText(QPointF(512 - w / 2, baseline), text);
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "folosire: %s DOSAR_RESURSE\n", argv[0]);
        return 2;
    }
    const QString dosar = QString::fromLocal8Bit(argv[1]);
    const QImage mare = icon();
    if (!mare.save(dosar + QStringLiteral("/AppIcon.png")))
        return 1;
    for (int n : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        const QString d = dosar + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(n);
        QDir().mkpath(d);
        const QImage mic = mare.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!mic.save(d + QStringLiteral("/ro.volantiro.dravona.png")))
            return 1;
    }
    return 0;
}
