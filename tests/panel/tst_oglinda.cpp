/*
 * Exercises a single Oglinda, the pill hanging from a display's top edge, from the pure choice of
 * its mode to its layout, clicks, animations and destruction. A helper places a pill on the B-2
 * screen; tests then feed it modes through arata and read back frames, texts and visibility.
 * Frames read through Cadru have y growing upward, while Qt's own widget geometry grows downward,
 * and both kinds are checked. Timed tests move a TimpTest clock forward by hand, and objects
 * awaiting deferred deletion go when their DeferredDelete events are sent explicitly. The run
 * needs screens named A-1 and B-2.
 */
#include "controls/timp_test.h"

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel_mic.h"
#include "controls/paleta.h"
#include "controls/strat.h"
#include "panel/oglinda.h"
#include "services/date/stare.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <limits>

using Dict = QHash<QString, QString>;
using Mod = Oglinda::Mod;
// Modes travel through test columns and QFETCH as Qt meta types. The macro specialises a Qt
// template, so it has to stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(Mod)

namespace {

// Builds the word mark as two runs. The second starts as a copy of the first, so both share one
// font and differ in text and colour only; a font change belongs in the first run.
TextCompus semnTest()
{
    TextAtribuit a;
    a.text = QStringLiteral("dr");
    a.font = fontSistem(19, Greutate::Black);
    a.culoare = ORANGE();
    TextAtribuit b = a;
    b.text = QStringLiteral("AVONA");
    b.culoare = Qt::white;
    return { { a, b } };
}

QScreen *ecran(const char *nume)
{
    // Returns null when no screen has the name. init checks both names before a test runs, which
    // lets the tests dereference the result directly.
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String(nume))
            return s;
    return nullptr;
}

// A display without a notch, as the panel measures it: 60 above the top
// edge plus the bar (none under the offscreen platform).
Oglinda::Geometrie geometrie(const QScreen *s)
{
    // ecranDin turns Qt's rectangle into one whose y grows upward, so the top edge of the display
    // is y plus height, not y.
    const QRectF f = Cadru::ecranDin(s->geometry());
    return { 60, 220, f.center().x(), f.y() + f.height() };
}

QRectF cadruPastila(const Oglinda::Geometrie &g, double h)
{
    // h is the visible height below the band. With menuH 60 and h 62 the frame is 122 high and
    // starts at sus - 62, which puts its upper edge at sus + 60, above the display. A change of h
    // therefore moves the lower edge and leaves the upper one alone.
    return QRectF(g.centru - g.pastilaW / 2, g.sus + 60 - (g.menuH + h), g.pastilaW, g.menuH + h);
}

// The frame closes in on its target; one design point of rounding is left.
bool aproape(const QRectF &a, const QRectF &b, double e = 1)
{
    // Position and size are checked separately, so a frame with the right centre but the wrong
    // width still fails. Callers widen e where a spring is still swinging.
    return std::abs(a.x() - b.x()) <= e && std::abs(a.y() - b.y()) <= e
        && std::abs(a.width() - b.width()) <= e && std::abs(a.height() - b.height()) <= e;
}

// A frame animation still running (a finished one lingers until deleted).
bool animaCadrul(QObject *w)
{
    // No animation registered under "frame" counts as not running, the same as one that has
    // finished.
    const Animatie *a = animatiaDe(w, QStringLiteral("frame"));
    return a && a->ruleaza();
}

// The panel's spring: stiffness 300, damping 26, at rest at the start.
Resort arcul()
{
    const double d = durataArc(300, 26, 0);
    return { d, arc(300, 26, 0, d) };
}

QPoint centruQt(const QWidget *w, const QWidget *fereastra)
{
    // Test clicks go to the native window, so the centre of a child has to be expressed in that
    // window's coordinates, not the child's own.
    return w->mapTo(fereastra, w->rect().center());
}

} // namespace

class TstOglinda : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void modOglinzi_data();
    void modOglinzi();
    void moduri_data();
    void moduri();
    void peFiecareEcran();
    void acelasiModDeDouaOri();
    void cifreNoiFaraFade();
    void altFelCandSeVede();
    void primulAratDupaAscunde();
    void latimeFixaAColoanei();
    void clicOData();
    void inchidere();
    void ascundeInTimpulInchiderii();
    void inchidereFaraPoza();
    void dispareInTimpulClicului();

private:
    // Hands out a pill that already has its geometry, so a test can call arata or arataInchidere
    // straight away. The caller owns it, and its destruction at the end of the test takes the pill
    // down.
    std::unique_ptr<Oglinda> pastila(const char *numeEcran = "B-2")
    {
        auto o = std::make_unique<Oglinda>(semnTest());
        QScreen *s = ecran(numeEcran);
        if (s)
            o->aseazaPe(geometrie(s));
        return o;
    }
    // The window's mask has to follow the capsule, also halfway through an animation. Both
    // rectangles are in Qt widget coordinates, so no conversion is needed. A failed QCOMPARE
    // leaves this helper only: the calling test goes on and is still reported as failed.
    void verificaForma(const Oglinda &o)
    {
        QCOMPARE(o.win->mask().boundingRect(), o.capsula->geometry());
    }
};

// Runs before each test function and data row. A failure here keeps that test from running, which
// protects the helpers that use the two screens without a null check.
void TstOglinda::init()
{
    QVERIFY(QGuiApplication::screens().size() >= 2);
    QVERIFY(ecran("A-1") && ecran("B-2"));
}

// Rows for the free function modOglinzi, which turns the key and value pairs of the state file,
// the file's age and three flags into a mode. They fix the order of precedence: fresh work first,
// then a finished copy with a card, then rest.
void TstOglinda::modOglinzi_data()
{
    QTest::addColumn<Dict>("stare");
    QTest::addColumn<double>("varsta");
    QTest::addColumn<bool>("finisat");
    QTest::addColumn<bool>("esuat");
    QTest::addColumn<bool>("cuCard");
    QTest::addColumn<Mod>("asteptat");

    auto lucru = [](const char *state, const char *done, const char *total, const char *bd,
                     const char *bt) {
        Dict d{ { QStringLiteral("state"), QString::fromLatin1(state) } };
        // A null value leaves the key out altogether, which is a different input from "0". Rows
        // without byte counts use this to cover a file lacking those lines.
        auto pune = [&d](const char *k, const char *v) {
            if (v)
                d.insert(QString::fromLatin1(k), QString::fromLatin1(v));
        };
        pune("done", done);
        pune("total", total);
        pune("bytes_done", bd);
        pune("bytes_total", bt);
        return d;
    };
    // The defaults describe a file one second old with nothing finished, so a row spells out only
    // what differs from that.
    auto rand = [](const char *nume, const Dict &d, Mod m, double varsta = 1, bool fin = false,
                    bool esuat = false, bool card = false) {
        QTest::newRow(nume) << d << varsta << fin << esuat << card << m;
    };
    using P = Oglinda::Progres;
    // A byte total of 0 cannot give a ratio, so the files decide: 2 of 8 is 25 %. In the next row
    // the bytes win: 300 of 1200 is 25 %, although 7 of 8 files would give 88 %.
    rand("fisiere, fara octeti", lucru("running", "2", "8", "0", "0"), P{ 25, 2, 8 });
    rand("octetii conteaza", lucru("running", "7", "8", "300", "1200"), P{ 25, 7, 8 });
    rand("paused", lucru("paused", "1", "3", nullptr, nullptr), P{ 33, 1, 3 });
    rand("stopping", lucru("stopping", "2", "3", nullptr, nullptr), P{ 67, 2, 3 });
    rand("verifying", lucru("verifying", "5", "5", "10", "10"), P{ 100, 5, 5 });
    rand("nimic de numarat", lucru("running", nullptr, nullptr, nullptr, nullptr), P{ 0, 0, 0 });
    // Halves away from zero, never to even: 1/8 is 12.5 %.
    rand("12.5 in sus", lucru("running", "1", "8", nullptr, nullptr), P{ 13, 1, 8 });
    rand("0.5 in sus", lucru("running", "1", "200", nullptr, nullptr), P{ 1, 1, 200 });
    // Bytes alone are enough for a percentage: 124 of 1000 is 12.4 %, rounded down to 12, while
    // both file counts stay 0.
    rand("12.4 in jos", lucru("running", "0", "0", "124", "1000"), P{ 12, 0, 0 });
    // The ratio is taken before the counts are cut to whole numbers: 2.9 / 8.7 gives 33 %, whereas
    // the shown 2 of 8 would give 25 %.
    rand("fractii taiate", lucru("running", "2.9", "8.7", nullptr, nullptr), P{ 33, 2, 8 });
    // The percentage stops at 100, but the counts are passed on as they are, so 12 of 8 stays
    // visible. The row after it checks the same limit for bytes, 5000 of 1200.
    rand("mai facute decat toate", lucru("running", "12", "8", nullptr, nullptr), P{ 100, 12, 8 });
    rand("octeti peste total", lucru("running", "1", "8", "5000", "1200"), P{ 100, 1, 8 });
    // Values that are not finite count as 0 and must not reach the conversion to int, which is
    // undefined for them. In the next row only the total of 8 survives.
    rand("NaN", lucru("running", "nan", "nan", "nan", "nan"), P{ 0, 0, 0 });
    rand("inf", lucru("running", "inf", "8", "inf", "-inf"), P{ 0, 0, 8 });
    rand("1e300", lucru("running", "1e300", "1e300", "1e300", "1e300"), P{ 0, 0, 0 });
    // 4294967296 is 2 to the power 32, beyond int. Both counts stop at the largest int instead of
    // wrapping to 0, and the percentage still comes from the full values. The 1e300 of the row
    // above is treated as 0 instead.
    rand("dincolo de int", lucru("running", "4294967296", "4294967296", nullptr, nullptr),
        P{ 100, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() });
    // Negative numbers become 0 one by one: done is lost and the total of 8 kept here, the other
    // way round in the next row. With no positive total there is nothing to divide by, hence 0 %.
    rand("negative", lucru("running", "-3", "8", "-100", "1000"), P{ 0, 0, 8 });
    rand("total negativ", lucru("running", "3", "-8", nullptr, nullptr), P{ 0, 3, 0 });
    // A value must be a number from end to end. "1e3x" counts as 0 rather than as 1000, so the
    // bytes give 0 of 2000.
    rand("text in loc de numar", lucru("running", "doi", "8", "1e3x", "2000"), P{ 0, 0, 8 });

    // A file nobody rewrites any more: the engine is gone.
    rand("running vechi", lucru("running", "2", "8", nullptr, nullptr), Oglinda::Repaus{}, 61);
    // Once the file is too old to count as work, the finished flag and the card are looked at as
    // if it were not there.
    rand("running vechi, card terminat", lucru("running", "2", "8", nullptr, nullptr),
        Oglinda::Gata{ true }, 61, true, false, true);

    const Dict fin{ { QStringLiteral("state"), QStringLiteral("finished") } };
    rand("gata cu card", fin, Oglinda::Gata{ true }, 1, true, false, true);
    rand("esuat cu card", fin, Oglinda::Gata{ false }, 1, true, true, true);
    rand("gata fara card", fin, Oglinda::Repaus{}, 1, true, false, false);
    // The word "finished" in the file is not enough: without the finisat flag the pill rests, even
    // with a card in place. Two rows further on the flag and the card give a result with no file
    // at all.
    rand("card dar nu terminat", fin, Oglinda::Repaus{}, 1, false, false, true);
    rand("fara fisier", Dict(), Oglinda::Repaus{});
    rand("fara fisier, gata cu card", Dict(), Oglinda::Gata{ true }, 1, true, false, true);
    // Fresh work hides an earlier result, even a failed one with its card still in place, so a new
    // copy shows its progress at once: 1 of 2 is 50 %.
    rand("lucru bate terminatul", lucru("running", "1", "2", nullptr, nullptr), P{ 50, 1, 2 }, 1,
        true, true, true);
    // State words are matched with their case; "Running" is no known word and means rest.
    rand("cuvant necunoscut", lucru("Running", "1", "2", nullptr, nullptr), Oglinda::Repaus{});
}

void TstOglinda::modOglinzi()
{
    QFETCH(Dict, stare);
    QFETCH(double, varsta);
    QFETCH(bool, finisat);
    QFETCH(bool, esuat);
    QFETCH(bool, cuCard);
    QFETCH(Mod, asteptat);
    VarstaStare v;
    v.acum = 5000;
    // Age is the difference of two times, so with the fixed 5000 an age of 61 gives a change at
    // 4939. No real clock is involved.
    v.modificatLa = 5000 - varsta;
    // The leading :: is required, because inside the class the plain name finds the test method
    // itself.
    const Mod m = ::modOglinzi(stare, v, finisat, esuat, cuCard);
    // Modes have no printable form for QCOMPARE, so the actual value is written out by hand before
    // the check fails.
    if (m != asteptat) {
        if (const auto *p = std::get_if<Oglinda::Progres>(&m))
            qWarning("progres %d %d %d", p->procent, p->facute, p->total);
        else
            qWarning("case %d", int(m.index()));
    }
    QVERIFY(m == asteptat);
}

// inaltime is the height below the band: 62 with ring and texts, 40 with the word mark alone. The
// rest row leaves texts and colour empty because the test returns before it compares them.
void TstOglinda::moduri_data()
{
    QTest::addColumn<Mod>("mod");
    QTest::addColumn<double>("inaltime");
    QTest::addColumn<QString>("sus");
    QTest::addColumn<QString>("jos");
    QTest::addColumn<double>("fractie");
    QTest::addColumn<QColor>("culoare");
    const QColor rosu = QColor::fromRgbF(0.95f, 0.33f, 0.28f, 1.0f);
    QTest::newRow("progres 0") << Mod(Oglinda::Progres{ 0, 0, 40 }) << 62.0 << "0%"
                               << "0 / 40 cadre" << 0.0 << ORANGE();
    QTest::newRow("progres") << Mod(Oglinda::Progres{ 42, 120, 300 }) << 62.0 << "42%"
                             << "120 / 300 cadre" << 0.42 << ORANGE();
    QTest::newRow("gata") << Mod(Oglinda::Gata{ true }) << 62.0 << "GATA"
                          << "poți scoate cardul" << 1.0 << VERDE();
    QTest::newRow("atentie") << Mod(Oglinda::Gata{ false }) << 62.0 << "ATENȚIE"
                             << "vezi panoul" << 1.0 << rosu;
    QTest::newRow("repaus") << Mod(Oglinda::Repaus{}) << 40.0 << QString() << QString() << 0.0
                            << QColor();
}

void TstOglinda::moduri()
{
    QFETCH(Mod, mod);
    QFETCH(double, inaltime);
    QFETCH(QString, sus);
    QFETCH(QString, jos);
    QFETCH(double, fractie);
    QFETCH(QColor, culoare);
    auto o = pastila();
    o->arata(mod);
    QVERIFY(o->win->isVisible());
    QVERIFY(o->mod() && *o->mod() == mod);
    const Oglinda::Geometrie g = o->g();
    QCOMPARE(o->win->cadru(), cadruPastila(g, inaltime));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 220, 60 + inaltime));
    // Hanging from the top edge of its display, 60 above it.
    const QRect ecranB = ecran("B-2")->geometry();
    // Here y is Qt's and grows downward, so 60 above the display's edge is top minus 60. The
    // window check above expresses the same place in upward coordinates.
    QCOMPARE(o->win->geometry().top(), ecranB.top() - 60);
    QCOMPARE(o->win->geometry().center().x(), ecranB.center().x());
    verificaForma(*o);

    const bool repaus = std::holds_alternative<Oglinda::Repaus>(mod);
    // The word mark and the group of ring and two texts exclude each other; each mode shows
    // exactly one of them.
    QCOMPARE(o->semn->isHidden(), !repaus);
    QCOMPARE(o->procent->isHidden(), repaus);
    QCOMPARE(o->cadre->isHidden(), repaus);
    QCOMPARE(o->inel->isHidden(), repaus);
    if (repaus) {
        // Centred in the 40 below the band, one point above the middle.
        const QRectF s = Cadru::cadru(o->semn);
        QCOMPARE(s.x(), (220 - s.width()) * 0.5);
        QCOMPARE(s.y(), (40 - s.height()) * 0.5 + 1);
        QVERIFY(s.width() > 20);
        return;
    }
    QCOMPARE(o->procent->text(), sus);
    QCOMPARE(o->cadre->text(), jos);
    QVERIFY(o->procent->atribuit().cifreFixe);
    QVERIFY(o->cadre->atribuit().cifreFixe);
    QCOMPARE(o->procent->aliniere(), Qt::AlignLeft);
    QCOMPARE(o->inel->fractie(), fractie);
    QCOMPARE(o->inel->culoare(), culoare);
    // Ring and text column centred together as one block.
    const double L = o->latText();
    // The block is the 30 wide ring, a gap of 10 and the text column L. With L = 100 it is 140
    // wide and starts at 40, the ring ends at 70 and the texts start at 80. The ring's 16 is (62 -
    // 30) / 2, the middle of the area below the band.
    const double x0 = (220 - (L + 40)) * 0.5;
    QCOMPARE(Cadru::cadru(o->inel), QRectF(x0, 16, 30, 30));
    const QRectF p = Cadru::cadru(o->procent), c = Cadru::cadru(o->cadre);
    QCOMPARE(p.topLeft(), QPointF(x0 + 40, 29));
    QCOMPARE(c.topLeft(), QPointF(x0 + 40, 13));
    // The labels are 4 wider than the column, on the right only, so the extra width takes no part
    // in the centring above.
    QCOMPARE(p.width(), L + 4);
    QCOMPARE(c.width(), L + 4);
    QCOMPARE(p.height(), double(o->procent->sizeHint().height()));
}

void TstOglinda::peFiecareEcran()
{
    // Each pill hangs from its own display, whatever its place and size.
    std::vector<std::unique_ptr<Oglinda>> pastile;
    for (QScreen *s : QGuiApplication::screens()) {
        auto o = std::make_unique<Oglinda>(semnTest());
        o->aseazaPe(geometrie(s));
        o->arata(Oglinda::Progres{ 10, 1, 10 });
        const QRect w = o->win->geometry();
        QCOMPARE(w.top(), s->geometry().top() - 60);
        QCOMPARE(w.center().x(), s->geometry().center().x());
        QCOMPARE(w.height(), 60 + 62);
        QVERIFY(s->geometry().contains(QPoint(w.center().x(), w.bottom())));
        // The pills are kept until the end, so that all of them exist at the same time; dropping
        // each after its checks would test one pill after another.
        pastile.push_back(std::move(o));
    }
    QCOMPARE(pastile.size(), size_t(QGuiApplication::screens().size()));
}

// arata compares the new mode with the one it holds and returns on equality, before any layout and
// before showing the window. A hidden window therefore stays hidden until a different mode
// arrives.
void TstOglinda::acelasiModDeDouaOri()
{
    auto o = pastila();
    const Mod m = Oglinda::Progres{ 30, 3, 10 };
    o->arata(m);
    // Whatever a second call with the same mode would redo shows here.
    o->procent->seteazaText(QStringLiteral("x"));
    o->win->seteazaCadru(QRectF(5, 5, 100, 50));
    o->win->hide();
    o->arata(m);
    QCOMPARE(o->procent->text(), QStringLiteral("x"));
    QCOMPARE(o->win->cadru(), QRectF(5, 5, 100, 50));
    QVERIFY(!o->win->isVisible());
    // Another mode lays out again.
    o->arata(Oglinda::Progres{ 31, 3, 10 });
    QCOMPARE(o->procent->text(), QStringLiteral("31%"));
    QVERIFY(o->win->isVisible());
}

// What counts for the fade is the kind of mode, not its content: 1 % to 2 % is the same kind, and
// so are the two results. "fel" is the key under which the fade sits on the capsule's layer.
void TstOglinda::cifreNoiFaraFade()
{
    TimpTest timp;
    auto o = pastila();
    o->arata(Oglinda::Progres{ 1, 1, 100 });
    o->arata(Oglinda::Progres{ 2, 2, 100 });
    QCOMPARE(o->procent->text(), QStringLiteral("2%"));
    QVERIFY(!Strat::din(o->capsula)->are(QStringLiteral("fel")));
    QVERIFY(!animaCadrul(o->win));
    // The other flag of a result is the same case: no fade either.
    o->arata(Oglinda::Gata{ true });
    // Going from progress to a result is a change of kind and fades. Half a second lets that fade
    // end, so one found after the next call could only come from that call.
    timp.avanseaza(0.5);
    o->arata(Oglinda::Gata{ false });
    QVERIFY(!Strat::din(o->capsula)->are(QStringLiteral("fel")));
    QCOMPARE(o->procent->text(), QStringLiteral("ATENȚIE"));
}

void TstOglinda::altFelCandSeVede()
{
    TimpTest timp;
    auto o = pastila();
    o->arata(Oglinda::Progres{ 50, 5, 10 });
    o->arata(Oglinda::Repaus{});
    QVERIFY(Strat::din(o->capsula)->are(QStringLiteral("fel")));
    QVERIFY(animaCadrul(o->win));
    // Texts change at once; the window follows over 0.35 s.
    QVERIFY(!o->semn->isHidden());
    // Right after the call the frame is still the old one, although the labels have already been
    // swapped; only the clock moves it.
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 62));
    // Half of 0.35 s: the height must lie strictly between 122 and 100. Another 0.2 s makes 0.375
    // s, just past the end.
    timp.avanseaza(0.175);
    QVERIFY(o->win->cadru().height() < 60 + 62 && o->win->cadru().height() > 60 + 40);
    verificaForma(*o);
    timp.avanseaza(0.2);
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 40));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 220, 100));
    verificaForma(*o);
    // The word mark kept its distance to the bottom edge.
    QCOMPARE(Cadru::cadru(o->semn).y(), (40 - Cadru::cadru(o->semn).height()) * 0.5 + 1);
    // While hidden, a new case is laid out at once.
    o->win->hide();
    o->arata(Oglinda::Gata{ true });
    QVERIFY(!animaCadrul(o->win));
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 62));
}

// ascunde empties the mode as well as hiding the window. The next arata then has no earlier kind
// to fade from and puts the frame at its target at once.
void TstOglinda::primulAratDupaAscunde()
{
    TimpTest timp;
    auto o = pastila();
    o->arata(Oglinda::Repaus{});
    o->ascunde();
    QVERIFY(!o->win->isVisible());
    QVERIFY(!o->mod());
    o->arata(Oglinda::Progres{ 5, 1, 20 });
    QVERIFY(!Strat::din(o->capsula)->are(QStringLiteral("fel")));
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 62));
    // aseazaPe clears the mode too: the new display gets no animation.
    o->aseazaPe(geometrie(ecran("A-1")));
    o->arata(Oglinda::Repaus{});
    QVERIFY(!animaCadrul(o->win));
    QCOMPARE(o->win->geometry().center().x(), ecran("A-1")->geometry().center().x());
}

// The column is as wide as its widest possible text, not the current one. Otherwise the ring and
// the texts would shift sideways as the digits grow from "1%" to "100%".
void TstOglinda::latimeFixaAColoanei()
{
    auto o = pastila();
    o->arata(Oglinda::Progres{ 1, 1, 1 });
    const QRectF mic = Cadru::cadru(o->procent);
    o->arata(Oglinda::Progres{ 100, 9999, 9999 });
    QCOMPARE(Cadru::cadru(o->procent), mic);
    // The widest text fits the column.
    QVERIFY(o->cadre->sizeHint().width() <= Cadru::cadru(o->cadre).width());
    o->arata(Oglinda::Gata{ true });
    QVERIFY(o->cadre->sizeHint().width() <= Cadru::cadru(o->cadre).width());
    QCOMPARE(Cadru::cadru(o->procent), mic);
    // The column width is a whole number, rounded up so that the widest text is not cut.
    QCOMPARE(o->latText(), std::ceil(o->latText()));
}

void TstOglinda::clicOData()
{
    auto o = pastila();
    int clicuri = 0;
    o->laClic = [&clicuri] { ++clicuri; };
    o->arata(Oglinda::Progres{ 40, 4, 10 });
    // The native window must be on screen before mouse events are sent to its handle, and
    // windowHandle is read only after that.
    QVERIFY(QTest::qWaitForWindowExposed(o->win));
    QWindow *w = o->win->windowHandle();
    // On a label, on the ring, on bare capsule: once each.
    QTest::mouseClick(w, Qt::LeftButton, {}, centruQt(o->procent, o->win));
    QCOMPARE(clicuri, 1);
    QTest::mouseClick(w, Qt::LeftButton, {}, centruQt(o->inel, o->win));
    QCOMPARE(clicuri, 2);
    // Five from the left edge and twenty from the bottom there is neither ring nor text, only the
    // capsule.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, o->win->height() - 20));
    QCOMPARE(clicuri, 3);
    // A right click is no click on the pill.
    QTest::mouseClick(w, Qt::RightButton, {}, centruQt(o->cadre, o->win));
    QCOMPARE(clicuri, 3);
    // A double click is two clicks, whether the second arrives as a press and
    // a double click (X11) or as a double click alone (the test's events).
    QTest::mouseDClick(w, Qt::LeftButton, {}, centruQt(o->cadre, o->win));
    QCOMPARE(clicuri, 5);
    QTest::mousePress(w, Qt::LeftButton, {}, centruQt(o->cadre, o->win));
    QTest::mouseRelease(w, Qt::LeftButton, {}, centruQt(o->cadre, o->win));
    QTest::mousePress(w, Qt::LeftButton, {}, centruQt(o->cadre, o->win));
    QMouseEvent dublu(QEvent::MouseButtonDblClick, QPointF(centruQt(o->cadre, o->win)),
        o->win->mapToGlobal(QPointF(centruQt(o->cadre, o->win))), Qt::LeftButton, Qt::LeftButton,
        {});
    // Sending the event directly skips the search for the widget under the pointer, so it is done
    // here. This sequence has two presses and a double click, yet must count 2, from 5 to 7: the
    // double click may not count again after its own press.
    QCoreApplication::sendEvent(o->win->childAt(centruQt(o->cadre, o->win)), &dublu);
    QTest::mouseRelease(w, Qt::LeftButton, {}, centruQt(o->cadre, o->win));
    QCOMPARE(clicuri, 7);
    // The count after the double clicks is the new base. A plain click that follows must add
    // exactly one, so nothing remembered from the double click may swallow it.
    const int dupaDublu = clicuri;
    QTest::mouseClick(w, Qt::LeftButton, {}, centruQt(o->procent, o->win));
    QCOMPARE(clicuri, dupaDublu + 1);
    // The word mark at rest takes the click the same way.
    o->arata(Oglinda::Repaus{});
    QTest::mouseClick(w, Qt::LeftButton, {}, centruQt(o->semn, o->win));
    QCOMPARE(clicuri, dupaDublu + 2);
    // The lookup passes over the label and finds the window's content view, which is why one click
    // on a label is not reported twice.
    QCOMPARE(o->win->childAt(centruQt(o->semn, o->win)), o->win->continut());
}

// Walks through the closing by the clock: the capsule narrows to the pill's width, then rises,
// then the word mark appears, and the end sets the mode to Repaus. Meanwhile the window keeps the
// open panel's size and only the capsule inside it moves.
void TstOglinda::inchidere()
{
    TimpTest timp;
    auto o = pastila();
    o->arata(Oglinda::Progres{ 10, 1, 10 });
    const Oglinda::Geometrie g = o->g();
    QPixmap poza(600, 300);
    // A new QPixmap has undefined content until it is filled.
    poza.fill(Qt::darkGray);
    const double k = 300, c = 26;
    const Resort arc{ 0.53, ::arc(k, c, 0, 0.53) };
    o->arataInchidere(600, 240, poza, arc);
    QVERIFY(o->inAnimatie());
    QVERIFY(!o->mod());
    QVERIFY(o->win->isVisible());
    // The open panel's size, centred on the display, its top 60 above the edge.
    const double H0 = 240 + g.menuH;
    QCOMPARE(o->win->cadru(), QRectF(g.centru - 300, g.sus + 60 - H0, 600, H0));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 600, H0));
    QVERIFY(o->imagine() && !o->imagine()->isHidden());
    QVERIFY(o->procent->isHidden() && o->cadre->isHidden() && o->inel->isHidden());
    QVERIFY(o->semn->isHidden());
    verificaForma(*o);

    // Ignored while it runs.
    o->arata(Oglinda::Progres{ 11, 1, 10 });
    QVERIFY(!o->mod());
    QVERIFY(o->procent->isHidden());

    // 190 is (600 - 220) / 2: the narrowed capsule stays centred in a window that is still 600
    // wide.
    const QRectF ingust(190, 0, 220, H0);
    timp.avanseaza(0.05, 5);
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 600, H0));
    timp.avanseaza(0.28, 28); // 0.33 s: the spring has about settled
    // Narrowed around its centre, a little past the pill's width as a
    // spring that is not critically damped swings.
    const QRectF dupaArc = Cadru::cadru(o->capsula);
    QVERIFY(std::abs(dupaArc.center().x() - 300) < 0.5);
    QVERIFY(aproape(dupaArc, ingust, 15));
    verificaForma(*o);
    QCOMPARE(alphaDe(o->imagine()), 0.0);
    timp.avanseaza(0.36, 36); // 0.69 s: risen to 78 below the band
    // The capsule keeps its upper edge at the window's top. With H0 = 300 and a height of 60 + 78
    // = 138 it starts at 162, measured from below.
    QVERIFY(aproape(Cadru::cadru(o->capsula), QRectF(190, H0 - (g.menuH + 78), 220, g.menuH + 78)));
    QVERIFY(o->semn->isHidden());
    verificaForma(*o);
    timp.avanseaza(0.02, 2);
    QVERIFY(!o->semn->isHidden());
    QVERIFY(o->inAnimatie());
    timp.avanseaza(0.32, 32); // 1.03 s: done, resting in the pill's own frame
    QVERIFY(!o->inAnimatie());
    QVERIFY(o->mod() && std::holds_alternative<Oglinda::Repaus>(*o->mod()));
    // Only now does the window shrink to the pill. The capsule moves from 190 to 0 inside it while
    // the window's left edge goes from centru - 300 to centru - 110, so nothing shifts on screen.
    QCOMPARE(o->win->cadru(), cadruPastila(g, 40));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 220, g.menuH + 40));
    QCOMPARE(alphaDe(o->semn), 1.0);
    verificaForma(*o);
    // The picture is removed with a deferred delete, which does not happen by itself while the
    // test holds control; sending the events carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!o->imagine());
    // The feed takes over again.
    o->arata(Oglinda::Progres{ 12, 1, 10 });
    QCOMPARE(o->procent->text(), QStringLiteral("12%"));
}

void TstOglinda::ascundeInTimpulInchiderii()
{
    TimpTest timp;
    auto o = pastila();
    o->arataInchidere(600, 240, std::nullopt, Resort{ 0.53, arc(300, 26, 0, 0.53) });
    timp.avanseaza(0.1, 10);
    o->ascunde();
    QVERIFY(!o->inAnimatie());
    QVERIFY(!o->win->isVisible());
    // Shown again at once: the closing's later steps leave this pill alone.
    o->arata(Oglinda::Progres{ 70, 7, 10 });
    // 1.2 s is longer than a whole closing, so each delayed step of the cancelled one would have
    // come due by now and shown up in the checks below.
    timp.avanseaza(1.2, 120);
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 62));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 220, 60 + 62));
    QVERIFY(o->semn->isHidden());
    QVERIFY(!o->procent->isHidden());
    QVERIFY(o->mod() && *o->mod() == Mod(Oglinda::Progres{ 70, 7, 10 }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!o->imagine());
    verificaForma(*o);
}

void TstOglinda::inchidereFaraPoza()
{
    // Without a picture the closing still runs its course and ends at rest;
    // a second closing in the middle of the first takes over from it.
    TimpTest timp;
    auto o = pastila();
    o->arataInchidere(600, 400, std::nullopt, Resort{ 0.53, arc(300, 26, 0, 0.53) });
    timp.avanseaza(0.5, 50);
    o->arataInchidere(600, 200, std::nullopt, Resort{ 0.53, arc(300, 26, 0, 0.53) });
    // The second closing starts from its own size, 200 + 60 = 260, not from where the first had
    // got to. The 1.1 s that follow also cover the moment at which the first would have ended.
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 600, 260));
    timp.avanseaza(1.1, 110);
    QVERIFY(!o->inAnimatie());
    QCOMPARE(o->win->cadru(), cadruPastila(o->g(), 40));
    QCOMPARE(Cadru::cadru(o->capsula), QRectF(0, 0, 220, 100));
}

void TstOglinda::dispareInTimpulClicului()
{
    // The panel drops the clicked display's pill from inside its click, and
    // may drop a closing one before it ends.
    TimpTest timp;
    auto o = pastila();
    QPointer<Fereastra> w = o->win;
    // The callback destroys the pill that is calling it, so after it returns the click handling
    // may touch no member of the pill. The window has to outlive the handler: it is hidden at once
    // and deleted later.
    o->laClic = [&o] { o.reset(); };
    o->arata(Oglinda::Repaus{});
    // Sent straight to the view, so nothing runs between the press and the checks.
    QMouseEvent apasare(QEvent::MouseButtonPress, QPointF(110, 90),
        w->mapToGlobal(QPointF(110, 90)), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w->continut(), &apasare);
    QVERIFY(!o);
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);

    auto inchisa = pastila();
    inchisa->arataInchidere(600, 240, std::nullopt, Resort{ 0.53, arc(300, 26, 0, 0.53) });
    timp.avanseaza(0.5, 50);
    // The closing is dropped halfway, and then the clock passes the time of its remaining steps.
    // They must do nothing once the pill is gone.
    QPointer<QWidget> capsula = inchisa->capsula;
    inchisa.reset();
    timp.avanseaza(1.0, 100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!capsula);
}

// The offscreen platform has no window masks and says so at every change;
// the masks are checked on the widget.
static QtMessageHandler vechi = nullptr;

// Drops the two messages by their text and hands all others to the handler that was installed
// before, so real warnings still come out.
static void faraAvertismenteDeMasca(QtMsgType t, const QMessageLogContext &c, const QString &m)
{
    if (m.contains(QLatin1String("does not support setting window masks"))
        || m.contains(QLatin1String("does not support raise()")))
        return;
    if (vechi)
        vechi(t, c, m);
}

// Written out instead of QTEST_MAIN because the handler has to be in place before QApplication is
// constructed; the platform is loaded there.
int main(int argc, char **argv)
{
    vechi = qInstallMessageHandler(faraAvertismenteDeMasca);
    QApplication app(argc, argv);
    TstOglinda t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_oglinda.moc"
