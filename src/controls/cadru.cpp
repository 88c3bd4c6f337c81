#include "controls/cadru.h"

#include "controls/animatie.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

const char *const kCadru = "_cadru";
const char *const kCadruQt = "_cadruQt";
const char *const kParinte = "_cadruParinte";
const char *const kIntors = "_intors";
const char *const kMasca = "_masca";
const char *const kFereastra = "_fereastra";
const char *const kTinta = "_cadruTinta";
const char *const kTintaDe = "_cadruTintaDe";

bool eFereastra(const QWidget *w)
{
    return w->property(kFereastra).toBool();
}

// Size of w in design units: its stored frame when Qt still shows that frame.
QSizeF marime(const QWidget *w)
{
    const QVariant c = w->property(kCadru);
    if (c.isValid() && (!w->parentWidget() || w->property(kCadruQt).toRect() == w->geometry()))
        return c.toRectF().size();
    return w->size();
}

int rotunjeste(double v)
{
    return int(std::lround(v));
}

// Shares a change of length among the flexible parts in proportion to their
// sizes, equally when they are all zero.
void imparte(double &a, double &b, double &c, bool fa, bool fb, bool fc, double delta)
{
    const int n = fa + fb + fc;
    if (n == 0 || delta == 0)
        return;
    const double suma = (fa ? a : 0) + (fb ? b : 0) + (fc ? c : 0);
    auto parte = [&](double v) { return suma > 0 ? delta * v / suma : delta / n; };
    const double da = fa ? parte(a) : 0, db = fb ? parte(b) : 0, dc = fc ? parte(c) : 0;
    a += da;
    b += db;
    c += dc;
}

struct Copil
{
    QWidget *c;
    QRectF cadru;
    // The size of the parent that cadru was placed against.
    QSizeF fata;
};

// The children of w with their frames: one placed through seteaza keeps its
// own record; one placed by Qt is read against vechi.
QList<Copil> copiiDe(const QWidget *w, const QSizeF &vechi)
{
    QList<Copil> copii;
    // A scroll area lays out its own viewport and bars on every resize; moved
    // by these rules too, the viewport would keep its old height.
    if (qobject_cast<const QAbstractScrollArea *>(w))
        return copii;
    for (QObject *o : w->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || c->isWindow())
            continue;
        const QVariant cv = c->property(kCadru);
        if (cv.isValid() && c->property(kCadruQt).toRect() == c->geometry()) {
            const QVariant fata = c->property(kParinte);
            copii.append({ c, cv.toRectF(), fata.isValid() ? fata.toSizeF() : vechi });
        } else {
            const QRect g = c->geometry();
            const double y = Cadru::intors(w) ? g.y() : vechi.height() - g.y() - g.height();
            copii.append({ c, QRectF(g.x(), y, g.width(), g.height()), vechi });
        }
    }
    return copii;
}

} // namespace

namespace Cadru {

QRect geometrieQt(const QRectF &c, const QSizeF &p, bool parinteIntors)
{
    const int x0 = rotunjeste(c.x());
    const int x1 = rotunjeste(c.x() + c.width());
    const double sus = parinteIntors ? c.y() : p.height() - c.y() - c.height();
    const int y0 = rotunjeste(sus);
    const int y1 = rotunjeste(sus + c.height());
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QRectF redimensioneaza(const QRectF &c, unsigned m, const QSizeF &vechi, const QSizeF &nou)
{
    double st = c.x(), lat = c.width(), dr = vechi.width() - c.right();
    imparte(st, lat, dr, m & MargineStanga, m & Latime, m & MargineDreapta,
        nou.width() - vechi.width());
    double jos = c.y(), ina = c.height(), sus = vechi.height() - c.bottom();
    imparte(
        jos, ina, sus, m & MargineJos, m & Inaltime, m & MargineSus, nou.height() - vechi.height());
    return QRectF(st, jos, std::max(0.0, lat), std::max(0.0, ina));
}

QRect ecranQt(const QRectF &c)
{
    QScreen *s = QGuiApplication::primaryScreen();
    const double h = s ? s->geometry().height() : 0;
    const int x0 = rotunjeste(c.x()), x1 = rotunjeste(c.right());
    const int y0 = rotunjeste(h - c.y() - c.height()), y1 = rotunjeste(h - c.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRectF ecranDin(const QRect &g)
{
    QScreen *s = QGuiApplication::primaryScreen();
    const double h = s ? s->geometry().height() : 0;
    return QRectF(g.x(), h - g.y() - g.height(), g.width(), g.height());
}

QRectF cadru(const QWidget *w)
{
    const QVariant c = w->property(kCadru);
    QWidget *p = w->parentWidget();
    if (!p || w->isWindow()) {
        if (eFereastra(w) && w->property(kCadruQt).toRect() != w->geometry())
            return ecranDin(w->geometry());
        return c.isValid() ? c.toRectF() : QRectF(QPointF(), QSizeF(w->size()));
    }
    const QSizeF pm = marime(p);
    if (c.isValid() && w->property(kCadruQt).toRect() == w->geometry()
        && w->property(kParinte).toSizeF() == pm)
        return c.toRectF();
    // Moved by Qt directly: read the frame back from the geometry.
    const QRect g = w->geometry();
    const double y = intors(p) ? g.y() : pm.height() - g.y() - g.height();
    return QRectF(g.x(), y, g.width(), g.height());
}

QRectF limite(const QWidget *w)
{
    return QRectF(QPointF(), marime(w));
}

void seteazaPas(QWidget *w, const QRectF &nou)
{
    const QSizeF vechi = marime(w);
    const QVariant cw = w->property(kCadru);
    QWidget *p = w->parentWidget();
    // Children's frames read against the old size, before it changes (also
    // when Qt resized w since they were placed).
    QList<Copil> copii;
    if (vechi != nou.size() || (cw.isValid() && cw.toRectF().size() != nou.size()))
        copii = copiiDe(w, vechi);
    w->setProperty(kCadru, nou);
    QRect g;
    if (p && !w->isWindow()) {
        const QSizeF pm = marime(p);
        g = geometrieQt(nou, pm, intors(p));
        w->setProperty(kParinte, pm);
        w->setProperty(kCadruQt, g);
        w->setGeometry(g);
    } else if (eFereastra(w)) {
        g = ecranQt(nou);
        w->setProperty(kCadruQt, g);
        w->setGeometry(g);
    } else {
        w->setProperty(kCadruQt, QRect());
        w->resize(rotunjeste(nou.width()), rotunjeste(nou.height()));
    }
    for (const Copil &c : copii)
        if (c.fata != nou.size())
            seteazaPas(c.c, redimensioneaza(c.cadru, masca(c.c), c.fata, nou.size()));
}

void dupaRedimensionare(QWidget *w, const QSize &vechiQt)
{
    const QSizeF nou = w->size();
    const QVariant cw = w->property(kCadru);
    if (cw.isValid()) {
        // Placed through seteaza, which has put the children already.
        const bool prinCadru = (w->parentWidget() && !w->isWindow()) || eFereastra(w)
            ? w->property(kCadruQt).toRect() == w->geometry()
            : QSizeF(w->size())
                == QSizeF(rotunjeste(cw.toRectF().width()), rotunjeste(cw.toRectF().height()));
        if (prinCadru)
            return;
    }
    // The size the children were last placed against: Qt gives a hidden
    // view's pending resize no old size, and may have resized it more than once.
    const QSizeF vechi = cw.isValid() ? cw.toRectF().size()
        : vechiQt.isValid()           ? QSizeF(vechiQt)
                                      : nou;
    const QList<Copil> copii = copiiDe(w, vechi);
    // Its own frame as Qt now shows it (a top-level view keeps its stored origin).
    QRectF f = cadru(w);
    f.setSize(nou);
    w->setProperty(kCadru, f);
    w->setProperty(kCadruQt, w->geometry());
    if (w->parentWidget() && !w->isWindow())
        w->setProperty(kParinte, marime(w->parentWidget()));
    for (const Copil &c : copii)
        seteazaPas(c.c, redimensioneaza(c.cadru, masca(c.c), c.fata, nou));
}

void seteazaIntors(QWidget *w, bool v)
{
    if (intors(w) == v)
        return;
    // Children keep their design frames, now read from the other edge.
    QList<QPair<QWidget *, QRectF>> copii;
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow())
            copii.append({ c, cadru(c) });
    w->setProperty(kIntors, v);
    for (const auto &[c, f] : copii)
        seteazaPas(c, f);
}

bool intors(const QWidget *w)
{
    return w->property(kIntors).toBool();
}

void seteazaMasca(QWidget *w, unsigned m)
{
    w->setProperty(kMasca, m);
}

unsigned masca(const QWidget *w)
{
    return w->property(kMasca).toUInt();
}

void seteazaFereastra(QWidget *w)
{
    w->setProperty(kFereastra, true);
}

bool esteFereastra(const QWidget *w)
{
    return w->isWindow() && eFereastra(w);
}

void adauga(QWidget *parinte, QWidget *copil, QWidget *sub)
{
    const bool ascuns = copil->isHidden() && copil->testAttribute(Qt::WA_WState_ExplicitShowHide);
    const QRectF f = cadru(copil);
    copil->setParent(parinte);
    seteazaPas(copil, f);
    if (sub && sub->parentWidget() == parinte)
        copil->stackUnder(sub);
    if (!ascuns)
        copil->show();
}

namespace {

// The running frame animation of w with its recorded target.
Animatie *animatieCadru(const QWidget *w, QRectF *tinta)
{
    auto *a = animatiaDe(const_cast<QWidget *>(w), QStringLiteral("frame"));
    if (!a || !a->ruleaza())
        return nullptr;
    // Another kind of animation under the same key has no frame target.
    if (w->property(kTintaDe).value<quintptr>() != quintptr(a))
        return nullptr;
    if (tinta)
        *tinta = w->property(kTinta).toRectF();
    return a;
}

} // namespace

void seteazaTinta(QWidget *w, const QRectF &tinta, const QObject *a)
{
    w->setProperty(kTinta, tinta);
    w->setProperty(kTintaDe, QVariant::fromValue(quintptr(a)));
}

QRectF model(const QWidget *w)
{
    QRectF t;
    if (animatieCadru(w, &t))
        return t;
    return cadru(w);
}

void seteaza(QWidget *w, const QRectF &nou)
{
    QRectF t;
    if (Animatie *a = animatieCadru(w, &t)) {
        if (t == nou)
            return;
        a->opreste();
    }
    seteazaPas(w, nou);
}

} // namespace Cadru
