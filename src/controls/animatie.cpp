#include "controls/animatie.h"

#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/strat.h"

#include <QEasingCurve>
#include <QWidget>
#include <algorithm>
#include <cmath>

Curba liniar()
{
    return [](double p) { return p; };
}

Curba bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return [c](double p) { return p <= 0 ? 0.0 : p >= 1 ? 1.0 : c.valueForProgress(p); };
}

Curba easeInOut()
{
    static const Curba c = bezier(0.42, 0, 0.58, 1);
    return c;
}

Curba inOutCubic()
{
    return [](double p) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(p); };
}

namespace {

// Distance still to go of a damped spring of mass 1 released from 1 towards
// 0 with velocity v0 towards the target, at time t.
double deplasare(double k, double c, double v0, double t)
{
    const double w0 = std::sqrt(k);
    const double zeta = c / (2 * w0);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return std::exp(-zeta * w0 * t)
            * (std::cos(wd * t) + (zeta * w0 - v0) / wd * std::sin(wd * t));
    }
    if (zeta == 1)
        return std::exp(-w0 * t) * (1 + (w0 - v0) * t);
    const double s = std::sqrt(zeta * zeta - 1);
    const double r1 = -w0 * (zeta - s);
    const double r2 = -w0 * (zeta + s);
    const double a = (-v0 - r2) / (r1 - r2);
    return a * std::exp(r1 * t) + (1 - a) * std::exp(r2 * t);
}

} // namespace

Curba arc(double k, double c, double v0, double durata)
{
    return [k, c, v0, durata](double p) {
        if (p <= 0)
            return 0.0;
        if (p >= 1)
            return 1.0;
        return 1 - deplasare(k, c, v0, p * durata);
    };
}

namespace {

QList<QPointer<Animatie>> &rulante()
{
    static QList<QPointer<Animatie>> l;
    return l;
}

// The animations' one entry on the frame beat.
void cereCadre()
{
    static QObject santinela;
    Tact::intra(&santinela, [] {
        Animatie::pas();
        return !rulante().isEmpty();
    });
}

} // namespace

Animatie::Animatie(double durata, Curba curba, double intarziere, QObject *parinte)
    : QObject(parinte)
    , m_durata(std::max(0.0, durata))
    , m_curba(curba ? std::move(curba) : liniar())
    , m_intarziere(intarziere)
{ }

Animatie::~Animatie()
{
    rulante().removeAll(QPointer<Animatie>(this));
}

void Animatie::porneste()
{
    if (m_ruleaza)
        return;
    m_inceput = Ceas::curent().acum() + m_intarziere;
    m_ruleaza = true;
    rulante().append(this);
    cereCadre();
    // The first frame is drawn at once, as the starting value.
    if (m_intarziere <= 0 && m_pas)
        m_pas(progres());
}

void Animatie::opreste()
{
    if (!m_ruleaza)
        return;
    m_ruleaza = false;
    rulante().removeAll(QPointer<Animatie>(this));
    termina(false);
}

void Animatie::termina(bool complet)
{
    // The callback may delete the object this animation belongs to, and with
    // it this: it runs from a copy, and this is touched only if still there.
    const QPointer<Animatie> viu(this);
    if (const auto f = std::move(m_sfarsit))
        f(complet);
    if (viu)
        deleteLater();
}

bool Animatie::aInceput() const
{
    return m_ruleaza && Ceas::curent().acum() >= m_inceput;
}

double Animatie::progresLiniar() const
{
    const double t = Ceas::curent().acum() - m_inceput;
    if (t <= 0)
        return 0;
    // A clock stepped in fractions may fall short of the end by a rounding error.
    if (m_durata <= 0 || t >= m_durata - 1e-9)
        return 1;
    return t / m_durata;
}

double Animatie::progres() const
{
    return m_curba(progresLiniar());
}

void Animatie::avanseaza()
{
    if (!m_ruleaza || Ceas::curent().acum() < m_inceput)
        return;
    const double p = progresLiniar();
    if (m_pas) {
        // A step may delete this animation's owner too.
        const QPointer<Animatie> viu(this);
        m_pas(m_curba(p));
        if (!viu)
            return;
    }
    if (p >= 1 && m_ruleaza) {
        m_ruleaza = false;
        rulante().removeAll(QPointer<Animatie>(this));
        termina(true);
    }
}

void Animatie::pas()
{
    // A step may start or stop others: walk a copy.
    const auto copie = rulante();
    for (const auto &a : copie)
        if (a)
            a->avanseaza();
    rulante().removeAll(QPointer<Animatie>());
}

int Animatie::active()
{
    int n = 0;
    for (const auto &a : rulante())
        n += a && a->ruleaza();
    return n;
}

namespace {

// Per-object table of the running animation of each property.
class RegistruAnimatii : public QObject
{
public:
    explicit RegistruAnimatii(QObject *p)
        : QObject(p)
    {
        setObjectName(QStringLiteral("_animatii"));
    }
    QHash<QString, QPointer<Animatie>> chei;
};

RegistruAnimatii *registru(QObject *tinta, bool creeaza)
{
    auto *r = tinta->findChild<RegistruAnimatii *>(
        QStringLiteral("_animatii"), Qt::FindDirectChildrenOnly);
    if (!r && creeaza)
        r = new RegistruAnimatii(tinta);
    return r;
}

} // namespace

void inlocuiesteAnimatia(QObject *tinta, const QString &cheie, Animatie *noua)
{
    auto *r = registru(tinta, true);
    QPointer<Animatie> veche = r->chei.value(cheie);
    r->chei.insert(cheie, noua);
    if (veche && veche != noua)
        veche->opreste();
}

Animatie *animatiaDe(QObject *tinta, const QString &cheie)
{
    auto *r = registru(tinta, false);
    return r ? r->chei.value(cheie).data() : nullptr;
}

Grup::Grup(double durata, Curba curba)
    : m_durata(durata)
    , m_curba(std::move(curba))
{ }

Grup &Grup::cadru(QWidget *w, const QRectF &tinta)
{
    auto de = std::make_shared<QRectF>();
    QPointer<QWidget> pw(w);
    Schimbare s;
    s.tinta = w;
    s.cheie = QStringLiteral("frame");
    s.cadruTinta = tinta;
    s.laStart = [pw, de] {
        if (pw)
            *de = Cadru::cadru(pw);
    };
    s.pas = [pw, de, tinta](double p) {
        if (!pw)
            return;
        const QRectF &a = *de;
        Cadru::seteazaPas(pw,
            QRectF(a.x() + (tinta.x() - a.x()) * p, a.y() + (tinta.y() - a.y()) * p,
                a.width() + (tinta.width() - a.width()) * p,
                a.height() + (tinta.height() - a.height()) * p));
    };
    m_schimbari.append(s);
    return *this;
}

Grup &Grup::alpha(QWidget *w, double tinta)
{
    if (Cadru::esteFereastra(w)) {
        // Windows fade through the window system, stepped like a frame.
        QPointer<QWidget> pw(w);
        auto de = std::make_shared<double>(w->windowOpacity());
        Schimbare s;
        s.tinta = w;
        s.cheie = QStringLiteral("alphaValue");
        s.laStart = [pw, de] {
            if (pw)
                *de = pw->windowOpacity();
        };
        s.pas = [pw, de, tinta](double p) {
            if (pw)
                pw->setWindowOpacity(*de + (tinta - *de) * p);
        };
        m_schimbari.append(s);
        return *this;
    }
    QPointer<QWidget> pw(w);
    Schimbare s;
    s.laStart = [pw, tinta, d = m_durata, c = m_curba] {
        if (pw)
            Strat::din(pw)->animeazaSpre(QStringLiteral("opacity"), Strat::Opacitate, tinta, d, c);
    };
    m_schimbari.append(s);
    return *this;
}

Grup &Grup::valoare(QObject *tinta, const QString &cheie, std::function<void(double)> f)
{
    Schimbare s;
    s.tinta = tinta;
    s.cheie = cheie;
    s.pas = std::move(f);
    m_schimbari.append(s);
    return *this;
}

void Grup::porneste(std::function<void()> gata)
{
    // One animation per change, so that a later change of the same property
    // replaces only that one. They share the start and the duration, so the
    // group's own timer, ending with them, carries the completion.
    for (const Schimbare &s : m_schimbari) {
        if (s.laStart)
            s.laStart();
        if (!s.pas || !s.tinta)
            continue;
        // Owned by the object it changes, so it cannot outlive it.
        auto *a = new Animatie(m_durata, m_curba, 0, s.tinta);
        a->laPas(s.pas);
        if (s.cadruTinta)
            Cadru::seteazaTinta(static_cast<QWidget *>(s.tinta.data()), *s.cadruTinta, a);
        inlocuiesteAnimatia(s.tinta, s.cheie, a);
        a->porneste();
    }
    auto *ceas = new Animatie(m_durata, liniar());
    ceas->laSfarsit([gata](bool) {
        if (gata)
            gata();
    });
    ceas->porneste();
}

Curba outCubic()
{
    return [](double p) {
        if (p <= 0)
            return 0.0;
        if (p >= 1)
            return 1.0;
        const double u = 1 - p;
        return 1 - u * u * u;
    };
}

Curba easeOut()
{
    static const Curba c = bezier(0, 0, 0.58, 1);
    return c;
}

double durataArc(double k, double c, double v0)
{
    if (k <= 0 || c <= 0)
        return 0;
    const double w0 = std::sqrt(k);
    const double zeta = c / (2 * w0);
    const double prag = 0.001;
    if (zeta < 1)
        return std::log(1 / prag) / (zeta * w0);
    // Without oscillation the motion is its own envelope: the last time it is
    // still prag away, found on a fine grid well past the slow decay.
    const double lent = w0 * (zeta - std::sqrt(zeta * zeta - 1));
    const double orizont = 10 * std::log(1 / prag) / lent;
    const int n = 20000;
    double ultim = 0;
    for (int i = 1; i <= n; ++i) {
        const double t = orizont * i / n;
        if (std::abs(deplasare(k, c, v0, t)) >= prag)
            ultim = t;
    }
    return ultim;
}

Animatie *amana(double secunde, QObject *context, std::function<void()> fn)
{
    // Owned by the context, so its death takes the step with it.
    auto *a = new Animatie(0, liniar(), std::max(0.0, secunde), context);
    a->laSfarsit([fn = std::move(fn)](bool complet) {
        if (complet && fn)
            fn();
    });
    a->porneste();
    return a;
}
