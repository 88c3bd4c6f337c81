/*
 * Keeps a list of views with callbacks and tells them when the pointer enters or leaves their
 * visible rectangle. An application-wide event filter feeds pointer events seen by windows to
 * verificaLa, which stores the position and window, compares each live view with its last state
 * and calls back on a change. Layout events and new registrations go through a deferred check that
 * repeats the test at the stored position.
 */
#include "controls/urmarire.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

Urmarire &Urmarire::instanta()
{
    static Urmarire *u = new Urmarire;
    return *u;
}

Urmarire::Urmarire()
{
    qApp->installEventFilter(this);
}

void Urmarire::inregistreaza(QWidget *w, std::function<void(bool)> laSchimbare)
{
    // Drops an earlier registration of w, so the new one starts as outside; the deferred check
    // then reports true if the pointer already lies over the view.
    scoate(w);
    m_intrari.append({ w, std::move(laSchimbare), false });
    programeazaVerificare();
}

void Urmarire::scoate(QWidget *w)
{
    for (int i = m_intrari.size() - 1; i >= 0; --i)
        if (m_intrari[i].vedere == w)
            m_intrari.removeAt(i);
}

bool Urmarire::inauntru(const QWidget *w) const
{
    for (const Intrare &i : m_intrari)
        if (i.vedere == w)
            return i.inauntru;
    return false;
}

QRect Urmarire::vizibil(const QWidget *w)
{
    if (!w->isVisible())
        return QRect();
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    // The walk ends at the window, since a window's own parent does not cut what it shows.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return r;
}

void Urmarire::verificaLa(const QPointF &poz, QWindow *fereastra)
{
    m_poz = poz;
    m_fereastra = fereastra;
    // Calls may add or remove views: work on the registrations by index.
    for (int i = 0; i < m_intrari.size(); ++i) {
        Intrare &in = m_intrari[i];
        QWidget *w = in.vedere;
        if (!w)
            continue;
        QWidget *fer = w->window();
        const bool aici = fereastra && fer->windowHandle() == fereastra
                && vizibil(w).contains(poz.toPoint());
        if (aici == in.inauntru)
            continue;
        // The new state is stored and the callback copied before the call, because the callback
        // may register or remove views, which can move or destroy the entry behind in.
        in.inauntru = aici;
        auto f = in.laSchimbare;
        if (f)
            f(aici);
    }
    m_intrari.removeIf([](const Intrare &i) { return !i.vedere; });
}

void Urmarire::verifica()
{
    verificaLa(m_poz, m_fereastra);
}

void Urmarire::programeazaVerificare()
{
    if (m_programat)
        return;
    m_programat = true;
    // A burst of layout events shares one check, run from the event loop after the widgets have
    // handled them.
    QTimer::singleShot(0, this, [this] {
        m_programat = false;
        verifica();
    });
}

bool Urmarire::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
        // The window sees every pointer event first, whatever widget lies under it.
        if (auto *fer = qobject_cast<QWindow *>(o)) {
            if (e->type() == QEvent::Enter) {
                auto *ev = static_cast<QEnterEvent *>(e);
                verificaLa(ev->globalPosition(), fer);
            } else {
                auto *ev = static_cast<QMouseEvent *>(e);
                verificaLa(ev->globalPosition(), fer);
            }
        }
        break;
    case QEvent::Leave:
        if (auto *fer = qobject_cast<QWindow *>(o); fer && fer == m_fereastra)
            verificaLa(m_poz, nullptr);
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (o->isWidgetType())
            programeazaVerificare();
        break;
    default:
        break;
    }
    return false;
}
