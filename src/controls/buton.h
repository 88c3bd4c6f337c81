#pragma once

#include <QAbstractButton>
#include <optional>

#include "controls/text_atribuit.h"
#include "controls/vedere.h"

// A borderless button with an attributed title or a symbol, the layer look
// of Vedere, and a logical "active" flag: an inactive button swallows the
// click (a disabled Qt widget would pass it to its parent) and keeps the
// cursor its policy asks for. The click arrives as clicked().
class Buton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Mana { Niciodata, CandActiv, Mereu };

    explicit Buton(QWidget *parinte = nullptr);
    explicit Buton(const QRectF &cadru, QWidget *parinte = nullptr);

    const TextAtribuit &titlu() const { return m_titlu; }
    void seteazaTitlu(const TextAtribuit &t);
    void seteazaTitlu(const QString &t);

    QString simbol() const { return m_simbol; }
    void seteazaSimbol(
        const QString &nume, double puncte, Greutate g, const QString &descriere = {});
    QColor culoareSimbol() const { return m_culoareSimbol; }
    void seteazaCuloareSimbol(const QColor &c);

    bool activ() const { return m_activ; }
    void seteazaActiv(bool a);
    Mana mana() const { return m_mana; }
    void seteazaMana(Mana m);

    const Aspect &aspect() const { return m_aspect; }
    void seteazaAspect(const Aspect &a);
    void seteazaRaza(double r);
    void seteazaFundal(std::optional<QColor> c);

    QSize sizeHint() const override;

    // Key equivalent (Qt::Key_Return, Qt::Key_Escape; 0 for none). The button
    // installs no shortcut: the window's key handling asks potriveste() and
    // clicks the button itself.
    int tasta() const { return m_tasta; }
    void seteazaTasta(int qtKey) { m_tasta = qtKey; }
    // Whether e is this button's key equivalent, pressed without modifiers
    // (keypad Enter counts as Return), while the button is shown and active.
    bool potriveste(const QKeyEvent *e) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void actualizeazaCursor();

    TextAtribuit m_titlu;
    QString m_simbol;
    double m_puncteSimbol = 13;
    Greutate m_greutateSimbol = Greutate::Regular;
    QColor m_culoareSimbol = Qt::white;
    bool m_activ = true;
    Mana m_mana = Mana::Niciodata;
    Aspect m_aspect;
    int m_tasta = 0;
};

// A button with the pointing hand over all of it, in every state.
class ButonMana : public Buton
{
    Q_OBJECT
public:
    explicit ButonMana(QWidget *parinte = nullptr);
    explicit ButonMana(const QRectF &cadru, QWidget *parinte = nullptr);
};
