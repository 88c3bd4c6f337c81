#include "panel/oglinda.h"

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel_mic.h"
#include "controls/paleta.h"
#include "controls/strat.h"
#include "services/date/stare.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kFel = 0.35;

// The picture of the open panel during the closing animation: drawn at its
// own size from the top-left, never scaled.
class Imagine : public QWidget
{
public:
    Imagine(const std::optional<QPixmap> &poza, QWidget *parinte)
        : QWidget(parinte)
        , m_poza(poza)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_poza || m_poza->isNull())
            return;
        QPainter p(this);
        p.drawPixmap(QPointF(0, 0), *m_poza);
    }

private:
    std::optional<QPixmap> m_poza;
};

} // namespace

ClicView::ClicView(QWidget *parinte)
    : Vedere(parinte)
{ }

void ClicView::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    m_apasat = true;
    if (e->button() == Qt::LeftButton && laClic)
        laClic();
}

void ClicView::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    m_apasat = false;
}

void ClicView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The window system sends the second click of a double click either as a
    // press followed by this event, or as this event alone: it counts once.
    e->accept();
    if (!m_apasat && e->button() == Qt::LeftButton && laClic)
        laClic();
    m_apasat = true;
}

Oglinda::Oglinda(const TextCompus &semnAlb)
    : win(new Fereastra(QRectF(0, 0, 220, 100)))
    , capsula(new Vedere)
    , semn(new EtichetaCompusa)
    , procent(new EtichetaSpatiata)
    , cadre(new EtichetaSpatiata)
    , inel(new InelMic(QRectF(0, 0, 30, 30)))
{
    // Shown in front without taking the focus from whatever has it.
    win->setAttribute(Qt::WA_ShowWithoutActivating);
    win->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    win->seteazaNivel(Nivel::Status + 1);

    auto *clic = new ClicView;
    clic->laClic = [this] {
        if (laClic)
            laClic();
    };
    win->seteazaContinut(clic);

    Aspect a;
    a.fundal = QColor(Qt::black);
    a.raza = raza;
    a.colturi = Aspect::StangaJos | Aspect::DreaptaJos;
    capsula->seteazaAspect(a);
    // Clicks go through every view of the pill to its content view.
    capsula->setAttribute(Qt::WA_TransparentForMouseEvents);
    Cadru::adauga(clic, capsula);

    procent->seteazaFont(fontSistem(15, Greutate::Semibold));
    procent->seteazaCuloare(QColor(Qt::white));
    cadre->seteazaFont(fontSistem(10.5, Greutate::Regular));
    QColor alb6(Qt::white);
    alb6.setAlphaF(0.6f);
    cadre->seteazaCuloare(alb6);
    semn->seteazaText(semnAlb);
    semn->seteazaAliniere(Qt::AlignHCenter);
    for (EtichetaSpatiata *e : { procent, cadre }) {
        // Fixed digits, so counts that change do not make the column jitter.
        e->seteazaCifreFixe(true);
        e->seteazaSpatiere(0);
        e->seteazaAliniere(Qt::AlignHCenter);
    }
    for (QWidget *w : { static_cast<QWidget *>(semn), static_cast<QWidget *>(procent),
             static_cast<QWidget *>(cadre) })
        Cadru::adauga(capsula, w);
    inel->hide();
    Cadru::adauga(capsula, inel);

    // The window is only as large as the capsule, through every move and
    // resize: outside it clicks reach the windows behind, and without a
    // compositor nothing black is drawn there.
    win->urmaresteForma(capsula);
}

Oglinda::~Oglinda()
{
    // The pill may go from inside its own click (the panel then moves to
    // this display): the window goes once that event is over, and nothing
    // of it reaches this object any more.
    if (auto *c = qobject_cast<ClicView *>(win->continut()))
        c->laClic = nullptr;
    win->hide();
    win->deleteLater();
}

double Oglinda::latText()
{
    if (!m_latText) {
        double w = 0;
        auto masoara = [&w](const EtichetaSpatiata *e, std::initializer_list<const char *> texte) {
            TextAtribuit t = e->atribuit();
            for (const char *s : texte)
                w = std::max(w, t.latime(QString::fromUtf8(s)));
        };
        masoara(procent, { "100%", "GATA", "ATENȚIE" });
        masoara(cadre, { "9999 / 9999 cadre", "poți scoate cardul", "vezi panoul" });
        m_latText = std::ceil(w) + 4;
    }
    return *m_latText;
}

void Oglinda::aseazaPe(const Geometrie &g)
{
    m_g = g;
    m_mod.reset();
}

void Oglinda::arata(const Mod &m)
{
    if (m_inAnimatie)
        return;
    bool animat = false;
    if (m_mod) {
        if (*m_mod == m)
            return;
        animat = m_mod->index() != m.index() && win->isVisible();
    }
    m_mod = m;
    aseaza(m, animat);
    win->show();
    win->raise();
}

void Oglinda::aseaza(const Mod &m, bool animat)
{
    const double W = m_g.pastilaW;
    const double H = std::holds_alternative<Repaus>(m) ? repausH : progresH;
    const QRectF F(m_g.centru - W / 2, m_g.sus + 60 - (m_g.menuH + H), W, m_g.menuH + H);

    if (animat) {
        // What the capsule shows now fades into the new texts and frames.
        Strat::din(capsula)->adaugaTranzitie(QStringLiteral("fel"), kFel);
        Cadru::seteazaMasca(capsula, Cadru::LatimeSiInaltime);
        Grup(kFel, easeInOut()).cadru(win, F).porneste();
    } else {
        Cadru::seteaza(win, F);
        Cadru::seteaza(capsula, QRectF(0, 0, W, m_g.menuH + H));
    }
    for (QWidget *w : { static_cast<QWidget *>(semn), static_cast<QWidget *>(procent),
             static_cast<QWidget *>(cadre), static_cast<QWidget *>(inel) })
        Cadru::seteazaMasca(w, Cadru::MargineSus);

    if (const Repaus *r = std::get_if<Repaus>(&m)) {
        Q_UNUSED(r);
        semn->show();
        procent->hide();
        cadre->hide();
        inel->hide();
        pozitioneazaSemn();
    } else {
        semn->hide();
        procent->show();
        cadre->show();
        inel->show();
        for (EtichetaSpatiata *e : { procent, cadre })
            if (e->aliniere() != Qt::AlignLeft)
                e->seteazaAliniere(Qt::AlignLeft);
        if (const Progres *p = std::get_if<Progres>(&m)) {
            procent->schimbaText(QString::number(p->procent) + u'%');
            cadre->schimbaText(QString::number(p->facute) + QStringLiteral(" / ")
                + QString::number(p->total) + QStringLiteral(" cadre"));
            inel->seteazaFractie(p->procent / 100.0);
            inel->seteazaCuloare(ORANGE());
        } else {
            const bool ok = std::get<Gata>(m).ok;
            procent->schimbaText(ok ? QStringLiteral("GATA") : QStringLiteral("ATENȚIE"));
            cadre->schimbaText(
                ok ? QStringLiteral("poți scoate cardul") : QStringLiteral("vezi panoul"));
            inel->seteazaFractie(1);
            inel->seteazaCuloare(ok ? VERDE() : ROSU());
        }
        const double L = latText();
        const double x0 = (W - (L + 40)) * 0.5;
        Cadru::seteaza(inel, QRectF(x0, 16, 30, 30));
        Cadru::seteaza(procent, QRectF(x0 + 40, 29, L + 4, procent->sizeHint().height()));
        Cadru::seteaza(cadre, QRectF(x0 + 40, 13, L + 4, cadre->sizeHint().height()));
    }
}

void Oglinda::pozitioneazaSemn()
{
    const QSizeF s = semn->sizeHint();
    Cadru::seteaza(semn,
        QRectF(
            (m_g.pastilaW - s.width()) * 0.5, (40 - s.height()) * 0.5 + 1, s.width(), s.height()));
}

void Oglinda::ascunde()
{
    win->hide();
    m_mod.reset();
    m_inAnimatie = false;
    ++m_generatie;
}

void Oglinda::arataInchidere(
    double latW, double latH, const std::optional<QPixmap> &poza, const Resort &arc)
{
    const double W = m_g.pastilaW;
    const double B = m_g.menuH;
    const quint64 gen = ++m_generatie;
    m_inAnimatie = true;
    m_mod.reset();

    const double H0 = latH + B;
    Cadru::seteaza(win, QRectF(m_g.centru - latW / 2, m_g.sus + 60 - H0, latW, H0));
    Strat::din(capsula)->elimina(QStringLiteral("fel"));
    Cadru::seteaza(capsula, QRectF(0, 0, latW, H0));
    semn->hide();
    procent->hide();
    cadre->hide();
    inel->hide();

    delete m_imagine;
    auto *img = new Imagine(poza, capsula);
    Cadru::seteaza(img, QRectF(0, 0, latW, H0));
    Cadru::seteazaMasca(img, Cadru::Fix);
    Cadru::adauga(capsula, img);
    m_imagine = img;
    win->show();
    win->raise();

    Grup(0.12, easeInOut()).alpha(img, 0).porneste();

    // A later closing or a hiding takes over: the steps of this one leave the
    // capsule alone, and only the picture is cleared away.
    // Steps and completions check that the pill still lives.
    const QPointer<QObject> viu(&m_viata);
    const auto alSau = [this, gen, viu] { return viu && gen == m_generatie; };
    const QRectF ingust((latW - W) / 2, 0, W, H0);
    amana(0.06, &m_viata, [this, alSau, ingust, arc] {
        if (alSau())
            Grup(arc.durata, arc.curba).cadru(capsula, ingust).porneste();
    });
    const Curba curba = bezier(0.4, 0, 0.2, 1);
    amana(0.34, &m_viata, [this, alSau, latW, W, B, H0, curba] {
        if (alSau())
            Grup(0.35, curba)
                .cadru(capsula, QRectF((latW - W) / 2, H0 - (B + 78), W, B + 78))
                .porneste();
    });
    QPointer<QWidget> pImg(img);
    amana(0.7, &m_viata, [this, alSau, latW, W, B, H0, curba, pImg] {
        if (!alSau()) {
            delete pImg.data();
            return;
        }
        pozitioneazaSemn();
        seteazaAlphaDe(semn, 0);
        semn->show();
        Grup(0.3, curba)
            .cadru(capsula, QRectF((latW - W) / 2, H0 - (B + 40), W, B + 40))
            .alpha(semn, 1)
            .porneste([this, alSau, pImg] {
                delete pImg.data();
                if (alSau() && m_inAnimatie) {
                    m_inAnimatie = false;
                    arata(Repaus{});
                }
            });
    });
}

Oglinda::Mod modOglinzi(const QHash<QString, QString> &stare, const VarstaStare &varsta,
    bool finisat, bool esuat, bool cuCard)
{
    if (stareDeLucruProaspata(stare.value(QStringLiteral("state")), varsta)) {
        auto nr = [&stare](const char *cheie) {
            // numarDin gives 0 for anything not finite; negatives count as none.
            return std::max(0.0, numarDin(stare.value(QLatin1String(cheie))));
        };
        const double done = nr("done"), total = nr("total");
        const double bd = nr("bytes_done"), bt = nr("bytes_total");
        double fractie = bt > 0 ? bd / bt : total > 0 ? done / total : 0;
        fractie = std::clamp(std::isfinite(fractie) ? fractie : 0.0, 0.0, 1.0);
        auto intreg = [](double v) { return int(std::min(v, double(INT_MAX))); };
        return Oglinda::Progres{ int(std::round(fractie * 100)), intreg(done), intreg(total) };
    }
    if (finisat && cuCard)
        return Oglinda::Gata{ !esuat };
    return Oglinda::Repaus{};
}
