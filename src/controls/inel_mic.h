#pragma once

#include <QColor>
#include <QWidget>

// A thin static progress ring for very small places (the mirror pills).
class InelMic : public QWidget
{
    Q_OBJECT

public:
    explicit InelMic(QWidget *parent = nullptr);
    // Framed in the parent's design coordinates.
    explicit InelMic(const QRectF &cadru, QWidget *parent = nullptr);

    double fractie() const { return m_fractie; }
    QColor culoare() const { return m_culoare; }
    // Both redraw on every assignment; a fraction above 1 draws a full circle.
    void seteazaFractie(double fractie);
    void seteazaCuloare(const QColor &culoare);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void deseneaza(QPainter &p, const QSizeF &marime) const;

    double m_fractie = 0;
    QColor m_culoare;
};
