#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

#include "controls/vedere.h"

// A view painting a linear gradient over its layer look, inside its rounded
// shape. Points are in unit coordinates of the view (0..1, y down); by
// default the gradient runs from the top edge to the bottom edge. Without
// locations the colours are spread evenly.
class Gradient : public Vedere
{
    Q_OBJECT
public:
    explicit Gradient(QWidget *parinte = nullptr);
    explicit Gradient(const QRectF &cadru, QWidget *parinte = nullptr);

    const QList<QColor> &culori() const { return m_culori; }
    void seteazaCulori(const QList<QColor> &c);
    // One per colour, 0..1; a list of another length is ignored.
    const QList<double> &locatii() const { return m_locatii; }
    void seteazaLocatii(const QList<double> &l);
    QPointF start() const { return m_start; }
    QPointF sfarsit() const { return m_sfarsit; }
    void seteazaPuncte(QPointF start, QPointF sfarsit);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QList<QColor> m_culori;
    QList<double> m_locatii;
    QPointF m_start = QPointF(0.5, 0);
    QPointF m_sfarsit = QPointF(0.5, 1);
};
