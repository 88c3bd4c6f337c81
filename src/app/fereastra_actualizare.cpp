/*
 * Shows an update one step at a time and turns clicks into callbacks on the StareActualizare it
 * holds. When the state emits pasSchimbat, VedereActualizare rebuilds its header, middle and
 * button row, and FereastraActualizare then refits the window's height in a queued call. arata
 * makes the window with its view and inchide drops both, while the state stays, so a later arata
 * draws the step reached meanwhile. The buttons do not change the step themselves: they call
 * laAlegere, laAnulare or laConfirmare when one is set.
 */
#include "app/fereastra_actualizare.h"

#include "app/actualizare_elemente.h"
#include "controls/animatie.h"
#include "platform/pachet.h"
#include "services/actualizare/prefix.h"

#include <QAbstractButton>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

FereastraActualizare *g_shared = nullptr;

QPixmap iconAplicatie()
{
    // Loaded on the first call and kept, since the header is rebuilt on every step change. If the
    // packaged icon is absent or unreadable, the system's file icon for the prefixCurent() path is
    // used.
    static const QPixmap p = [] {
        QPixmap r;
        const QString cale = Pachet::resursa(QStringLiteral("AppIcon"), QStringLiteral("icns"));
        if (!cale.isEmpty() && r.load(cale))
            return r;
        return QFileIconProvider().icon(QFileInfo(prefixCurent())).pixmap(QSize(72, 72));
    }();
    return p;
}

QString mb(quint64 octeti)
{
    char b[64];
    // Decimal megabytes with a comma: 12345678 bytes give 12.345678, printed as "12,3 MB".
    std::snprintf(b, sizeof b, "%.1f MB", double(octeti) / 1000000.0);
    return QString::fromLatin1(b).replace(u'.', u',');
}

QLabel *titlu(const QString &text, QWidget *p)
{
    auto *l = new QLabel(p);
    l->setObjectName(QStringLiteral("titlu"));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = fontActualizare(24, Greutate::Semibold, 0.6);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, CuloriActualizare::text());
    l->setPalette(pal);
    l->setText(text);
    return l;
}

} // namespace

FereastraActualizare::FereastraActualizare()
{
    // Queued on purpose. This connection is made before the view's own, so a direct call would
    // measure the old content; from the event loop, the view has already rebuilt. m_urmarire is
    // the context object, so a call still waiting is dropped when it is destroyed.
    QObject::connect(
        &stare, &StareActualizare::pasSchimbat, &m_urmarire, [this] { potriveste(true); },
        Qt::QueuedConnection);
}

FereastraActualizare::~FereastraActualizare()
{
    // The window has no parent, so it is deleted here, while stare, which its view refers to, is
    // still alive.
    delete m_fereastra.data();
    // The constructor is public, so an instance other than the shared one may end here and must
    // leave the pointer alone.
    if (g_shared == this)
        g_shared = nullptr;
}

FereastraActualizare &FereastraActualizare::shared()
{
    if (!g_shared)
        g_shared = new FereastraActualizare();
    return *g_shared;
}

bool FereastraActualizare::existaShared()
{
    return g_shared != nullptr;
}

void FereastraActualizare::arata(bool aduInFata)
{
    // Closing from the title bar only hides the widget, so the same window is shown again; a new
    // one is made the first time and after inchide.
    if (!m_fereastra) {
        auto *w = new QWidget(nullptr,
            Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
        w->setWindowTitle(QStringLiteral("Actualizare Dravona"));
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, CuloriActualizare::fundal());
        pal.setColor(QPalette::WindowText, CuloriActualizare::text());
        pal.setColor(QPalette::Base, CuloriActualizare::fundal());
        pal.setColor(QPalette::Text, CuloriActualizare::text());
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        w->setFixedWidth(600);
        w->resize(600, 300);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto *g = new VedereActualizare(stare, w);
        l->addWidget(g);
        m_fereastra = w;
        m_gazda = g;
        // The view has built its step in its constructor, so the height is already known here. A
        // layout with nothing that depends on width answers -1, and the window then keeps its 600
        // by 300 size.
        const int h = l->totalHeightForWidth(600);
        if (h > 0) {
            w->setFixedHeight(h);
            if (QScreen *s = QGuiApplication::primaryScreen()) {
                const QRect a = s->availableGeometry();
                w->move(a.center().x() - 300, a.center().y() - h / 2);
            }
        }
    }
    m_fereastra->show();
    m_fereastra->raise();
    if (aduInFata)
        m_fereastra->activateWindow();
}

void FereastraActualizare::inchide()
{
    if (m_fereastra) {
        m_fereastra->hide();
        // Deleted later, so that a click handler of this window still on the stack can finish. The
        // pointers are cleared at once, so an arata before the deletion makes a new window.
        m_fereastra->deleteLater();
    }
    m_fereastra = nullptr;
    m_gazda = nullptr;
}

void FereastraActualizare::potriveste(bool animat)
{
    if (!m_fereastra || !m_gazda || !m_fereastra->layout())
        return;
    QWidget *w = m_fereastra;
    // The content was rebuilt just now: drop the heights cached for the old one.
    m_gazda->layout()->invalidate();
    w->layout()->invalidate();
    const int h = w->layout()->totalHeightForWidth(600);
    if (h <= 0)
        return;
    // The start is the present height, so a step that changes in mid-animation continues from
    // where the window stands. Without animation, when hidden or already at the right height, the
    // size is set directly and the "inaltime" slot is given no animation.
    const int h0 = w->height();
    if (!animat || !w->isVisible() || h0 == h) {
        inlocuiesteAnimatia(w, QStringLiteral("inaltime"), nullptr);
        w->setFixedHeight(h);
        return;
    }
    auto *a = new Animatie(0.2, easeOut(), 0, w);
    QPointer<QWidget> pw(w);
    a->laPas([pw, h0, h](double p) {
        // From 300 to 420, the halfway point p = 0.5 gives 360.
        if (pw)
            pw->setFixedHeight(int(std::lround(h0 + (h - h0) * p)));
    });
    inlocuiesteAnimatia(w, QStringLiteral("inaltime"), a);
    a->porneste();
}

QStringList FereastraActualizare::noutati(const QString &html)
{
    // The lazy match ends at the first closing tag, so neighbouring items stay apart, and the dot
    // also matches line breaks inside an item.
    static const QRegularExpression li(
        QStringLiteral("<li>(.*?)</li>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression eticheta(QStringLiteral("<[^>]+>"));
    QStringList r;
    if (!li.isValid())
        return r;
    auto it = li.globalMatch(html);
    while (it.hasNext()) {
        QString t = it.next().captured(1);
        // Tags go before the entities are decoded, so an escaped "&lt;b&gt;" survives as the
        // visible text "<b>". The ampersand is decoded last: "&amp;lt;" ends as "&lt;" and is not
        // decoded twice into "<".
        t.remove(eticheta);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        t = t.trimmed();
        if (!t.isEmpty())
            r.append(t);
    }
    return r;
}

VedereActualizare::VedereActualizare(StareActualizare &stare, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(36, 44, 36, 32);
    l->setSpacing(28);
    connect(&m_stare, &StareActualizare::pasSchimbat, this, &VedereActualizare::reconstruieste);
    // The layout must exist by now, because reconstruieste fetches it with layout() and fills it.
    reconstruieste();
}

void VedereActualizare::reconstruieste()
{
    using S = StareActualizare;
    auto *l = static_cast<QVBoxLayout *>(layout());
    const S::Pas &pas = m_stare.pas();
    const int caz = int(pas.index());

    QString t, sub;
    // The middle element: a bar (fraction or moving, optional label), the
    // release notes, or nothing.
    bool bara = false;
    std::optional<double> fractie;
    QString eticheta;
    QStringList note;
    struct Buton
    {
        QString text;
        bool principal;
        std::function<void()> actiune;
        int tasta; // 0 none, 1 Escape, 2 Return
    };
    // Escape goes to the button that cancels or postpones, Return to the principal one. Skipping a
    // version has no key, and the preparing and installing steps have no buttons.
    QList<Buton> butoane;
    S *st = &m_stare;
    // The closures hold the state's pointer and look up the callback when clicked, so a handler
    // set after the buttons were built is still called.
    const auto alege = [st](S::Alegere a) {
        return [st, a] {
            if (st->laAlegere)
                st->laAlegere(a);
        };
    };
    const auto anuleaza = [st] {
        if (st->laAnulare)
            st->laAnulare();
    };
    const auto confirma = [st] {
        if (st->laConfirmare)
            st->laConfirmare();
    };
    const QString importuri
        = QStringLiteral("Importurile merg mai departe.\nDravona te anunță când e gata.");

    if (std::holds_alternative<S::Cauta>(pas)) {
        t = QStringLiteral("Se caută actualizări");
        sub = QStringLiteral("Se citește lista versiunilor Dravona.");
        bara = true;
        butoane = { { QStringLiteral("Anulează"), false, anuleaza, 1 } };
    } else if (const auto *g = std::get_if<S::Gasita>(&pas)) {
        t = g->importanta ? QStringLiteral("Actualizare importantă: ") + g->versiune
                          : QStringLiteral("Dravona ") + g->versiune + QStringLiteral(" e gata");
        sub = QStringLiteral("Acum folosești ") + g->curenta
            + QStringLiteral(".\nDiscurile și setările rămân cum sunt.");
        note = g->noutati;
        if (!g->importanta)
            butoane.append(
                { QStringLiteral("Sari peste versiunea asta"), false, alege(S::Alegere::sari), 0 });
        butoane.append({ QStringLiteral("Mai târziu"), false, alege(S::Alegere::maiTarziu), 1 });
        butoane.append({ g->descarcata ? QStringLiteral("Instalează și redeschide")
                                       : QStringLiteral("Instalează"),
            true, alege(S::Alegere::instaleaza), 2 });
    } else if (const auto *d = std::get_if<S::Descarca>(&pas)) {
        t = QStringLiteral("Se descarcă actualizarea");
        sub = importuri;
        bara = true;
        // With a total of 0 there is no fraction, which also avoids the division; the bar then
        // only moves.
        if (d->total > 0) {
            fractie = double(d->primit) / double(d->total);
            eticheta = mb(d->primit) + QStringLiteral(" din ") + mb(d->total);
        } else {
            eticheta = QStringLiteral("Se pornește descărcarea…");
        }
        butoane = { { QStringLiteral("Anulează"), false, anuleaza, 1 } };
    } else if (const auto *p = std::get_if<S::Pregateste>(&pas)) {
        t = QStringLiteral("Se pregătește actualizarea");
        sub = importuri;
        bara = true;
        if (p->progres > 0)
            fractie = p->progres;
        eticheta = QStringLiteral("Se verifică semnătura și se pregătește instalarea…");
    } else if (std::holds_alternative<S::GataDeInstalat>(pas)) {
        t = QStringLiteral("Gata de instalat");
        sub = QStringLiteral("Dravona se închide, se instalează și se redeschide.\nNu instala în "
                             "timpul unui import.");
        butoane = { { QStringLiteral("Mai târziu"), false, alege(S::Alegere::maiTarziu), 1 },
            { QStringLiteral("Instalează și redeschide"), true, alege(S::Alegere::instaleaza),
                2 } };
    } else if (std::holds_alternative<S::Instaleaza>(pas)) {
        t = QStringLiteral("Se instalează");
        sub = QStringLiteral("Dravona se redeschide singură în câteva secunde.");
        bara = true;
    } else if (const auto *z = std::get_if<S::LaZi>(&pas)) {
        t = QStringLiteral("Ai cea mai nouă versiune");
        sub = QStringLiteral("Dravona ") + z->versiune + QStringLiteral(" e ultima versiune.");
        butoane = { { QStringLiteral("Bine"), true, confirma, 2 } };
    } else if (const auto *e = std::get_if<S::Eroare>(&pas)) {
        t = QStringLiteral("Actualizarea nu a reușit");
        sub = e->mesaj;
        butoane = { { QStringLiteral("Bine"), true, confirma, 2 } };
    }

    // The bar of a step that stays the same grows from where it was drawn.
    const bool acelasiPas = caz == m_cazAnterior;
    // -1 means there is no earlier fraction, as on the first build or after another step. A
    // download going from 25 to 50 of 100 passes 0.25 as the start and 0.5 as the target.
    const double dinFractie = acelasiPas ? m_fractieAnterioara : -1;
    m_cazAnterior = caz;
    m_fractieAnterioara = fractie.value_or(-1);

    // A click on one of these buttons can lead straight to this rebuild, so they are deleted
    // later, not under the running click. Hiding them now takes them off the screen and silences
    // their shortcuts, which would otherwise compete with the new row's for the same key.
    for (QWidget *v : { m_antet, m_mijloc, m_butoane }) {
        if (v) {
            l->removeWidget(v);
            v->hide();
            v->deleteLater();
        }
    }
    // Some steps make no middle element; a pointer left over from the last one would be used again
    // at the next rebuild.
    m_mijloc = nullptr;

    m_antet = new QWidget(this);
    {
        auto *h = new QHBoxLayout(m_antet);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(22);
        auto *ic = new QLabel(m_antet);
        ic->setObjectName(QStringLiteral("icon"));
        ic->setFixedSize(72, 72);
        ic->setScaledContents(true);
        ic->setPixmap(iconAplicatie());
        h->addWidget(ic, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout();
        v->setContentsMargins(0, 6, 0, 0);
        v->setSpacing(10);
        v->addWidget(titlu(t, m_antet));
        auto *s
            = new TextAerisit(sub, 14, Greutate::Regular, CuloriActualizare::secundar(), m_antet);
        s->setObjectName(QStringLiteral("subtitlu"));
        v->addWidget(s);
        v->addStretch(1);
        h->addLayout(v, 1);
    }
    l->addWidget(m_antet);

    if (bara) {
        m_mijloc = new QWidget(this);
        auto *v = new QVBoxLayout(m_mijloc);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        auto *b = new BaraActualizare(fractie, dinFractie, m_mijloc);
        b->setObjectName(QStringLiteral("bara"));
        v->addWidget(b);
        if (!eticheta.isEmpty()) {
            auto *e = new TextAerisit(
                eticheta, 13, Greutate::Regular, CuloriActualizare::secundar(), m_mijloc);
            e->setObjectName(QStringLiteral("eticheta"));
            v->addWidget(e);
        }
        l->addWidget(m_mijloc);
    } else if (!note.isEmpty()) {
        m_mijloc = new CasetaNoutati(note, this);
        m_mijloc->setObjectName(QStringLiteral("noutati"));
        l->addWidget(m_mijloc);
    }

    m_butoane = new QWidget(this);
    {
        auto *h = new QHBoxLayout(m_butoane);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(14);
        h->addStretch(1);
        for (const Buton &b : butoane) {
            auto *w = new ButonDravona(b.text, b.principal, m_butoane);
            // The connection keeps its own copy of the action, so it outlives the local list.
            QObject::connect(w, &QAbstractButton::clicked, w, b.actiune);
            h->addWidget(w);
            QList<QKeySequence> taste;
            if (b.tasta == 1)
                taste = { QKeySequence(Qt::Key_Escape) };
            else if (b.tasta == 2)
                taste = { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) };
            for (const QKeySequence &k : taste) {
                // Owned by the row, so the shortcuts go away with their buttons. They trigger
                // click(), which takes the same path as the mouse.
                auto *sc = new QShortcut(k, m_butoane);
                QObject::connect(sc, &QShortcut::activated, w, &QAbstractButton::click);
            }
        }
    }
    l->addWidget(m_butoane);
    // Children made after the window was shown stay hidden until told.
    for (QWidget *v : { m_antet, m_mijloc, m_butoane }) {
        if (v)
            v->show();
    }
}
