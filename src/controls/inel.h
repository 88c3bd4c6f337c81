#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "controls/text_atribuit.h"

// The large progress ring: a black disc, a faint track, an arc and a short
// centre text. Determinate mode grows a solid arc clockwise from an anchor;
// indeterminate mode spins a 70-degree comet. Length, position, solidity and
// colour ease toward their targets on the frame beat (Tact) and the monotonic
// clock (Ceas); a new centre text cross-fades over the old one. The ring steps
// only while it is shown and something still moves; shown again after moving
// while hidden, it catches up on the time it missed.
class Inel : public QWidget
{
    Q_OBJECT

public:
    explicit Inel(QWidget *parent = nullptr);
    // Framed in the parent's design coordinates.
    explicit Inel(const QRectF &cadru, QWidget *parent = nullptr);

    bool puncte() const { return m_puncte; }
    double fractie() const { return m_fractie; }
    QColor culoare() const { return m_culoare; }
    QColor culoareText() const { return m_culoareText; }
    QString text() const { return m_text; }

    // Each of these starts the animation, also when the value is the same.
    void seteazaPuncte(bool puncte);
    void seteazaFractie(double fractie);
    void seteazaCuloare(const QColor &culoare);
    // Redraws only.
    void seteazaCuloareText(const QColor &culoare);
    // From one percentage to another the digits are replaced in place; any
    // other change fades the old text out in the text colour current now.
    void seteazaText(const QString &text);

    // One animation step at the clock's present time; the frame beat calls it.
    void pas();

    // What is drawn now, for callers that need to follow the arc.
    double cap() const { return m_cap; }
    double lung() const { return m_lung; }
    double plin() const { return m_plin; }
    double ancora() const { return m_ancora; }
    double progresAfisat() const { return m_progresAfisat; }
    double amestec() const { return m_amestec; }
    QColor culoareAfisata() const;
    // Whether the ring is on the frame beat now.
    bool areCron() const;
    // Nothing left to ease: a determinate arc at its target, colour and text settled.
    bool asezat() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    // zona: the pixels this pass repaints; what lies wholly outside is skipped.
    void deseneaza(QPainter &p, const QSizeF &marime, const QRegion *zona = nullptr) const;
    // The pixels the arc covers as it stands now.
    QRegion zonaArc() const;
    void porneste();
    void avanseaza(double dt);
    bool cadru();
    void deseneazaText(QPainter &p, const QPointF &centru, const QString &text,
        const QColor &culoare, double factor, const QRegion *zona) const;

    bool m_puncte = false;
    double m_fractie = 0;
    QColor m_culoare;
    QColor m_culoareText = Qt::white;
    QString m_text;
    QString m_textVechi;
    QColor m_culoareTextVeche = Qt::white;
    double m_amestec = 1;
    double m_cap = 90;
    double m_lung = 70;
    double m_plin = 0;
    double m_ancora = 90;
    double m_progresAfisat = 0;
    double m_cR = 0.6;
    double m_cG = 0.6;
    double m_cB = 0.6;
    double m_cA = 0.42;
    bool m_umpleaInainte = false;
    double m_ultim;
    mutable QImage m_fundal;
    // The last text measured and its size.
    mutable TextAtribuit m_masurat;
    mutable QSizeF m_marimeText;
    // Left the beat while hidden with something still moving.
    bool m_dinAscuns = false;
};
