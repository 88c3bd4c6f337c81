#pragma once

#include "controls/text_atribuit.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <optional>

class Animatie;

// The update window's palette.
namespace CuloriActualizare {
QColor accent();
QColor fundal();
QColor text();
QColor secundar();
QColor pista();
QColor caseta();
QColor margine();
}

// The system font at a size in points, with letter tracking.
QFont fontActualizare(double marime, Greutate g, double tracking);

// Plain text with airy lines: tracking 0.9 and half the size between lines;
// wraps to its width, a line feed starts a new line.
class TextAerisit : public QWidget
{
    Q_OBJECT
public:
    TextAerisit(const QString &text, double marime, Greutate g, const QColor &culoare, QWidget *p);

    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The first line's baseline from the top.
    int linieDeBaza() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    mutable QTextDocument m_doc;
};

// The progress track, 8 high: a capsule for the fraction (never narrower
// than 8), or a third-wide capsule sliding back and forth when there is none.
class BaraActualizare : public QWidget
{
    Q_OBJECT
public:
    // din: the fraction drawn before (negative: none), to grow from.
    BaraActualizare(std::optional<double> fractie, double din, QWidget *p);
    ~BaraActualizare() override;

    std::optional<double> fractie() const { return m_fractie; }
    // The filled capsule's rectangle as drawn now.
    QRectF umplere() const;
    QSize sizeHint() const override { return QSize(528, 8); }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void miscaNedeterminat(bool spreDreapta);

    std::optional<double> m_fractie;
    double m_desenat = 0;
    double m_dreapta = 0;
    QPointer<Animatie> m_animatie;
};

// The window's button: 38 high, label inset by 20, radius 10; the primary one
// in the accent colour with a black label.
class ButonDravona : public QAbstractButton
{
    Q_OBJECT
public:
    ButonDravona(const QString &text, bool principal, QWidget *p);
    bool principal() const { return m_principal; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_principal;
};

// "CE E NOU" and one dotted row per release-notes item, on a rounded box.
class CasetaNoutati : public QWidget
{
    Q_OBJECT
public:
    CasetaNoutati(const QStringList &note, QWidget *p);

protected:
    void paintEvent(QPaintEvent *) override;
};
