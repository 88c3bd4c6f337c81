#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;
class QWindow;

// Pointer tracking by geometry. One application event filter tests the
// cursor against each registered view's visible rectangle (its own rect cut
// by its ancestors'), because a widget covered by a sibling gets no enter
// events and the panel's views often lie under others. Views react also while
// the application is not active.
class Urmarire : public QObject
{
    Q_OBJECT
public:
    static Urmarire &instanta();

    // laSchimbare(true) on entering, (false) on leaving. The registration ends
    // when the view is destroyed or through scoate.
    void inregistreaza(QWidget *w, std::function<void(bool inauntru)> laSchimbare);
    void scoate(QWidget *w);
    bool inauntru(const QWidget *w) const;

    // Re-tests every view against the pointer at global position poz, which
    // lies over fereastra (nullptr: over none of ours).
    void verificaLa(const QPointF &poz, QWindow *fereastra);
    // Re-tests at the last known pointer position (after views moved).
    void verifica();

    // The rectangle of w that can be hit, in global coordinates.
    static QRect vizibil(const QWidget *w);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Urmarire();
    struct Intrare
    {
        QPointer<QWidget> vedere;
        std::function<void(bool)> laSchimbare;
        bool inauntru = false;
    };
    void programeazaVerificare();
    QList<Intrare> m_intrari;
    QPointF m_poz;
    QPointer<QWindow> m_fereastra;
    bool m_programat = false;
};
