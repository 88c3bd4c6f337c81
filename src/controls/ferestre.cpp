#include "controls/ferestre.h"

#include "controls/cadru.h"

#include <QResizeEvent>
#include <QWindow>

namespace {

// What the panel's window and the gallery's share: a content view that fills
// the window and resizes with it, and being made key.
void puneContinut(QWidget *fereastra, QWidget *w)
{
    Cadru::seteaza(w, Cadru::limite(fereastra));
    Cadru::seteazaMasca(w, Cadru::LatimeSiInaltime);
    Cadru::adauga(fereastra, w);
}

void faCheieFereastra(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    if (QWindow *n = w->windowHandle())
        n->requestActivate();
}

} // namespace

void seteazaNivelFereastra(QWidget *w, bool deasupra)
{
    Qt::WindowFlags f = w->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, deasupra);
    if (f == w->windowFlags())
        return;
    if (QWindow *n = w->windowHandle()) {
        // QWidget::setWindowFlags would hide the window; the native window
        // takes the change in place, and the widget is only told of it.
        w->overrideWindowFlags(f);
        n->setFlags(f);
        if (deasupra && w->isVisible())
            w->raise();
    } else {
        w->setWindowFlags(f);
    }
}

Fereastra::Fereastra(const QRectF &cadru, QWidget *parinte)
    : QWidget(parinte, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);
    Cadru::seteazaFereastra(this);
    if (!cadru.isEmpty())
        seteazaCadru(cadru);
}

void Fereastra::seteazaCadru(const QRectF &c)
{
    // No constraint: the frame may cover the top bar and pass the screen's edge.
    Cadru::seteaza(this, c);
}

QRectF Fereastra::cadru() const
{
    return Cadru::cadru(this);
}

void Fereastra::seteazaContinut(QWidget *w)
{
    m_continut = w;
    if (w)
        puneContinut(this, w);
}

void Fereastra::seteazaForma(const QPainterPath &forma)
{
    m_forma = forma;
    if (forma.isEmpty())
        clearMask();
    else
        setMask(QRegion(forma.toFillPolygon().toPolygon(), Qt::WindingFill));
}

void Fereastra::seteazaNivel(int nivel)
{
    m_nivel = nivel;
    seteazaNivelFereastra(this, nivel > Nivel::Normal);
}

void Fereastra::faCheie()
{
    faCheieFereastra(this);
}

void Fereastra::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}

PanouGalerie::PanouGalerie(const QRectF &cadru, QWidget *parinte)
    : QWidget(parinte, Qt::Window)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Cadru::seteazaFereastra(this);
    if (!cadru.isEmpty())
        seteazaCadru(cadru);
}

void PanouGalerie::seteazaCadru(const QRectF &c)
{
    Cadru::seteaza(this, c);
}

void PanouGalerie::seteazaContinut(QWidget *w)
{
    m_continut = w;
    if (w)
        puneContinut(this, w);
}

void PanouGalerie::faCheie()
{
    faCheieFereastra(this);
}

void PanouGalerie::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}

Radacina::Radacina(const QRectF &cadru, QWidget *parinte)
    : Vedere(parinte)
{
    Cadru::seteazaIntors(this, true);
    if (!cadru.isNull())
        Cadru::seteaza(this, cadru);
}

DocLista::DocLista(const QRectF &cadru, QWidget *parinte)
    : Vedere(parinte)
{
    Cadru::seteazaIntors(this, true);
    if (!cadru.isNull())
        Cadru::seteaza(this, cadru);
}
