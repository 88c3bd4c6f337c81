#include "panel/panou.h"

#include "panel/semn.h"
#include "services/volume/coada_discuri.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/paleta.h"
#include "controls/vedere.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

Panou::Panou(std::unique_ptr<SetariGazduite> setari)
    : m_setariGazduite(std::move(setari))
{
    // The flow's counts and its destination watch change what the pass shows.
    connect(&m_flux, &FluxImport::numarareGata, this, [this] { aseaza(); });
    connect(&m_flux, &FluxImport::dosarTintaSchimbat, this, [this] { aseaza(); });
    connect(&m_flux, &FluxImport::schimbat, this, [this] { aseaza(); });
    legaStart();
    legaTinta();
    conecteazaListele();

    const DescriereEcran intern = ecranIntern();
    const GeometrieEcran g = geometrie(intern);
    menuH = g.menuH;
    pastilaW = g.pastilaW;
    rezervaSus = 60;

    win = new Fereastra(QRectF(g.centru - 340, g.sus - 1140, 680, 1200));
    ecranID = idEcran(intern);
    urmaresteEcrane();
    win->seteazaNivel(Nivel::Status + 1);

    radacina = new Radacina(QRectF(0, 0, 680, 1200));
    win->seteazaContinut(radacina);

    capsula = new Capsula(QRectF(340 - pastilaW / 2, 0, pastilaW, menuH + 78));
    Aspect a;
    a.fundal = QColor(Qt::black);
    a.raza = 16;
    a.colturi = Aspect::StangaJos | Aspect::DreaptaJos;
    a.decupeaza = true;
    capsula->seteazaAspect(a);
    gradient = QRectF(0, 0, pastilaW, menuH + 78);
    Cadru::adauga(radacina, capsula);

    QPointer<Panou> slab(this);
    capsula->laIntrare = [slab] {
        if (slab)
            slab->laIntrareCapsula();
    };
    capsula->laIesire = [slab] {
        if (slab)
            slab->programeazaAsteptarea();
    };

    semn = new Semn;
    construiesteSemn(19);
    Cadru::adauga(capsula, semn);

    continut = new Vedere(Cadru::limite(capsula));
    continut->seteazaAlpha(0);
    Cadru::seteazaMasca(continut, Cadru::LatimeSiInaltime);
    Cadru::adauga(capsula, continut);
    // The logo draws over the content: the open panel's black lower block
    // would hide it, and its footer lays the version out beside it.
    semn->raise();

    // The two lines the card import flow builds for the panel.
    nota = EtichetaSpatiata::cuInvelire();
    nota->seteazaFont(fontSistem(12.5));
    nota->seteazaCuloare(ORANGE());
    nota->seteazaMaxLinii(2);
    nota->hide();
    confirmare = EtichetaSpatiata::cuInvelire();
    confirmare->seteazaFont(fontSistem(13));
    confirmare->seteazaCuloare(GRI());
    confirmare->seteazaMaxLinii(2);
    confirmare->seteazaSelectabil(false);

    construiesteContinut();

    // The monitor and the key-window observer: the application's filter,
    // acting only on the panel window's native window.
    qApp->installEventFilter(this);
    campFolder->installEventFilter(this);
    QObject::connect(win, &Fereastra::aDevenitCheie, this, [this] { fereastraACheie(); });
    actualizeazaForma();
}

Panou::~Panou()
{
    // A drive or card scan still running would outlive the process's static
    // data at exit; it ends soon, unless stuck in the kernel.
    asteaptaCoadaDiscuri(5000);
    if (qApp)
        qApp->removeEventFilter(this);
    golesteOglinzile();
    delete win;
}

void Panou::seteazaAncoraSus(bool a)
{
    m_ancoraSus = a;
    potrivesteMascaJos();
    lipesteSemnul();
}

// A lower block hung from the upper one (anchored, or scrolling because it
// does not fit) follows the upper block while the capsule's height moves;
// otherwise it keeps its place above the bottom edge.
void Panou::potrivesteMascaJos()
{
    if (blocJos)
        Cadru::seteazaMasca(
            blocJos, m_ancoraSus || inaltimi.depasire > 0 ? Cadru::MargineJos : Cadru::Fix);
}

// The window keeps its shape equal to the capsule's by itself; this only
// (re)starts that, for callers that replaced the window's shape.
void Panou::actualizeazaForma()
{
    win->urmaresteForma(capsula);
}

void Panou::laIntrareCapsula()
{
    mouseAFostPe = true;
    if (cronAsteptare) {
        cronAsteptare->stop();
        cronAsteptare->deleteLater();
        cronAsteptare = nullptr;
    }
}

void Panou::fereastraACheie()
{
    if (!m_flux.inLucru && nivelInalt) {
        win->seteazaNivel(*nivelInalt);
        nivelInalt.reset();
    }
}

void Panou::extinde()
{
    restrans = false;
    aseaza();
    programeazaRestrangerea();
}

namespace {

// Views whose clicks the compact view delivers instead of expanding.
bool lasaClicul(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<Hover *>(w)
        || qobject_cast<EtichetaSpatiata *>(w) || qobject_cast<Semn *>(w)
        || qobject_cast<QLineEdit *>(w);
}

// The event is about to change the folder field's text: a typed character,
// a deletion, a paste or an input method's committed text.
bool incepeEditarea(QEvent *e)
{
    if (e->type() == QEvent::InputMethod)
        return !static_cast<QInputMethodEvent *>(e)->commitString().isEmpty();
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *t = static_cast<QKeyEvent *>(e);
    if (t->matches(QKeySequence::Paste) || t->key() == Qt::Key_Backspace
        || t->key() == Qt::Key_Delete)
        return true;
    return !t->text().isEmpty() && t->text().at(0).isPrint()
        && !(t->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

bool Panou::monitor(QEvent *e)
{
    const bool clic = e->type() == QEvent::MouseButtonPress;
    if (!deschis && pastila && clic) {
        const QPointF p = static_cast<QMouseEvent *>(e)->position();
        if (capsula->geometry().contains(radacina->mapFrom(win, p.toPoint()))) {
            deschide();
            return true;
        }
        return false;
    }
    if (m_flux.inLucru) {
        if (restrans) {
            QWidget *lovit = nullptr;
            if (clic) {
                const QPoint p
                    = radacina->mapFrom(win, static_cast<QMouseEvent *>(e)->position().toPoint());
                lovit = radacina->childAt(p);
            } else {
                lovit = win->focusWidget();
            }
            for (QWidget *w = lovit; w && w != radacina; w = w->parentWidget())
                if (lasaClicul(w))
                    return false;
            restrans = false;
            aseaza();
            programeazaRestrangerea();
            return true;
        }
        programeazaRestrangerea();
    }
    if (cronAsteptare)
        programeazaAsteptarea();
    return false;
}

bool Panou::eventFilter(QObject *o, QEvent *e)
{
    if (o == campFolder) {
        // The saved destination leaves the field before the first edit lands
        // in it, each time the field shows it again (after a folder was set
        // by typing, the field still has the focus).
        if (campArataTinta && incepeEditarea(e))
            campIncepeEditarea();
        return false;
    }
    QWindow *fereastra = win->windowHandle();
    if (!fereastra || o != fereastra)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        m_apasareInghitita = monitor(e);
        return m_apasareInghitita;
    case QEvent::MouseButtonDblClick:
        // Its press came first; a button would take the second click as a press.
        return static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && m_apasareInghitita;
    case QEvent::KeyPress: {
        if (monitor(e))
            return true;
        auto *t = static_cast<QKeyEvent *>(e);
        // Return and Escape are the keys of "Alege" and of the invisible
        // close button; a shortcut would fire before the monitor saw them.
        if (btnCreeaza->potriveste(t)) {
            m_flux.creeaza(campScris());
            return true;
        }
        if (m_escape->potriveste(t)) {
            inchide();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
