/*
 * Checks the glass panels by the widget tree they build and by the pixels they paint. Most tests
 * build a panel with sticla(), then walk its children or read frames through Cadru; the sheen and
 * the pill are also grabbed into images and sampled at chosen points. Which kind of glass is built
 * depends on a program-wide choice, which a scoped helper forces and then resets, so that one data
 * row does not affect the next. Widgets without a parent are owned by the test, and the rest go
 * with their parents.
 */
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/paleta.h"
#include "controls/sticla.h"

#include <QPainter>
#include <QTest>

namespace {

// Direct children only, in child order, which for sibling widgets is also the stacking order from
// bottom to top. Children that are not widgets are skipped, so the counts in the tests cover
// widgets alone.
QList<QWidget *> copii(QWidget *w)
{
    QList<QWidget *> l;
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o))
            l << c;
    return l;
}

// The destructor clears the forced choice even when a failed check returns early from the test, so
// later rows and tests start from the default.
struct SticlaImpusa
{
    explicit SticlaImpusa(bool da) { folosesteSticlaNoua(da); }
    ~SticlaImpusa() { folosesteSticlaNoua(std::nullopt); }
};

// A widget that has never been shown also reports itself as hidden. The attribute is set only by
// an explicit show or hide, so the two together single out a widget hidden on purpose.
bool ascunsExplicit(QWidget *w)
{
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

class TestSticla : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faraSticlaSistemPeLinux();
    void arbore_data();
    void arbore();
    void redimensionare();
    void nuantaDinOrdine();
    void luciuSusLuminosJosIntunecat();
    void luciuMicFaraUmbra();
    void luciuNuPrindeClicuri();
    void pastila_data();
    void pastila();
    void textButonImplicit();
};

void TestSticla::faraSticlaSistemPeLinux()
{
    QVERIFY(!sticlaNoua());
    std::unique_ptr<QWidget> s(sticla(QRectF(0, 0, 100, 50), 12));
    QVERIFY(!qobject_cast<SticlaSistem *>(s.get()));
}

void TestSticla::arbore_data()
{
    QTest::addColumn<bool>("noua");
    QTest::addColumn<bool>("cuTint");
    QTest::addColumn<bool>("interactiv");
    QTest::newRow("veche, fara tint") << false << false << false;
    QTest::newRow("veche, tint") << false << true << false;
    QTest::newRow("noua, fara tint") << true << false << false;
    QTest::newRow("noua, tint") << true << true << false;
    QTest::newRow("veche, interactiva") << false << true << true;
    QTest::newRow("noua, interactiva") << true << false << true;
}

// The expected tree is glass, then a wrapper, then three layers: tint, sheen and content. An
// interactive panel has a Hover around all of it.
void TestSticla::arbore()
{
    QFETCH(bool, noua);
    QFETCH(bool, cuTint);
    QFETCH(bool, interactiv);
    // Must come before the call to sticla, so that the choice is in force when the panel is built.
    SticlaImpusa impusa(noua);
    const QColor tint(10, 20, 30, 200);
    auto *continut = new EtichetaSpatiata;
    const QRectF f(15, 25, 120, 48);
    std::unique_ptr<QWidget> r(
        sticla(f, 14, cuTint ? std::optional<QColor>(tint) : std::nullopt, continut, interactiv));
    QCOMPARE(Cadru::cadru(r.get()), f);

    QWidget *glass = r.get();
    // The Hover takes over the outer frame at (15, 25), so the glass inside it sits at the origin
    // with the same 120 x 48 size.
    if (interactiv) {
        auto *h = qobject_cast<Hover *>(r.get());
        QVERIFY(h);
        QCOMPARE(h->factor, 1.03);
        QCOMPARE(copii(h).size(), 1);
        glass = copii(h).first();
        QCOMPARE(Cadru::cadru(glass), QRectF(0, 0, 120, 48));
        QCOMPARE(Cadru::masca(glass), 18u);
    } else {
        QVERIFY(!qobject_cast<Hover *>(r.get()));
    }
    auto *g = qobject_cast<Vedere *>(glass);
    QVERIFY(g);
    QCOMPARE(bool(qobject_cast<SticlaSistem *>(g)), noua);
    QCOMPARE(g->aspect().raza, 14.0);
    if (!noua)
        QCOMPARE(*g->aspect().fundal, cuTint ? tint : QColor::fromRgbF(1, 1, 1, 0.1f));

    QCOMPARE(copii(g).size(), 1);
    QWidget *invelis = copii(g).first();
    QCOMPARE(Cadru::cadru(invelis), QRectF(0, 0, 120, 48));
    const QList<QWidget *> strat = copii(invelis);
    QCOMPARE(strat.size(), 3);
    auto *n = qobject_cast<Nuanta *>(strat[0]);
    auto *l = qobject_cast<Luciu *>(strat[1]);
    QVERIFY(n);
    QVERIFY(l);
    QCOMPARE(strat[2], continut);
    QCOMPARE(l->raza(), 14.0);
    QCOMPARE(n->aspect().raza, 14.0);
    for (QWidget *w : { invelis, strat[0], strat[1], strat[2] }) {
        QCOMPARE(Cadru::cadru(w), QRectF(0, 0, 120, 48));
        QCOMPARE(Cadru::masca(w), 18u);
    }
    // The tint has two possible places. New glass leaves it to the Nuanta layer, which has no
    // background when no tint is given; old glass paints it as its own background, with faint
    // white as the default, and hides the layer.
    if (noua) {
        QVERIFY(!ascunsExplicit(n));
        QCOMPARE(n->aspect().fundal.has_value(), cuTint);
        if (cuTint)
            QCOMPARE(*n->aspect().fundal, tint);
    } else {
        QVERIFY(ascunsExplicit(n));
    }
    QCOMPARE(nuantaDin(r.get()), n);
}

void TestSticla::redimensionare()
{
    Vedere p(QRectF(0, 0, 400, 300));
    QWidget *card = sticla(QRectF(10, 10, 200, 60), 12, std::nullopt, nullptr, true);
    Cadru::adauga(&p, card);
    Cadru::seteazaMarime(card, QSizeF(260, 90));
    QWidget *w = card;
    int nivele = 0;
    // Follows the topmost child down from the Hover. Each level must take the new 260 x 90 size,
    // though only the card was resized, while the card keeps its origin at (10, 10).
    while (!copii(w).isEmpty()) {
        w = copii(w).last();
        QCOMPARE(w->size(), QSize(260, 90));
        ++nivele;
    }
    QCOMPARE(nivele, 3); // glass, wrapper, content
    QCOMPARE(Cadru::cadru(card), QRectF(10, 10, 260, 90));
}

void TestSticla::nuantaDinOrdine()
{
    // The search includes the widget it starts from, not just its descendants.
    Nuanta singura(QRectF(0, 0, 10, 10));
    QCOMPARE(nuantaDin(&singura), &singura);

    Vedere arbore(QRectF(0, 0, 300, 100));
    // A branch with no tint layer comes first, so the search has to pass over it and go on to the
    // panels.
    auto *gol = new Vedere(QRectF(0, 0, 10, 10), &arbore);
    Q_UNUSED(gol);
    QWidget *a = sticla(QRectF(0, 0, 100, 50), 10);
    QWidget *b = sticla(QRectF(150, 0, 100, 50), 10);
    Cadru::adauga(&arbore, a);
    Cadru::adauga(&arbore, b);
    QCOMPARE(nuantaDin(&arbore), nuantaDin(a));
    QVERIFY(nuantaDin(a) != nuantaDin(b));
    QCOMPARE(nuantaDin(gol), nullptr);
}

void TestSticla::luciuSusLuminosJosIntunecat()
{
    Vedere fundal(QRectF(0, 0, 120, 80));
    // Mid grey leaves room on both sides, so lightening and darkening both show.
    fundal.seteazaFundal(QColor(128, 128, 128));
    auto *l = new Luciu(QRectF(0, 0, 120, 80), &fundal);
    l->seteazaRaza(16);
    const QImage img = fundal.grab().toImage();
    const int gri = 128;
    // Upper part brighter than what lies beneath, bottom strip darker.
    QVERIFY2(qGray(img.pixel(60, 6)) > gri, qPrintable(QString::number(qGray(img.pixel(60, 6)))));
    // The lower 40 % of 80 rows starts at y = 48. Row 40 is therefore clear of the shade, row 60
    // lies in its weaker part and row 74 near its strongest.
    QVERIFY(qGray(img.pixel(60, 74)) < gri - 30);
    QVERIFY(qGray(img.pixel(60, 74)) < qGray(img.pixel(60, 40)));
    // The shade fades upwards over the lower 40 %.
    QVERIFY(qGray(img.pixel(60, 60)) > qGray(img.pixel(60, 74)));
    QVERIFY(std::abs(qGray(img.pixel(60, 40)) - gri) < 12);
    // The corners stay outside the rounded shape.
    QCOMPARE(qGray(img.pixel(1, 1)), gri);
    // With a radius of 16 the corner's centre is 16 in from both edges. The sampled pixel is about
    // 15 away on each axis, so some 21 in all, and lies outside the arc.
    QCOMPARE(qGray(img.pixel(1, 78)), gri);
}

void TestSticla::luciuMicFaraUmbra()
{
    // Three high: r is 2 high, so no bottom shade; four high: the shade shows.
    auto jos = [](int h) {
        Vedere fundal(QRectF(0, 0, 60, h));
        fundal.seteazaFundal(QColor(128, 128, 128));
        auto *l = new Luciu(QRectF(0, 0, 60, h), &fundal);
        l->seteazaRaza(0);
        const QImage img = fundal.grab().toImage();
        int m = 255;
        for (int y = 0; y < h; ++y)
            m = std::min(m, qGray(img.pixel(30, y)));
        // The darkest grey found down the middle column; anything clearly under 128 means that the
        // shade was drawn.
        return m;
    };
    QVERIFY(jos(3) >= 128);
    QVERIFY(jos(4) < 120);
}

void TestSticla::luciuNuPrindeClicuri()
{
    Luciu l(QRectF(0, 0, 10, 10));
    QVERIFY(l.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestSticla::pastila_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mijloc");
    QTest::addColumn<double>("y");
    // The top is the middle less half of the height of 22, rounded with halves going away from
    // zero: 30.5 - 11 = 19.5 gives 20, and -0.5 - 11 = -11.5 gives -12.
    QTest::newRow("jumatate in sus") << "ALES" << 30.5 << 20.0;
    QTest::newRow("intreg") << "ALES" << 30.0 << 19.0;
    QTest::newRow("negativ") << "ALES" << -0.5 << -12.0;
    QTest::newRow("gol") << "" << 11.0 << 0.0;
}

void TestSticla::pastila()
{
    QFETCH(QString, text);
    QFETCH(double, mijloc);
    QFETCH(double, y);
    std::unique_ptr<Vedere> p(pastilaAles(text, 7, mijloc));
    const QRectF f = Cadru::cadru(p.get());
    QCOMPARE(f.x(), 7.0);
    QCOMPARE(f.y(), y);
    QCOMPARE(f.height(), 22.0);
    QCOMPARE(p->aspect().raza, 11.0);
    QCOMPARE(*p->aspect().fundal, ORANGE());
    auto *e = p->findChild<EtichetaSpatiata *>();
    QVERIFY(e);
    QCOMPARE(e->text(), text);
    QCOMPARE(e->atribuit().kern, 1.6);
    QCOMPARE(e->atribuit().font.weight(), QFont::Bold);
    QCOMPARE(e->atribuit().font.pixelSize(), 13);
    QCOMPARE(Cadru::cadru(e).x(), 11.0);
    // With no text only the two paddings of 11 remain, so the pill is as wide as it is high.
    // Otherwise the text width is rounded up to a whole pixel before the 22 is added.
    if (text.isEmpty()) {
        QCOMPARE(f.width(), 22.0);
    } else {
        QCOMPARE(f.width(), std::ceil(e->atribuit().marime().width()) + 22);
        // Orange at the rounded ends' middle, dark text inside.
        const QImage img = p->grab().toImage();
        QCOMPARE(img.pixelColor(3, 11).rgb(), ORANGE().rgb());
        int intunecat = 0;
        // Each comparison adds 0 or 1, so this counts the dark pixels in the area where the text
        // lies. It asks only for more than 10, as the exact glyph shapes depend on the font.
        for (int x = 11; x < f.width() - 9; ++x)
            for (int yy = 4; yy < 18; ++yy)
                intunecat += qGray(img.pixel(x, yy)) < 60;
        QVERIFY(intunecat > 10);
    }
}

void TestSticla::textButonImplicit()
{
    const TextAtribuit t = textButon("START", 15, Qt::white);
    QCOMPARE(t.font.weight(), QFont::DemiBold);
    QCOMPARE(t.font.pixelSize(), 15);
    QCOMPARE(t.aliniere, Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(t.kern, 0.3);
    QVERIFY(t.umbra);
    QCOMPARE(t.umbra->culoare, QColor::fromRgbF(0, 0, 0, 0.6f));
    QCOMPARE(t.umbra->raza, 2.0);
    QCOMPARE(t.umbra->deplasare, QPointF(0, -1));
    // Explicit arguments replace the defaults checked above; the last one, false, turns centring
    // off and gives left alignment.
    const TextAtribuit s = textButon("x", 12, Greutate::Bold, Qt::red, 1, false);
    QCOMPARE(s.aliniere, Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(s.kern, 1.0);
    QCOMPARE(s.font.weight(), QFont::Bold);
}

QTEST_MAIN(TestSticla)
#include "tst_sticla.moc"
