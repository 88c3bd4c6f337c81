#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <optional>

class QWidget;

// A timing curve: maps linear progress 0..1 to eased progress.
using Curba = std::function<double(double)>;

Curba liniar();
// Cubic Bezier through (0,0), (x1,y1), (x2,y2), (1,1).
Curba bezier(double x1, double y1, double x2, double y2);
Curba easeInOut(); // 0.42, 0, 0.58, 1
Curba inOutCubic();
// Damped spring of mass 1 released from 0 towards 1; durata is its settling
// time in seconds, so the curve is evaluated at t = progress * durata.
Curba arc(double rigiditate, double amortizare, double vitezaInitiala, double durata);

// One timed run on the injected clock. Every running animation is stepped by
// the shared ticker; tests step it by hand after moving a CeasManual.
class Animatie : public QObject
{
    Q_OBJECT
public:
    // Starts on porneste(); begins intarziere seconds later (a negative delay
    // starts it part of the way through).
    explicit Animatie(double durata, Curba curba = easeInOut(), double intarziere = 0,
        QObject *parinte = nullptr);
    ~Animatie() override;

    void laPas(std::function<void(double)> f) { m_pas = std::move(f); }
    // complet is false when stopped before its end.
    void laSfarsit(std::function<void(bool complet)> f) { m_sfarsit = std::move(f); }
    // The animation deletes itself when it ends or is stopped.
    void porneste();
    void opreste();

    bool ruleaza() const { return m_ruleaza; }
    // Clock time of the first frame.
    double inceput() const { return m_inceput; }
    double durata() const { return m_durata; }
    bool aInceput() const;
    // Eased progress at the clock's current time, 0 before the start, 1 after the end.
    double progres() const;
    double progresLiniar() const;

    // Steps every running animation to the clock's current time.
    static void pas();
    static int active();

private:
    void avanseaza();
    // Runs the completion, then deletes this unless the completion did.
    void termina(bool complet);

    double m_durata;
    Curba m_curba;
    double m_intarziere;
    double m_inceput = 0;
    bool m_ruleaza = false;
    std::function<void(double)> m_pas;
    std::function<void(bool)> m_sfarsit;
};

// The running animation of one property of one object: a new one under the
// same key stops the old, as a view animator does.
void inlocuiesteAnimatia(QObject *tinta, const QString &cheie, Animatie *noua);
Animatie *animatiaDe(QObject *tinta, const QString &cheie);

// Several property changes sharing one start, duration and curve, and one
// completion that runs when the duration is over (also when a change was
// replaced by a later one meanwhile).
class Grup
{
public:
    explicit Grup(double durata, Curba curba = easeInOut());

    // Frame in design coordinates (see Cadru), stepped from the current frame.
    Grup &cadru(QWidget *w, const QRectF &tinta);
    // The view's alpha: the model value changes at once, the drawing follows.
    // A window's opacity is stepped instead.
    Grup &alpha(QWidget *w, double tinta);
    // Any value: f receives the eased progress.
    Grup &valoare(QObject *tinta, const QString &cheie, std::function<void(double)> f);

    void porneste(std::function<void()> gata = {});

private:
    struct Schimbare
    {
        QPointer<QObject> tinta;
        QString cheie;
        std::function<void(double)> pas;
        std::function<void()> laStart;
        // A frame change records its target, read back by Cadru::model.
        std::optional<QRectF> cadruTinta;
    };
    double m_durata;
    Curba m_curba;
    QList<Schimbare> m_schimbari;
};

// Ease-out cubic: 1 - (1 - t)^3.
Curba outCubic();
// The platform's ease-out: bezier(0, 0, 0.58, 1).
Curba easeOut();

// The settling time of a damped spring of mass 1, for arc(k, c, v0, durataArc(k, c, v0)):
// the time after which the envelope of its motion stays below 0.001 of the
// distance. While it oscillates (damping below 2 * sqrt(stiffness)) that is
// e^(-c t / 2) < 0.001, whatever the initial velocity; without oscillation the
// motion is its own envelope. A spring with no stiffness or damping never
// settles: 0.
double durataArc(double rigiditate, double amortizare, double vitezaInitiala);

// A step delayed on the injected clock: fn runs at the first frame past
// secunde from now, unless context was destroyed meanwhile (context may be
// null: then it always runs). Steps due in the same frame run in the order
// they were made. The returned animation belongs to context and deletes
// itself once the step ran: keep it in a QPointer to opreste() (cancel) it.
Animatie *amana(double secunde, QObject *context, std::function<void()> fn);
