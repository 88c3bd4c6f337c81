/*
 * Keeps opacity, scale and translation of a widget, animated or not, and paints the widget through
 * them. Setters write model values while animations sit in m_active; prezentare merges both on
 * demand, and transformare and draw read only that merged value. Changes to either end in
 * reevalueaza, which switches the effect on or off. A clock that ends comes back through termina
 * and an early removal goes through elimina; both update the list before calling gata, so the
 * callback sees the new state.
 */
#include "controls/strat.h"

#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/vedere.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

Strat::Strat(QWidget *w)
    : QGraphicsEffect(w)
    , m_vedere(w)
{
    // The initial model values are the identity, so the effect starts off until reevalueaza finds
    // something to show.
    setEnabled(false);
}

Strat *Strat::din(QWidget *w)
{
    if (auto *s = existent(w))
        return s;
    auto *s = new Strat(w);
    // The widget takes ownership of the layer and deletes an effect of another class that it
    // already had.
    w->setGraphicsEffect(s);
    return s;
}

Strat *Strat::existent(const QWidget *w)
{
    return qobject_cast<Strat *>(w->graphicsEffect());
}

void Strat::seteaza(Proprietate p, double v)
{
    // Backwards, since a removal shifts only entries already visited. An animation with steps for
    // several properties goes as a whole when one of them is p.
    for (int i = m_active.size() - 1; i >= 0; --i) {
        bool atinge = false;
        for (const Pas &pas : m_active[i].d.pasi)
            atinge |= pas.proprietate == p;
        if (atinge)
            elimina(m_active[i].cheie);
    }
    m_model[p] = v;
    reevalueaza();
}

double Strat::prezentare(Proprietate p) const
{
    // Later entries overwrite earlier ones, so the animation added last wins. A step from 1 to 1.2
    // at progress 0.5 gives 1.1; without an applicable step the model value shows.
    double v = m_model[p];
    for (const Activa &a : m_active) {
        for (const Pas &pas : a.d.pasi) {
            if (pas.proprietate != p)
                continue;
            if (a.terminata || !a.ceas) {
                if (a.d.umplere & Dupa)
                    v = pas.la;
            } else if (!a.ceas->aInceput()) {
                if (a.d.umplere & Inainte)
                    v = pas.de;
            } else {
                v = pas.de + (pas.la - pas.de) * a.ceas->progres();
            }
        }
    }
    return v;
}

void Strat::adauga(const QString &cheie, Descriere d)
{
    elimina(cheie);
    const double acum = Ceas::curent().acum();
    // Negative for a start in the past: inceput 5.0 at clock time 5.1 gives -0.1.
    const double intarziere = d.inceput ? *d.inceput - acum : 0;
    auto *ceas = new Animatie(d.durata, d.curba, intarziere, this);
    Activa a;
    a.cheie = cheie;
    a.d = std::move(d);
    a.ceas = ceas;
    m_active.append(a);
    ceas->laPas([this](double) {
        // A scale or slide moves the drawn area: the parent repaints both.
        updateBoundingRect();
        update();
    });
    // The clock pointer is captured along with the key, so termina can tell this run from a later
    // one under the same key.
    ceas->laSfarsit([this, cheie, ceas](bool complet) { termina(cheie, ceas, complet); });
    ceas->porneste();
    reevalueaza();
}

void Strat::animeazaSpre(const QString &cheie, Proprietate p, double v, double durata, Curba curba)
{
    Descriere d;
    // Read before adauga removes the animation of the same key: a fade interrupted at 0.4
    // continues from 0.4 without a jump.
    d.pasi = { { p, prezentare(p), v } };
    d.durata = durata;
    d.curba = std::move(curba);
    adauga(cheie, std::move(d));
    // Written directly, because seteaza would end the animation just added. Once the entry is
    // removed at its end, this value takes over.
    m_model[p] = v;
    reevalueaza();
}

void Strat::adaugaTranzitie(const QString &cheie, double durata, Curba curba)
{
    adaugaTranzitie(cheie, durata, poza(m_vedere), std::move(curba));
}

void Strat::termina(const QString &cheie, Animatie *ceas, bool complet)
{
    for (int i = 0; i < m_active.size(); ++i) {
        if (m_active[i].cheie != cheie || m_active[i].ceas != ceas)
            continue;
        // Copied out, since removeAt destroys the entry that holds it.
        auto gata = m_active[i].d.gata;
        // An interrupted run is dropped even when its description asks to be kept.
        if (!complet || m_active[i].d.eliminaLaFinal)
            m_active.removeAt(i);
        else
            m_active[i].terminata = true;
        reevalueaza();
        if (gata)
            gata(complet);
        // The callback may have changed m_active, so the loop must not go on.
        return;
    }
}

void Strat::elimina(const QString &cheie)
{
    for (int i = 0; i < m_active.size(); ++i) {
        if (m_active[i].cheie != cheie)
            continue;
        Activa a = m_active.takeAt(i);
        if (a.ceas) {
            // Cleared before stopping, so that termina does not run for this entry and gata is
            // reported from here alone.
            a.ceas->laSfarsit({});
            a.ceas->opreste();
        }
        reevalueaza();
        // An entry kept after its end has already had its gata call from termina.
        if (a.d.gata && !a.terminata)
            a.d.gata(false);
        return;
    }
}

bool Strat::are(const QString &cheie) const
{
    for (const Activa &a : m_active)
        if (a.cheie == cheie)
            return true;
    return false;
}

QStringList Strat::chei() const
{
    QStringList l;
    for (const Activa &a : m_active)
        l << a.cheie;
    return l;
}

void Strat::seteazaDecupare(const QPainterPath &forma)
{
    // Clipping is painted, never an offscreen pass.
    seteazaDecupareDe(m_vedere, forma);
}

void Strat::stergeDecupare()
{
    seteazaDecupareDe(m_vedere, QPainterPath());
}

bool Strat::identitate() const
{
    // Waiting and kept entries count too, as does a fade that changes no property: draw must still
    // run for it.
    return m_active.isEmpty() && m_model[Opacitate] == 1 && m_model[Scara] == 1
        && m_model[TranslatieX] == 0 && m_model[TranslatieY] == 0;
}

void Strat::reevalueaza()
{
    const bool activ = !identitate();
    if (isEnabled() != activ)
        setEnabled(activ);
    // Frees the picture while the effect is off; draw allocates it again.
    if (!activ)
        m_tampon = QImage();
    updateBoundingRect();
    update();
}

QTransform Strat::transformare(const QRectF &r) const
{
    const double s = prezentare(Scara);
    const double tx = prezentare(TranslatieX);
    double ty = prezentare(TranslatieY);
    // Translation is in the parent's design coordinates: up unless it is flipped.
    QWidget *p = m_vedere->parentWidget();
    if (!(p && Cadru::intors(p)))
        ty = -ty;
    // The last call applies first: centre to the origin, scale, then back with the shift. For a
    // width of 100, scale 2 and a shift of 10, the left edge goes from 0 to -40.
    const QPointF c = r.center();
    QTransform t;
    t.translate(c.x() + tx, c.y() + ty);
    t.scale(s, s);
    t.translate(-c.x(), -c.y());
    return t;
}

QRectF Strat::boundingRectFor(const QRectF &sursa) const
{
    // Qt asks both in the view's coordinates and in its parent's: scaling
    // about the given rect's own centre fits either.
    return transformare(sursa).mapRect(sursa);
}

void Strat::draw(QPainter *painter)
{
    if (m_faraStrat) {
        drawSource(painter);
        return;
    }
    const double op = prezentare(Opacitate);
    if (op <= 0)
        return;
    const QRect tot(QPoint(0, 0), m_vedere->size());
    const QTransform t = transformare(QRectF(tot));
    // Only what this pass repaints is drawn again: on the window's own
    // backing store that is its system clip, mapped back through this
    // layer's transform; elsewhere (a grab, a nested layer) all of it.
    QRect zona = tot;
    QBackingStore *bs = m_vedere->window()->backingStore();
    QPaintEngine *motor = painter->paintEngine();
    if (bs && motor && painter->device() == bs->paintDevice()) {
        const QRegion clip = motor->systemClip();
        bool inversabila = false;
        // Maps device pixels back to the view. A scale of 0 has no inverse, and zona then stays
        // the whole view.
        const QTransform inversa = (t * painter->deviceTransform()).inverted(&inversabila);
        if (!clip.isEmpty() && inversabila)
            // A pixel's worth more on each side for the smooth scaling.
            zona = inversa.mapRect(QRectF(clip.boundingRect()))
                       .toAlignedRect()
                       .adjusted(-2, -2, 2, 2)
                & tot;
    }
    if (zona.isEmpty())
        return;
    const qreal dpr = painter->device()->devicePixelRatioF();
    if (m_tampon.size() != tot.size() * dpr || m_tampon.devicePixelRatio() != dpr) {
        m_tampon = QImage(tot.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_tampon.setDevicePixelRatio(dpr);
    }
    {
        QPainter c(&m_tampon);
        // Source mode replaces pixels; painting transparent in the default mode would leave the
        // old ones.
        c.setCompositionMode(QPainter::CompositionMode_Source);
        c.fillRect(zona, Qt::transparent);
    }
    // Drawn without this layer: the widget's paint inside its own effect's
    // draw skips the effect.
    m_vedere->render(&m_tampon, zona.topLeft(), QRegion(zona), QWidget::DrawChildren);
    // Source rectangles count image pixels: at ratio 2, a 40x20 zona at (10, 5) becomes 80x40 at
    // (20, 10). Pixels outside zona may be stale and are not read.
    const QRectF sursa(QPointF(zona.topLeft()) * dpr, QSizeF(zona.size()) * dpr);

    // A running fade shows the old picture going as the new one comes.
    const QPixmap *vechi = nullptr;
    double p = 1;
    // With several fades running, the last one added supplies the picture and the progress.
    for (const Activa &a : m_active)
        if (!a.instantaneu.isNull() && a.ceas && !a.terminata) {
            vechi = &a.instantaneu;
            p = a.ceas->progres();
        }
    painter->save();
    painter->setOpacity(painter->opacity() * op);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(t, true);
    if (vechi) {
        // A true crossfade: old * (1 - p) + new * p, summed, then drawn once.
        QImage amestec(zona.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        amestec.setDevicePixelRatio(dpr);
        amestec.fill(Qt::transparent);
        QImage nou = amestec;
        {
            QPainter a(&amestec);
            a.translate(-zona.topLeft());
            // At p = 0.25 two opaque pixels sum to alpha 0.75 + 0.25 = 1. Painting one over the
            // other would give 0.8125 and let the background through.
            a.setOpacity(1 - p);
            a.drawPixmap(QPointF(0, 0), *vechi);
        }
        {
            QPainter n(&nou);
            n.translate(-zona.topLeft());
            n.setOpacity(p);
            n.drawImage(QRectF(zona), m_tampon, sursa);
        }
        {
            // Plus only at full strength: with a constant alpha Qt blends instead.
            QPainter a(&amestec);
            a.setCompositionMode(QPainter::CompositionMode_Plus);
            a.drawImage(QPointF(0, 0), nou);
        }
        painter->drawImage(QPointF(zona.topLeft()), amestec);
    } else {
        painter->drawImage(QRectF(zona), m_tampon, sursa);
    }
    painter->restore();
}

QPixmap Strat::poza(QWidget *w)
{
    // A disabled effect still shapes what grab() renders, so the layer steps
    // aside by drawing its source untouched.
    Strat *s = existent(w);
    if (s)
        s->m_faraStrat = true;
    QPixmap p = w->grab();
    if (s)
        s->m_faraStrat = false;
    return p;
}

void Strat::adaugaTranzitie(
    const QString &cheie, double durata, const QPixmap &dinainte, Curba curba)
{
    elimina(cheie);
    // No steps: the clock only supplies progress to draw, and prezentare is unaffected.
    Descriere d;
    d.durata = durata;
    d.curba = std::move(curba);
    adauga(cheie, std::move(d));
    // The picture is attached after adauga, which builds the entry from the description alone.
    for (Activa &a : m_active)
        if (a.cheie == cheie)
            a.instantaneu = dinainte;
    update();
}

void Strat::adaugaTranzitie(double durata, const QPixmap &dinainte)
{
    adaugaTranzitie(QStringLiteral("transition"), durata, dinainte);
}
