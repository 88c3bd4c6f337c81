#pragma once

#include <QColor>
#include <QPointer>
#include <optional>

#include "controls/text_atribuit.h"
#include "controls/vedere.h"

// Marks the view that carries a glass card's tint, so nuantaDin finds it.
class Nuanta : public Vedere
{
    Q_OBJECT
public:
    explicit Nuanta(const QRectF &cadru, QWidget *parinte = nullptr);
};

// The drawn sheen of a glass card: a faint body gradient, a brighter top, a
// dark bottom shade, an outer edge and an inner highlight along the top.
// Clicks pass through it.
class Luciu : public Vedere
{
    Q_OBJECT
public:
    explicit Luciu(const QRectF &cadru, QWidget *parinte = nullptr);
    double raza() const { return m_raza; }
    void seteazaRaza(double r);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    double m_raza = 10;
};

// Stands in for the system's own glass view where a system offers one; it
// holds a content view that fills it.
class SticlaSistem : public Vedere
{
    Q_OBJECT
public:
    explicit SticlaSistem(const QRectF &cadru, QWidget *parinte = nullptr);
    void seteazaRazaSticla(double r);
    double razaSticla() const { return aspect().raza; }
    QWidget *continut() const { return m_continut; }
    void seteazaContinut(QWidget *w);

private:
    QPointer<QWidget> m_continut;
};

// Whether the system glass is used. This system has none, so it is never
// chosen unless a test switches it on (std::nullopt restores the system's answer).
bool sticlaNoua();
void folosesteSticlaNoua(std::optional<bool> da);

// A glass card of that frame in its future parent's coordinates: tint, sheen
// and content (continut, or a new empty view) inside, all resizing with it.
// Interactive cards come wrapped in a Hover. The caller adds the returned view
// (Cadru::adauga).
QWidget *sticla(const QRectF &cadru, double raza, std::optional<QColor> tint = std::nullopt,
    QWidget *continut = nullptr, bool interactiv = false);

// The first Nuanta in v's subtree, v included, depth first in child order.
Nuanta *nuantaDin(QWidget *v);

// The orange pill that marks the selected drive or card, left edge x,
// centred vertically on mijloc.
Vedere *pastilaAles(const QString &text, double x, double mijloc);

// The title of a glass button: the system font, a soft black shadow, centred
// unless centrat is false.
TextAtribuit textButon(const QString &text, double marime, Greutate greutate, const QColor &culoare,
    double kern = 0.3, bool centrat = true);
TextAtribuit textButon(const QString &text, double marime, const QColor &culoare, double kern = 0.3,
    bool centrat = true);
