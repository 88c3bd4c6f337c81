#pragma once

#include "services/volume/suport.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <vector>

// One kind of medium drawn as a small vector picture in a 120 x 120 design
// square (origin top-left, y down), centred and scaled to the shorter side.
// Active pictures show their status details in the accent colour, inactive
// ones in grey; a fill level raises a green liquid in the main body.
class IconMat : public QWidget
{
    Q_OBJECT

public:
    explicit IconMat(QWidget *parent = nullptr);
    // Framed in the parent's design coordinates.
    explicit IconMat(const QRectF &cadru, QWidget *parent = nullptr);

    FelIcon fel() const { return m_fel; }
    bool activ() const { return m_activ; }
    QColor accent() const { return m_accent; }
    double umplere() const { return m_umplere; }

    // Every assignment redraws, also when the value is the same.
    void seteazaFel(FelIcon fel);
    void seteazaActiv(bool activ);
    void seteazaUmplere(double umplere);
    // Stored only: nothing assigns it, and it takes effect at the next redraw.
    void seteazaAccent(const QColor &accent);
    // Shortcut for seteazaFel(felDin(suport)).
    void seteazaTip(Suport suport);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void deseneaza(QPainter &p, const QSizeF &marime);

    static QPainterPath poligon(const std::vector<QPointF> &puncte, double raza);
    void sticla(QPainter &p, const QPainterPath &corp, const QRectF &cutie, double f = 1.0);
    static void eticheta(
        QPainter &p, const QString &text, QPointF centru, double marime, double latime);
    void deseneazaFel(QPainter &p, const QColor &stare);
    void deseneazaUmplere(QPainter &p);

    FelIcon m_fel = FelIcon::sd;
    bool m_activ = true;
    QColor m_accent = QColor::fromRgbF(0.953f, 0.565f, 0.125f, 1.0f);
    double m_umplere = -1;
    // The largest glass body of the current draw and its box: where the
    // liquid goes. Meaningful only during a draw.
    QPainterPath m_corpMare;
    QRectF m_cutieMare;
};
