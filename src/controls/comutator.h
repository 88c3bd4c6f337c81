#pragma once

#include <QPointer>
#include <QWidget>

class Animatie;

// The orange on/off switch, 58 x 32: a rounded track (orange on, faint white
// off) and a white knob with a soft shadow. A press anywhere flips it at once
// and sends actiune(); there is no drag and nothing happens on release.
class ComutatorPortocaliu : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kLatime = 58;
    static constexpr double kInaltime = 32;

    // Only the frame's origin counts: the size is always 58 x 32.
    explicit ComutatorPortocaliu(const QRectF &cadru = {}, QWidget *parinte = nullptr);

    bool pornit() const { return m_pornit; }
    // Animated only when the value changes and the switch is in a shown
    // window; the same value again leaves a slide already heading there alone.
    void seteazaPornit(bool p);

    // An inactive switch swallows presses and shows the ordinary cursor.
    bool activ() const { return m_activ; }
    void seteazaActiv(bool a);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // What is drawn now: 0 off, 1 on, between while sliding.
    double pozitie() const { return m_pozitie; }
    // The knob's frame in the switch's design coordinates.
    QRectF cadruBila() const;
    QColor culoareSina() const;

Q_SIGNALS:
    void actiune();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void aseaza(bool animat);
    bool inFereastra() const;

    bool m_pornit = false;
    bool m_activ = true;
    double m_pozitie = 0;
    QPointer<Animatie> m_anim;
    double m_tintaAnim = -1;
};
