#pragma once

#include <QGraphicsEffect>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <optional>

#include "controls/animatie.h"

// The layer of a view: opacity, scale about the centre, translation, an
// optional rounded clip, and keyed animations of them. A widget takes one
// graphics effect, so hover scale, fades and slides all meet here. The effect
// is switched off while it would change nothing.
class Strat : public QGraphicsEffect
{
    Q_OBJECT
public:
    // Translation is in the parent's design coordinates: a positive
    // TranslatieY moves the view up, or down when the parent is flipped.
    enum Proprietate { Opacitate, Scara, TranslatieX, TranslatieY };
    // How a keyed animation shows outside its active time.
    enum Umplere { Niciuna, Inainte = 1, Dupa = 2, Ambele = 3 };

    struct Pas
    {
        Proprietate proprietate;
        double de;
        double la;
    };

    struct Descriere
    {
        QList<Pas> pasi;
        double durata = 0.25;
        Curba curba = easeInOut();
        // Clock time (Ceas) of the start; none means now. A start in the
        // past begins part of the way through.
        std::optional<double> inceput;
        Umplere umplere = Niciuna;
        bool eliminaLaFinal = true;
        std::function<void(bool complet)> gata;
    };

    // The view's layer, made on first use.
    static Strat *din(QWidget *w);
    // Nullptr when the view has none yet.
    static Strat *existent(const QWidget *w);

    // The model value. Setting it directly ends running animations of it.
    double valoare(Proprietate p) const { return m_model[p]; }
    void seteaza(Proprietate p, double v);
    // What is on screen now.
    double prezentare(Proprietate p) const;

    // Adds an animation under cheie, replacing one of the same key.
    void adauga(const QString &cheie, Descriere d);
    // From what is on screen to v, then v stays as the model value.
    void animeazaSpre(
        const QString &cheie, Proprietate p, double v, double durata, Curba curba = easeInOut());
    // A fade transition: what the view shows now crossfades into whatever it
    // shows over the next durata seconds (the view may change meanwhile).
    void adaugaTranzitie(const QString &cheie, double durata, Curba curba = liniar());
    // A fade transition from a picture taken earlier (poza), e.g. before a
    // layout pass changed the view; the plain form uses the key "transition".
    void adaugaTranzitie(
        const QString &cheie, double durata, const QPixmap &dinainte, Curba curba = liniar());
    void adaugaTranzitie(double durata, const QPixmap &dinainte);
    // What w shows now, without its own layer's changes (which apply to the
    // old and the new picture alike): the picture a fade starts from.
    static QPixmap poza(QWidget *w);
    void elimina(const QString &cheie);
    bool are(const QString &cheie) const;
    QStringList chei() const;

    // Rounded clip of the view and its children: nothing draws outside the
    // shape. Painted (seteazaDecupareDe), so it never switches the effect on.
    void seteazaDecupare(const QPainterPath &forma);
    void stergeDecupare();

    bool identitate() const;

    // Rendering without the effect switched on, for probes.
    QTransform transformare(const QRectF &limite) const;

protected:
    QRectF boundingRectFor(const QRectF &sursa) const override;
    void draw(QPainter *painter) override;

private:
    explicit Strat(QWidget *w);
    struct Activa
    {
        QString cheie;
        Descriere d;
        QPointer<Animatie> ceas;
        bool terminata = false;
        // The picture a fade transition starts from.
        QPixmap instantaneu;
    };
    void reevalueaza();
    void termina(const QString &cheie, Animatie *ceas, bool complet);

    QWidget *m_vedere;
    double m_model[4] = { 1, 1, 0, 0 };
    QList<Activa> m_active;
    // The view drawn without this layer, redrawn only where a pass repaints.
    QImage m_tampon;
    // While poza() takes its picture: the view as drawn, without this layer.
    bool m_faraStrat = false;
};
