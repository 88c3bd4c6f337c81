#pragma once

// Renders a view offscreen and reads pixels at design or ring positions.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

inline QImage randeaza(QWidget &w, const QColor &fundal = Qt::transparent)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(fundal);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// The pixel under the point at angle unghi (degrees, 0 right, 90 up) on a
// circle of radius r around the centre of the image.
inline QColor peCerc(const QImage &img, double unghi, double r)
{
    const double t = unghi * M_PI / 180.0;
    const double x = img.width() / 2.0 + r * std::cos(t);
    const double y = img.height() / 2.0 - r * std::sin(t);
    return img.pixelColor(int(std::floor(x)), int(std::floor(y)));
}

// How far green stands above the other two channels.
inline double verde(const QColor &c)
{
    return c.greenF() - std::max(c.redF(), c.blueF());
}

inline bool aproape(const QColor &a, const QColor &b, double tol = 0.04)
{
    return std::abs(a.redF() - b.redF()) <= tol && std::abs(a.greenF() - b.greenF()) <= tol
        && std::abs(a.blueF() - b.blueF()) <= tol && std::abs(a.alphaF() - b.alphaF()) <= tol;
}

// A colour composed over opaque black.
inline QColor peNegru(const QColor &c)
{
    const float a = c.alphaF();
    return QColor::fromRgbF(c.redF() * a, c.greenF() * a, c.blueF() * a, 1);
}

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <functional>

// Counts the paint events a shown view receives after an action, once the
// event loop has had time to deliver them.
class NumarPicturi : public QObject
{
public:
    explicit NumarPicturi(QWidget &w)
        : m_w(w)
    {
        w.resize(w.size().isEmpty() ? QSize(60, 60) : w.size());
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("window not exposed");
        w.installEventFilter(this);
    }

    int dupa(const std::function<void()> &actiune)
    {
        QTest::qWait(100);
        m_n = 0;
        actiune();
        QTest::qWait(60);
        return m_n;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == &m_w && e->type() == QEvent::Paint)
            ++m_n;
        return false;
    }

private:
    QWidget &m_w;
    int m_n = 0;
};
