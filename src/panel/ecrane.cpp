/*
 * Turns the platform's screens into display descriptions with y pointing up, and derives from each
 * the band height, pill width, centre and top edge. Callers reach the displays through the current
 * provider, which is the Qt one unless another was installed. While describing a screen, the Qt
 * provider asks the process-wide registry for its number.
 */
#include "panel/ecrane.h"

#include "controls/cadru.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <algorithm>

GeometrieEcran geometrie(const DescriereEcran &e)
{
    const QRectF &f = e.cadru;
    const double top = e.susSigur;
    // y up: the top edge is the rectangle's largest y, which QRectF calls bottom().
    const double b = top > 0 ? top : f.bottom() - e.cadruVizibil.bottom();
    GeometrieEcran g;
    g.centru = f.center().x();
    g.pastilaW = 220;
    // Both strips are needed to measure the notch: strips ending at 600 and starting at 840 give
    // width 240 and centre 720. A gap under 160 widens the pill but keeps its centre.
    if (top > 0 && e.zonaStanga && e.zonaDreapta) {
        const double l = e.zonaStanga->right();
        const double r = e.zonaDreapta->left();
        g.pastilaW = std::max(r - l, 160.0);
        g.centru = (l + r) * 0.5;
    }
    // With a 30-high bar and no notch, this gives 90.
    g.menuH = b + 60;
    g.sus = f.bottom();
    return g;
}

RegistruEcrane &RegistruEcrane::instanta()
{
    static RegistruEcrane r;
    return r;
}

quint32 RegistruEcrane::id(const QString &nume, int aCata)
{
    // The separator cannot occur in a connector name.
    const QString cheie = aCata == 0 ? nume : nume + QChar(0x1f) + QString::number(aCata);
    auto it = m_iduri.constFind(cheie);
    if (it != m_iduri.constEnd())
        return *it;
    const quint32 id = m_urmator++;
    m_iduri.insert(cheie, id);
    return id;
}

namespace {
FurnizorEcrane *g_furnizor = nullptr;
}

FurnizorEcrane &FurnizorEcrane::curent()
{
    static FurnizorQt qt;
    return g_furnizor ? *g_furnizor : qt;
}

void FurnizorEcrane::foloseste(FurnizorEcrane *f)
{
    g_furnizor = f;
}

bool numeIntern(const QString &nume)
{
    return nume.startsWith(QLatin1String("eDP")) || nume.startsWith(QLatin1String("LVDS"))
        || nume.startsWith(QLatin1String("DSI"));
}

DescriereEcran FurnizorQt::descrie(QScreen *s, int aCata)
{
    DescriereEcran d;
    d.nume = s->name();
    d.id = RegistruEcrane::instanta().id(d.nume, aCata);
    d.cadru = Cadru::ecranDin(s->geometry());
    d.cadruVizibil = Cadru::ecranDin(s->availableGeometry());
    d.intern = numeIntern(d.nume);
    d.principal = s == QGuiApplication::primaryScreen();
    d.ecran = s;
    return d;
}

QList<DescriereEcran> FurnizorQt::ecrane() const
{
    QList<DescriereEcran> l;
    QHash<QString, int> vazute;
    // The post-increment gives the first screen of a name place 0, the next 1, so namesakes get
    // different registry keys.
    for (QScreen *s : QGuiApplication::screens())
        l.append(descrie(s, vazute[s->name()]++));
    return l;
}

QPointF FurnizorQt::mouse() const
{
    const QPoint p = QCursor::pos();
    // After the flip, topLeft() holds the pixel's lower edge; adding 1 gives its upper edge, so
    // row 0 of the primary screen lands exactly on its top.
    return Cadru::ecranDin(QRect(p, QSize(1, 1))).topLeft() + QPointF(0, 1);
}
