#pragma once

#include <optional>

#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "controls/vedere.h"

// Window levels of the design, in the platform's numbers.
namespace Nivel {
constexpr int Normal = 0;
constexpr int Plutitor = 3;
constexpr int Status = 25;
}

// The borderless window of the panel and of each mirror pill. Frameless and
// out of the window manager's hands (override-redirect), so it keeps exactly
// the frame it is given, also above the screen's top edge, on every desktop.
// The manager then neither focuses nor stacks it, so the window does both
// itself: a press inside it takes the keyboard, and its level is kept by
// explicit restacking. Its shape is its input mask; without a compositor the
// transparent parts would be black, so it is also a 1-bit paint mask, while
// with one the window stays ARGB with smooth corners.
class Fereastra : public QWidget
{
    Q_OBJECT
public:
    // cadru in screen design coordinates (y up from the primary screen's bottom).
    explicit Fereastra(const QRectF &cadru = {}, QWidget *parinte = nullptr);
    ~Fereastra() override;

    void seteazaCadru(const QRectF &cadru);
    QRectF cadru() const;

    // The content view fills the window and resizes with it.
    QWidget *continut() const { return m_continut; }
    void seteazaContinut(QWidget *w);

    // Shape of the visible part, in window coordinates (Qt's, y down); an
    // empty path removes the mask. Ends a urmaresteForma.
    void seteazaForma(const QPainterPath &forma);
    QPainterPath forma() const { return m_forma; }
    // From now on the shape is capsula's frame with its corners (a Vedere's
    // aspect), after every change of either; nullptr stops following.
    void urmaresteForma(QWidget *capsula);
    // Whether the shape is drawn smooth by a compositor (else a 1-bit mask).
    bool formaNeteda() const { return m_neted; }

    // Above Nivel::Normal the window stays above the others, below it other
    // windows may cover it. Changed on the native window, so a shown window
    // is not hidden and shown again.
    int nivel() const { return m_nivel; }
    void seteazaNivel(int nivel);
    // Raises a shown window above the others again while its level is above
    // Nivel::Normal (windows raised since then would cover it); for a
    // periodic tick. Does nothing at Nivel::Normal.
    void ridica();

    // Shows it in front and gives it the keyboard.
    void faCheie();

Q_SIGNALS:
    // The window became key: it has the keyboard (X input focus).
    void aDevenitCheie();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void actualizeazaForma();
    void aplicaForma();

    QWidget *m_continut = nullptr;
    QPainterPath m_forma;
    QPointer<QWidget> m_capsula;
    // The capsule's frame and look the shape was made from.
    struct CheieForma
    {
        QRect r;
        double raza;
        unsigned colturi;
        bool intors;
        bool operator==(const CheieForma &) const = default;
    };
    std::optional<CheieForma> m_cheieForma;
    // What the window system was last given.
    QRegion m_regiuneAplicata;
    bool m_neted = false;
    bool m_aplicata = false;
    int m_nivel = Nivel::Normal;
};

// The floating window of the card gallery: borderless, yet it takes the
// keyboard so its text field and shortcuts work. It opens inside the panel,
// which is outside the window manager's stacking, so it is such a window too:
// kept above by the same explicit restacking, after the panel.
class PanouGalerie : public Fereastra
{
    Q_OBJECT
public:
    explicit PanouGalerie(const QRectF &cadru = {}, QWidget *parinte = nullptr);
};

// The panel window's root view: flipped, so the capsule is placed from the top.
class Radacina : public Vedere
{
    Q_OBJECT
public:
    explicit Radacina(const QRectF &cadru = {}, QWidget *parinte = nullptr);
};

// The drive list's document view: flipped, rows laid out from the top.
class DocLista : public Vedere
{
    Q_OBJECT
public:
    explicit DocLista(const QRectF &cadru = {}, QWidget *parinte = nullptr);
};

// Applies a level through the native window when there is one.
void seteazaNivelFereastra(QWidget *fereastra, bool deasupra);
