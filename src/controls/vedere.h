#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <optional>

// What a view's layer draws under its content: background, rounded corners
// (all or some), border, and whether it clips its children to that shape.
struct Aspect
{
    // Corners in the view's own design coordinates: "jos" is y = 0, the
    // bottom unless the view is flipped.
    enum Colt : unsigned {
        StangaJos = 1,
        DreaptaJos = 2,
        StangaSus = 4,
        DreaptaSus = 8,
        Toate = 15,
    };

    std::optional<QColor> fundal;
    double raza = 0;
    unsigned colturi = Toate;
    double grosimeBordura = 0;
    QColor culoareBordura = Qt::black;
    bool decupeaza = false;

    // The outline of a rect with these corners; intors says whether y = 0 is at the top.
    QPainterPath forma(const QRectF &r, bool intors) const;
    void deseneaza(QPainter &p, const QRectF &r, bool intors) const;
};

// The plain view of the design: a widget with the layer look, no content of
// its own, stacked and framed through Cadru.
class Vedere : public QWidget
{
    Q_OBJECT
public:
    explicit Vedere(QWidget *parinte = nullptr);
    // Framed in the parent's design coordinates.
    explicit Vedere(const QRectF &cadru, QWidget *parinte = nullptr);

    const Aspect &aspect() const { return m_aspect; }
    void seteazaAspect(const Aspect &a);
    void seteazaFundal(std::optional<QColor> c);
    void seteazaRaza(double r);
    void seteazaColturi(unsigned c);
    void seteazaBordura(double grosime, const QColor &culoare);
    void seteazaDecupeaza(bool d);

    // The view's alpha, kept in its layer.
    double alpha() const;
    void seteazaAlpha(double a);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void actualizeazaDecupare();
    Aspect m_aspect;
};

// Clips w and its children to forma (w's own coordinates) by painting, with a
// smooth edge and no offscreen pass: before w paints, what lies behind its
// edge is kept; after its children, the edge pixels are blended back by the
// shape's coverage. Only the edge repaints it, so a child's update elsewhere
// costs nothing more. An empty path removes the clip.
void seteazaDecupareDe(QWidget *w, const QPainterPath &forma);
bool areDecupare(const QWidget *w);

// A shared rule for every drawn control: alpha lives in the layer.
double alphaDe(const QWidget *w);
void seteazaAlphaDe(QWidget *w, double a);
