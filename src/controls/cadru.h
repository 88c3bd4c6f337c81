#pragma once

#include <QRect>
#include <QRectF>
#include <QSizeF>

class QObject;
class QWidget;

// Frames as the design gives them. In a parent that is not flipped y counts
// up from the parent's bottom edge; in a flipped parent from its top. Every
// frame change goes through here so that the design's numbers stay in the
// code and the autoresizing masks are applied at once, also while the window
// is hidden (Qt delays resize events of hidden widgets).
namespace Cadru {

// Autoresizing mask bits.
enum Masca : unsigned {
    Fix = 0,
    MargineStanga = 1, // flexible left margin
    Latime = 2,
    MargineDreapta = 4,
    MargineJos = 8, // flexible margin towards y = 0 (the bottom unless flipped)
    Inaltime = 16,
    MargineSus = 32,
    LatimeSiInaltime = Latime | Inaltime, // 18
};

// Places w at the frame in its parent's coordinates. Without a parent the
// frame is kept and applied when w is added (adauga); a top-level window
// (seteazaFereastra) takes it in screen coordinates, y up from the primary
// screen's bottom edge. A direct set stops a running frame animation of w
// (Grup::cadru), except a set to that animation's own target, which changes
// nothing.
void seteaza(QWidget *w, const QRectF &cadru);
QRectF cadru(const QWidget *w);
// (0, 0, width, height).
QRectF limite(const QWidget *w);
inline void seteazaMarime(QWidget *w, const QSizeF &m)
{
    QRectF c = cadru(w);
    c.setSize(m);
    seteaza(w, c);
}
inline void seteazaOrigine(QWidget *w, const QPointF &o)
{
    QRectF c = cadru(w);
    c.moveTopLeft(o);
    seteaza(w, c);
}

void seteazaIntors(QWidget *w, bool intors);
bool intors(const QWidget *w);
void seteazaMasca(QWidget *w, unsigned masca);
unsigned masca(const QWidget *w);
void seteazaFereastra(QWidget *w);
// A top-level window of ours (not merely a view without a parent yet).
bool esteFereastra(const QWidget *w);

// Makes copil a child of parinte, placed at its frame and shown unless it was
// hidden explicitly; in front of the other children, or just behind sub.
void adauga(QWidget *parinte, QWidget *copil, QWidget *sub = nullptr);
// Puts the children in their places after w was resized by Qt; for a resize
// event's handler, with the event's old size (invalid for a hidden view's).
void dupaRedimensionare(QWidget *w, const QSize &vechiQt = QSize());

// The pure rules, for callers and tests.
QRect geometrieQt(const QRectF &cadru, const QSizeF &parinte, bool parinteIntors);
QRectF redimensioneaza(const QRectF &cadru, unsigned masca, const QSizeF &vechi, const QSizeF &nou);
QRect ecranQt(const QRectF &cadruEcran);
QRectF ecranDin(const QRect &geometrie);

// The model frame: the target of a running Grup::cadru on w, else its frame.
// Layout reads this while the drawing is still on its way.
QRectF model(const QWidget *w);
// Places w without stopping its frame animation: for the animation's own
// steps and for autoresizing.
void seteazaPas(QWidget *w, const QRectF &cadru);
// Records tinta as the target of the frame animation a (Grup::cadru).
void seteazaTinta(QWidget *w, const QRectF &tinta, const QObject *a);

} // namespace Cadru
