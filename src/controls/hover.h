#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/vedere.h"

// Grows slightly about its centre while the pointer is over it.
class Hover : public Vedere
{
    Q_OBJECT
public:
    explicit Hover(const QRectF &cadru, QWidget *parinte = nullptr);

    double factor = 1.03;

    // From the scale on screen to s, so a quick in-and-out reverses smoothly.
    void scaleaza(double s);

    static constexpr double kDurata = 0.22;
    static Curba curba(); // (0.2, 0.9), (0.3, 1.0)
};

class Creion;

// An invisible overlay on a list row that fades the row's pencil in while
// the pointer is over the row. Clicks pass through it.
class HoverRand : public Vedere
{
    Q_OBJECT
public:
    explicit HoverRand(const QRectF &cadru, QWidget *parinte = nullptr);
    QPointer<Creion> creion;
};

// The round pencil button of a row: invisible until its row overlay reveals
// it, it grows by 4 on every side while pointed at.
class Creion : public Buton
{
    Q_OBJECT
public:
    explicit Creion(const QRectF &cadru, QWidget *parinte = nullptr);

    std::optional<QRectF> cadruBaza() const { return m_cadruBaza; }

private:
    void creste();
    void scade();
    std::optional<QRectF> m_cadruBaza;
};

// The panel's capsule: reports the pointer entering and leaving, nothing else.
class Capsula : public Vedere
{
    Q_OBJECT
public:
    explicit Capsula(const QRectF &cadru, QWidget *parinte = nullptr);
    std::function<void()> laIntrare;
    std::function<void()> laIesire;
};
