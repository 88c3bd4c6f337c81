#pragma once

#include <QPainterPath>
#include <QWidget>

#include "controls/vedere.h"

// Window levels of the design, in the platform's numbers.
namespace Nivel {
constexpr int Normal = 0;
constexpr int Plutitor = 3;
constexpr int Status = 25;
}

// The borderless window of the panel and of each mirror pill. Frameless,
// above the other windows and out of the window manager's hands
// (override-redirect), so it keeps exactly the frame it is given, also above
// the screen's top edge, on every desktop. It still takes the keyboard when
// made key. Without a compositor the transparent parts would be black and
// would catch clicks, so its shape is also its input and paint mask.
class Fereastra : public QWidget
{
    Q_OBJECT
public:
    // cadru in screen design coordinates (y up from the primary screen's bottom).
    explicit Fereastra(const QRectF &cadru = {}, QWidget *parinte = nullptr);

    void seteazaCadru(const QRectF &cadru);
    QRectF cadru() const;

    // The content view fills the window and resizes with it.
    QWidget *continut() const { return m_continut; }
    void seteazaContinut(QWidget *w);

    // Shape of the visible part, in window coordinates (Qt's, y down); an
    // empty path removes the mask.
    void seteazaForma(const QPainterPath &forma);
    QPainterPath forma() const { return m_forma; }

    // Above Nivel::Normal the window stays on top. Changed on the native
    // window, so a shown window is not hidden and shown again.
    int nivel() const { return m_nivel; }
    void seteazaNivel(int nivel);

    // Shows it in front and gives it the keyboard.
    void faCheie();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_continut = nullptr;
    QPainterPath m_forma;
    int m_nivel = Nivel::Normal;
};

// The floating window of the card gallery: borderless, yet it takes the
// keyboard so its text field and shortcuts work.
class PanouGalerie : public QWidget
{
    Q_OBJECT
public:
    explicit PanouGalerie(const QRectF &cadru = {}, QWidget *parinte = nullptr);
    void seteazaCadru(const QRectF &cadru);
    QWidget *continut() const { return m_continut; }
    void seteazaContinut(QWidget *w);
    void faCheie();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_continut = nullptr;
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
