#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/text_atribuit.h"

// A label whose text is always drawn with letter spacing: the shown
// attributed text is rebuilt from the stored plain text after every change of
// text, font, colour, alignment or spacing. Its characters are never read as
// markup. Drawn from the top of its frame.
class EtichetaSpatiata : public QWidget
{
    Q_OBJECT
public:
    // A one-line static label with the text "".
    explicit EtichetaSpatiata(QWidget *parinte = nullptr);
    // A wrapping label with the text "": the caller sets font, colour,
    // maximum lines, line-break mode and selectability.
    static EtichetaSpatiata *cuInvelire(QWidget *parinte = nullptr);

    QString text() const { return m_text; }
    void seteazaText(const QString &t);
    // For layout passes that may repeat at any rate: replaces the text only
    // when it differs from the stored one; true when it did.
    bool schimbaText(const QString &t);

    std::optional<QColor> culoare() const { return m_culoare; }
    void seteazaCuloare(std::optional<QColor> c);
    std::optional<QFont> fontul() const { return m_font; }
    void seteazaFont(std::optional<QFont> f);
    Qt::Alignment aliniere() const { return m_aliniere; }
    void seteazaAliniere(Qt::Alignment a);
    double spatiere() const { return m_spatiere; }
    void seteazaSpatiere(double s);
    // Monospaced digits, kept through every later change of text, colour or
    // font, so counts that change in place do not shift sideways.
    bool cifreFixe() const { return m_cifreFixe; }
    void seteazaCifreFixe(bool c);
    // Fixed line height in points; 0 for the font's own.
    double inaltimeLinie() const { return m_inaltimeLinie; }
    void seteazaInaltimeLinie(double px);

    // Read back at the next re-render only.
    Rupere rupere() const { return m_rupere; }
    void seteazaRupere(Rupere r) { m_rupere = r; }
    int maxLinii() const { return m_maxLinii; }
    void seteazaMaxLinii(int n);
    bool inveleste() const { return m_inveleste; }
    void seteazaInveleste(bool i);
    bool selectabil() const { return m_selectabil; }
    void seteazaSelectabil(bool s);

    // What is shown. Setting it directly shows that text as given and makes
    // its characters the label's text. Until the next text change, a colour,
    // font, alignment, spacing, digit or line-height change alters only that
    // attribute of it (the rest, a shadow too, is kept); a text change
    // re-renders from the label's own settings. Fixed digits stay on when the
    // label has them.
    const TextAtribuit &atribuit() const { return m_atribuit; }
    void seteazaAtribuit(const TextAtribuit &t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void reface();
    void schimbaAspect(const std::function<void(TextAtribuit &)> &f);

    double m_spatiere = 0.3;
    QString m_text;
    std::optional<QColor> m_culoare;
    std::optional<QFont> m_font;
    Qt::Alignment m_aliniere = Qt::AlignLeft;
    Rupere m_rupere = Rupere::Taiere;
    int m_maxLinii = 0;
    bool m_inveleste = false;
    bool m_selectabil = false;
    bool m_cifreFixe = false;
    double m_inaltimeLinie = 0;
    // The shown text was set directly (seteazaAtribuit).
    bool m_direct = false;
    TextAtribuit m_atribuit;
};

// The one-line label of the panel: the system font of that size and weight,
// that colour, spacing 0.5 from size 20, 0.35 from 15, else 0.3, truncated
// at the tail.
EtichetaSpatiata *eticheta(const QString &text, double marime, Greutate greutate,
    const QColor &culoare, QWidget *parinte = nullptr);

// A static one-line label of several runs (TextCompus), drawn from the top of
// its frame like EtichetaSpatiata, centred when its alignment says so.
class EtichetaCompusa : public QWidget
{
    Q_OBJECT
public:
    explicit EtichetaCompusa(QWidget *parinte = nullptr);

    const TextCompus &textCompus() const { return m_text; }
    void seteazaText(const TextCompus &t);
    Qt::Alignment aliniere() const { return m_aliniere; }
    void seteazaAliniere(Qt::Alignment a);
    // The size that fits the text, as a label sized to fit.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    TextCompus m_text;
    Qt::Alignment m_aliniere = Qt::AlignLeft;
};
