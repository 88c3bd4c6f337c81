#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "controls/animatie.h"
#include "controls/text_atribuit.h"
#include "controls/vedere.h"

class EtichetaCompusa;
class EtichetaSpatiata;
class Fereastra;
class InelMic;
class QMouseEvent;
struct VarstaStare;

// The content view of a pill's window: every click inside it lands here,
// never on a view inside (they are transparent for the mouse), so a click on
// a label counts like one anywhere else.
class ClicView : public Vedere
{
    Q_OBJECT
public:
    explicit ClicView(QWidget *parinte = nullptr);
    std::function<void()> laClic;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    // A press came since the last release.
    bool m_apasat = false;
};

// A spring for the closing animation: its curve and the duration it settles in.
struct Resort
{
    double durata = 0.5;
    Curba curba = liniar();
};

// A mirror pill: a small black capsule hanging from the top edge of a display
// that does not carry the panel. It repeats the import's state (progress,
// result, or the word mark at rest) and opens the panel there when clicked.
// One window per pill, above other windows, never activating the program.
class Oglinda
{
public:
    struct Progres
    {
        int procent = 0;
        int facute = 0;
        int total = 0;
        bool operator==(const Progres &) const = default;
    };
    struct Gata
    {
        bool ok = true;
        bool operator==(const Gata &) const = default;
    };
    struct Repaus
    {
        bool operator==(const Repaus &) const = default;
    };
    // Equal when the case and its values are equal.
    using Mod = std::variant<Progres, Gata, Repaus>;

    // The pill's display: height of the band above and including the menu
    // bar, pill width, horizontal centre and top edge, in global design
    // coordinates (y up).
    struct Geometrie
    {
        double menuH = 0;
        double pastilaW = 220;
        double centru = 0;
        double sus = 0;
    };

    static constexpr double repausH = 40;
    static constexpr double progresH = 62;
    static constexpr double raza = 16;

    // semnAlb: the word mark shown at rest.
    explicit Oglinda(const TextCompus &semnAlb);
    ~Oglinda();
    Oglinda(const Oglinda &) = delete;
    Oglinda &operator=(const Oglinda &) = delete;

    // Shows m. The same mode again does nothing at all; another case while
    // the pill is visible fades and resizes over 0.35 s; anything else is
    // laid out at once. Ignored while the closing animation runs.
    void arata(const Mod &m);
    // Orders the window out; the next arata lays out without animation.
    void ascunde();
    // The open panel (latW wide, latH tall below the band, as poza shows it)
    // collapsing into this pill, which then rests showing the word mark.
    void arataInchidere(
        double latW, double latH, const std::optional<QPixmap> &poza, const Resort &arc);
    // Takes the display's geometry; the next arata lays out without animation.
    void aseazaPe(const Geometrie &g);

    std::function<void()> laClic;

    Fereastra *const win;
    Vedere *const capsula;
    EtichetaCompusa *const semn;
    EtichetaSpatiata *const procent;
    EtichetaSpatiata *const cadre;
    InelMic *const inel;

    const std::optional<Mod> &mod() const { return m_mod; }
    const Geometrie &g() const { return m_g; }
    bool inAnimatie() const { return m_inAnimatie; }
    // Width of the text column, the same whatever it shows.
    double latText();
    // The image view of the closing animation while it is there.
    QWidget *imagine() const { return m_imagine; }

private:
    void aseaza(const Mod &m, bool animat);
    void pozitioneazaSemn();

    // Owns the closing's delayed steps: they go with the pill.
    QObject m_viata;
    std::optional<Mod> m_mod;
    Geometrie m_g;
    std::optional<double> m_latText;
    bool m_inAnimatie = false;
    // Counts closings and hidings, so that a closing's delayed steps know
    // when a later one has taken over.
    quint64 m_generatie = 0;
    QPointer<QWidget> m_imagine;
};

// What the mirror pills show, from the status file's dictionary:
// progress while an import is working (the word still fresh), the result
// while a finished import's card is still there, else the word mark.
// finisat, esuat: the flow's finish flags; cuCard: the finished card is still
// connected or a card is listed. Numbers that are not finite count as 0 and
// are clamped before they are converted.
Oglinda::Mod modOglinzi(const QHash<QString, QString> &stare, const VarstaStare &varsta,
    bool finisat, bool esuat, bool cuCard);
