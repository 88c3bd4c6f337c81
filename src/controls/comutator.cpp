/*
 * Keeps a logical state, m_pornit, apart from a drawn position, m_pozitie, which runs from 0 to 1.
 * A press or seteazaPornit changes the first, and aseaza then brings the second to it, by a slide
 * in a visible window or else at once. Knob frame and track colour are both computed from
 * m_pozitie, so they stay in step during a slide.
 */
#include "controls/comutator.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/paleta.h"
#include "controls/text_atribuit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

const QColor &sinaOprita()
{
    static const QColor c = QColor::fromRgbF(1, 1, 1, 0.16f);
    return c;
}

QColor amesteca(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t,
        a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The knob's shadow: black at 0.3, blur 2, 1 pt below.
const QImage &umbraBilei()
{
    // Drawn and blurred once, then reused by later paints. The disc, 28 wide, has a margin of 6 on
    // each side for the blur to spread into, and the painter is ended before the image is read.
    static const QImage img = [] {
        QImage i(40, 40, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::transparent);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.3));
        p.drawEllipse(QRectF(6, 6, 28, 28));
        p.end();
        return estompeaza(i, 2);
    }();
    return img;
}

} // namespace

ComutatorPortocaliu::ComutatorPortocaliu(const QRectF &cadru, QWidget *parinte)
    : QWidget(parinte)
{
    Cadru::seteaza(this, QRectF(cadru.topLeft(), QSizeF(kLatime, kInaltime)));
    setCursor(Qt::PointingHandCursor);
    aseaza(false);
}

QSize ComutatorPortocaliu::sizeHint() const
{
    return QSize(int(kLatime), int(kInaltime));
}

bool ComutatorPortocaliu::inFereastra() const
{
    return window()->isVisible();
}

void ComutatorPortocaliu::seteazaPornit(bool p)
{
    const bool schimbat = p != m_pornit;
    m_pornit = p;
    aseaza(schimbat && inFereastra());
}

void ComutatorPortocaliu::seteazaActiv(bool a)
{
    m_activ = a;
    if (a)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ComutatorPortocaliu::aseaza(bool animat)
{
    const double tinta = m_pornit ? 1 : 0;
    if (!animat) {
        // An immediate re-lay to where a slide is already going lets it finish.
        if (m_anim && m_tintaAnim == tinta)
            return;
        // A slide left running would overwrite m_pozitie at its next step.
        if (m_anim)
            m_anim->opreste();
        m_pozitie = tinta;
        update();
        return;
    }
    if (m_anim)
        m_anim->opreste();
    // Starting from the drawn position lets a reversal in mid-slide go on without a jump: turned
    // off at 0.4, a progress of 0.5 gives 0.4 + (0 - 0.4) * 0.5 = 0.2.
    const double de = m_pozitie;
    auto *a = new Animatie(0.22, easeInOut(), 0, this);
    a->laPas([this, de, tinta](double p) {
        m_pozitie = de + (tinta - de) * p;
        update();
    });
    m_anim = a;
    m_tintaAnim = tinta;
    a->porneste();
}

QRectF ComutatorPortocaliu::cadruBila() const
{
    const double w = Cadru::limite(this).width();
    // The 32 is the knob's 28 plus a gap of 2 at both ends. At width 58 the knob travels 26, so x
    // goes from 2 through 15 to 28.
    return QRectF(2 + (w - 32) * m_pozitie, 2, 28, 28);
}

QColor ComutatorPortocaliu::culoareSina() const
{
    return amesteca(sinaOprita(), ORANGE(), m_pozitie);
}

void ComutatorPortocaliu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(culoareSina());
    p.drawRoundedRect(QRectF(rect()), 16, 16);
    const QRectF b = cadruBila();
    // The switch is not flipped: its design y counts from the bottom.
    const QRectF bq(b.x(), height() - b.y() - b.height(), b.width(), b.height());
    // Minus 6 lines up the disc inside the shadow image with the knob; plus 1 drops it below.
    p.drawImage(QPointF(bq.x() - 6, bq.y() - 6 + 1), umbraBilei());
    p.setBrush(Qt::white);
    p.drawEllipse(bq);
}

void ComutatorPortocaliu::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (!m_activ)
        return;
    // State and slide are set before the signal, so a slot reads the new value from pornit() and
    // can set it back.
    m_pornit = !m_pornit;
    aseaza(inFereastra());
    Q_EMIT actiune();
}

void ComutatorPortocaliu::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
}

void ComutatorPortocaliu::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A second quick press is a press like any other.
    mousePressEvent(e);
}

void ComutatorPortocaliu::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    aseaza(false);
}
