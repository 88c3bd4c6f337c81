#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class EtichetaSpatiata;
class Inel;
class QWidget;

// Setters for a layout pass that may run at any rate: each compares with
// what the view has and changes (and so repaints) only what differs. A null
// view is skipped.
void puneCadru(QWidget *w, const QRectF &cadru);
void puneAscuns(QWidget *w, bool ascuns);
void puneAlpha(QWidget *w, double alpha);
void puneCuloare(EtichetaSpatiata *e, const QColor &culoare);
void puneAliniere(EtichetaSpatiata *e, Qt::Alignment aliniere);
// Centred, at that frame.
void puneCentrat(EtichetaSpatiata *e, const QRectF &cadru);
void puneCuloareTextInel(Inel *i, const QColor &culoare);

// What the upper layouts leave to the end of the pass, so that each view is
// set once per pass with its final value.
struct AspectSus
{
    bool mic2Ascuns = true;
    QColor culoareMic2;
    bool notaAscunsa = true;
    bool inelStartAscuns = true;
    // The ring's idle and finished looks; the card state leaves the ring to
    // the import flow's START look.
    bool inelLaFlux = false;
    bool puncte = false;
    std::optional<QColor> culoareInel;
    std::optional<double> fractie;
    std::optional<QString> textInel;
};
