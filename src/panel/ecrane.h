#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <optional>

class QScreen;

// What the panel needs to know of one display, in global design coordinates
// (y up from the primary screen's bottom edge). Linux displays have no notch;
// a test provider may describe one.
struct DescriereEcran
{
    QString nume;
    // The display's number: from the registry, never 0 for a real screen.
    quint32 id = 0;
    QRectF cadru;
    QRectF cadruVizibil;
    // Inset of the area that is safe from the notch, at the top.
    double susSigur = 0;
    // The strips left and right of a notch.
    std::optional<QRectF> zonaStanga;
    std::optional<QRectF> zonaDreapta;
    bool intern = false;
    bool principal = false;
    QPointer<QScreen> ecran;
};

struct GeometrieEcran
{
    double menuH = 0;
    double pastilaW = 0;
    double centru = 0;
    double sus = 0;
};

// Bar height, pill width, notch centre and top edge of a display. Pure.
GeometrieEcran geometrie(const DescriereEcran &e);

// Display numbers keyed by the screen's name, handed out in first-seen
// order, never reused and never 0. A screen plugged in again gets its old
// number back; a second screen of the same name is keyed by its place among
// the namesakes.
class RegistruEcrane
{
public:
    static RegistruEcrane &instanta();
    quint32 id(const QString &nume, int aCata = 0);

private:
    QHash<QString, quint32> m_iduri;
    quint32 m_urmator = 1;
};

// Where the displays come from: the screens of the running platform, or a
// description a test puts in its place.
class FurnizorEcrane
{
public:
    virtual ~FurnizorEcrane() = default;
    // In the platform's order.
    virtual QList<DescriereEcran> ecrane() const = 0;
    // The pointer, in global design coordinates.
    virtual QPointF mouse() const = 0;

    static FurnizorEcrane &curent();
    // Installs f (not owned); nullptr goes back to the platform's screens.
    static void foloseste(FurnizorEcrane *f);
};

// The platform's screens: never a notch, so the bar height is the part of
// the frame above the available area.
class FurnizorQt : public FurnizorEcrane
{
public:
    QList<DescriereEcran> ecrane() const override;
    QPointF mouse() const override;
    static DescriereEcran descrie(QScreen *s, int aCata);
};

// A built-in panel is named after its connector ("eDP-1", "LVDS-1", "DSI-1").
bool numeIntern(const QString &nume);
