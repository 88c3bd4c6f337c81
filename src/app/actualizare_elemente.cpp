/*
 * Paints the update window's parts by hand with QPainter: spaced text, a progress bar, a button
 * and the release-notes box, coloured from one shared palette. The text widget keeps its content
 * in a QTextDocument whose width is set again before it is measured or drawn, so both use one
 * mutable layout. The bar eases from the previous fraction to the new one or, with no fraction,
 * slides back and forth in runs that start one another. The notes box builds its rows from the
 * text widget and asks it for its first baseline to place the dot.
 */
#include "app/actualizare_elemente.h"

#include "controls/animatie.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace CuloriActualizare {
QColor accent()
{
    return QColor(242, 140, 40);
}
QColor fundal()
{
    return QColor(13, 13, 13);
}
QColor text()
{
    return Qt::white;
}
QColor secundar()
{
    return QColor::fromRgbF(1, 1, 1, 0.62f);
}
QColor pista()
{
    return QColor::fromRgbF(1, 1, 1, 0.14f);
}
QColor caseta()
{
    return QColor::fromRgbF(1, 1, 1, 0.06f);
}
QColor margine()
{
    return QColor::fromRgbF(1, 1, 1, 0.08f);
}
}

QFont fontActualizare(double marime, Greutate g, double tracking)
{
    QFont f = fontSistem(marime, g);
    // Absolute spacing adds the same number of pixels after a letter at any font size; the
    // percentage mode would grow with the font.
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

TextAerisit::TextAerisit(
    const QString &text, double marime, Greutate g, const QColor &culoare, QWidget *p)
    : QWidget(p)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The document's default margin would push the text off the widget's edges and enter the
    // measured sizes and the baseline.
    m_doc.setDocumentMargin(0);
    m_doc.setDefaultFont(fontActualizare(marime, g, 0.9));
    QTextCursor c(&m_doc);
    QTextCharFormat cf;
    cf.setFont(fontActualizare(marime, g, 0.9));
    cf.setForeground(culoare);
    c.insertText(text, cf);
    QTextBlockFormat bf;
    // LineDistanceHeight adds to the font's own line height: size 14 puts 7 pixels between lines.
    // The whole document is selected because insertText starts a new block at a line feed, and a
    // block format reaches only the selected blocks.
    bf.setLineHeight(marime / 2, QTextBlockFormat::LineDistanceHeight);
    c.select(QTextCursor::Document);
    c.mergeBlockFormat(bf);
}

// Wraps at w and rounds the height up, so a fractional last line is not cut. The document stays at
// width w afterwards; the other methods set their own width before using it.
int TextAerisit::heightForWidth(int w) const
{
    m_doc.setTextWidth(w);
    return int(std::ceil(m_doc.size().height()));
}

QSize TextAerisit::sizeHint() const
{
    // A width of -1 turns wrapping off, so the hint is as wide as the longest line between line
    // feeds.
    m_doc.setTextWidth(-1);
    const QSizeF s = m_doc.size();
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

// The zero width lets a layout squeeze the text, while the height follows the current width; 528,
// the bar's hinted width, stands in when the width is zero.
QSize TextAerisit::minimumSizeHint() const
{
    return QSize(0, heightForWidth(width() > 0 ? width() : 528));
}

int TextAerisit::linieDeBaza() const
{
    m_doc.setTextWidth(width() > 0 ? width() : 528);
    // Lays the text out, so the first line exists.
    m_doc.size();
    // The line's y counts from its block, and the first block starts at 0 because the document
    // margin is 0, so y plus ascent is the distance from the widget's top. With no line laid out
    // the result is 0.
    const QTextBlock b = m_doc.begin();
    if (b.layout() && b.layout()->lineCount() > 0)
        return int(std::lround(b.layout()->lineAt(0).y() + b.layout()->lineAt(0).ascent()));
    return 0;
}

void TextAerisit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_doc.setTextWidth(width());
    m_doc.drawContents(&p);
}

// Without a fraction nothing starts here; showEvent starts the sliding. With one, the drawn value
// eases from din to it: from 0.2 to 0.5, an eased progress of 0.5 draws 0.35. A negative or equal
// din draws the fraction at once.
BaraActualizare::BaraActualizare(std::optional<double> fractie, double din, QWidget *p)
    : QWidget(p)
    , m_fractie(fractie)
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!fractie)
        return;
    m_desenat = *fractie;
    if (din >= 0 && din != *fractie) {
        m_desenat = din;
        auto *a = new Animatie(0.2, easeOut(), 0, this);
        const double tinta = *fractie;
        a->laPas([this, din, tinta](double pr) {
            m_desenat = din + (tinta - din) * pr;
            update();
        });
        m_animatie = a;
        a->porneste();
    }
}

BaraActualizare::~BaraActualizare() = default;

// At a width of 528, a fraction of 0.01 would give 5.28, so 8 is used to leave room for both
// rounded ends. Without a fraction the capsule is 30% wide and its left edge covers the other 70%:
// 158.4 wide, moving from 0 to 369.6, so it ends flush with the right edge.
QRectF BaraActualizare::umplere() const
{
    const double w = width();
    if (m_fractie) {
        const double f = std::clamp(m_desenat, 0.0, 1.0);
        return QRectF(0, 0, f >= 1 ? w : std::max(8.0, w * f), 8);
    }
    return QRectF(w * 0.7 * m_dreapta, 0, w * 0.3, 8);
}

void BaraActualizare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CuloriActualizare::pista());
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    p.setBrush(CuloriActualizare::accent());
    p.drawRoundedRect(umplere(), 4, 4);
}

void BaraActualizare::showEvent(QShowEvent *)
{
    // The held animation is tested so that a second show event does not start another run beside
    // the first.
    if (!m_fractie && !m_animatie)
        miscaNedeterminat(true);
}

void BaraActualizare::hideEvent(QHideEvent *)
{
    if (!m_fractie && m_animatie)
        m_animatie->opreste();
}

// Runs one crossing. The way back counts 1 - pr, so it begins at the edge where the crossing
// before it ended and the capsule does not jump.
void BaraActualizare::miscaNedeterminat(bool spreDreapta)
{
    auto *a = new Animatie(0.9, easeInOut(), 0, this);
    a->laPas([this, spreDreapta](double pr) {
        m_dreapta = spreDreapta ? pr : 1 - pr;
        update();
    });
    a->laSfarsit([this, spreDreapta](bool complet) {
        // A run cut short or ending while the bar is hidden starts no successor; otherwise the
        // chain would go on unseen.
        if (complet && isVisible())
            miscaNedeterminat(!spreDreapta);
    });
    m_animatie = a;
    a->porneste();
}

ButonDravona::ButonDravona(const QString &text, bool principal, QWidget *p)
    : QAbstractButton(p)
    , m_principal(principal)
{
    setText(text);
    setFont(fontActualizare(14, principal ? Greutate::Semibold : Greutate::Medium, 0.9));
    // sizeHint measures the current text with the current font, so both are set first. The size is
    // then fixed: a label 90 wide gives a button 130 wide, and a later setText would not resize
    // it.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize ButonDravona::sizeHint() const
{
    return QSize(QFontMetrics(font()).horizontalAdvance(text()) + 40, 38);
}

void ButonDravona::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isDown() ? 0.75 : 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(m_principal ? CuloriActualizare::accent() : CuloriActualizare::pista());
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    p.setPen(m_principal ? QColor(Qt::black) : QColor(Qt::white));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

namespace {

// The dot before an item: 6 x 6, its bottom one point above the text's first
// baseline.
class Punct : public QWidget
{
public:
    Punct(int linieDeBaza, QWidget *p)
        : QWidget(p)
        , m_baza(linieDeBaza)
    {
        // The widget ends one pixel above the baseline: for a baseline of 15 it is 14 high and the
        // dot fills 8 to 14. The minimum of 6 keeps the dot whole for a very small or zero
        // baseline.
        setFixedSize(6, std::max(6, linieDeBaza - 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(CuloriActualizare::accent());
        p.drawEllipse(QRectF(0, height() - 6, 6, 6));
    }

private:
    int m_baza;
};

} // namespace

CasetaNoutati::CasetaNoutati(const QStringList &note, QWidget *p)
    : QWidget(p)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(16);
    auto *antet = new QLabel(QStringLiteral("CE E NOU"), this);
    antet->setTextFormat(Qt::PlainText);
    antet->setFont(fontActualizare(13, Greutate::Semibold, 2));
    QPalette pal = antet->palette();
    pal.setColor(QPalette::WindowText, CuloriActualizare::accent());
    antet->setPalette(pal);
    v->addWidget(antet);
    auto *lista = new QVBoxLayout();
    lista->setSpacing(14);
    for (const QString &n : note) {
        auto *rand = new QHBoxLayout();
        rand->setSpacing(12);
        auto *t = new TextAerisit(n, 14, Greutate::Regular, CuloriActualizare::text(), this);
        t->setObjectName(QStringLiteral("nota"));
        // Top alignment gives the dot and the text the same top edge, so the baseline measured
        // inside the text holds for the dot too. The text's stretch of 1 takes the rest of the
        // row.
        rand->addWidget(new Punct(t->linieDeBaza(), this), 0, Qt::AlignTop);
        rand->addWidget(t, 1);
        lista->addLayout(rand);
    }
    v->addLayout(lista);
}

void CasetaNoutati::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CuloriActualizare::margine(), 1));
    p.setBrush(CuloriActualizare::caseta());
    // A 1-pixel pen is centred on its path; the half-pixel inset puts the border on whole pixels
    // and keeps its outer half from being clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
