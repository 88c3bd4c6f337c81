/*
 * Checks a text label on two levels: the attributed text it builds from its settings, and the
 * pixels it draws. Most setters are tested through atribuit(), which shows what the last rebuild
 * of the text took in. The drawing cases render the label onto black with randare and measure the
 * bright area with cerneala. Order matters throughout, because a change of the break mode reaches
 * the attributed text only when something else rebuilds it.
 */
#include "controls/cadru.h"
#include "controls/eticheta.h"

#include <QPainter>
#include <QTest>

namespace {

// The label drawn on black.
QImage randare(QWidget *w)
{
    // One image pixel stands for one widget unit, so ink positions can be compared directly with
    // frame coordinates. Rendering into an image also spares the test from showing a window.
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    // DrawChildren without DrawWindowBackground keeps the black fill, so whatever is bright
    // afterwards was painted by the label.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Columns and rows that hold ink.
QRect cerneala(const QImage &img)
{
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. An image
    // without ink therefore returns an empty rectangle, which callers test with isEmpty(). The
    // threshold of 60 leaves out the faint edges of antialiased glyphs.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 60)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestEticheta : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spatiere_data();
    void spatiere();
    void fabrica();
    void textulCitit();
    void schimbaDoarAltText();
    void faraCuloareDesenezaAlb();
    void alinierePastrata();
    void rupereaAsteaptaRefacerea();
    void desenDeSus();
    void invelireCuLimita();
    void coadaTaiata();
};

void TestEticheta::spatiere_data()
{
    QTest::addColumn<double>("marime");
    QTest::addColumn<double>("spatiere");
    // The spacing goes in steps: 0.3 below 15, 0.35 from 15 to below 20, and 0.5 from 20 up. The
    // rows sit on both sides of each limit, so 14.9 and 15 must differ.
    QTest::newRow("13") << 13.0 << 0.3;
    QTest::newRow("14.9") << 14.9 << 0.3;
    QTest::newRow("15") << 15.0 << 0.35;
    QTest::newRow("19.9") << 19.9 << 0.35;
    QTest::newRow("20") << 20.0 << 0.5;
    QTest::newRow("34") << 34.0 << 0.5;
}

void TestEticheta::spatiere()
{
    QFETCH(double, marime);
    QFETCH(double, spatiere);
    // The label has no parent to delete it, so the test owns it.
    std::unique_ptr<EtichetaSpatiata> e(eticheta("x", marime, Greutate::Regular, Qt::white));
    QCOMPARE(e->spatiere(), spatiere);
    QCOMPARE(e->atribuit().kern, spatiere);
}

void TestEticheta::fabrica()
{
    std::unique_ptr<EtichetaSpatiata> e(eticheta("Card SD", 15, Greutate::Semibold, Qt::red));
    const TextAtribuit &t = e->atribuit();
    QCOMPARE(t.text, QString("Card SD"));
    QCOMPARE(t.font.pixelSize(), 15);
    QCOMPARE(t.font.weight(), QFont::DemiBold);
    QCOMPARE(t.culoare, QColor(Qt::red));
    // The text was set last, so its render saw the tail truncation.
    QCOMPARE(t.rupere, Rupere::TrunchiereSfarsit);
    QVERIFY(!e->inveleste());
    QVERIFY(!e->selectabil());
}

void TestEticheta::textulCitit()
{
    EtichetaSpatiata e;
    e.seteazaFont(fontSistem(20, Greutate::Bold));
    e.seteazaText("abc");
    QCOMPARE(e.text(), QString("abc"));
    // Data is never read as markup.
    e.seteazaText("<b>x</b>");
    QCOMPARE(e.atribuit().text, QString("<b>x</b>"));
    QCOMPARE(e.text(), QString("<b>x</b>"));
}

void TestEticheta::schimbaDoarAltText()
{
    EtichetaSpatiata e;
    QVERIFY(!e.schimbaText(""));
    QVERIFY(e.schimbaText("Card SD"));
    // A picture set directly (a crossfade's) stays while the text is the same.
    TextAtribuit pus = e.atribuit();
    pus.culoare = Qt::red;
    e.seteazaAtribuit(pus);
    QVERIFY(!e.schimbaText("Card SD"));
    QCOMPARE(e.atribuit().culoare, QColor(Qt::red));
    QVERIFY(e.schimbaText("Card XQD"));
    QCOMPARE(e.atribuit().text, QString("Card XQD"));
    // New text rebuilds the attributed text from the label's own settings. No colour was ever set
    // there, so the red is lost and white returns.
    QCOMPARE(e.atribuit().culoare, QColor(Qt::white));
}

void TestEticheta::faraCuloareDesenezaAlb()
{
    EtichetaSpatiata e;
    Cadru::seteaza(&e, QRectF(0, 0, 120, 30));
    e.seteazaFont(fontSistem(24, Greutate::Heavy));
    e.seteazaCuloare(Qt::red);
    e.seteazaCuloare(std::nullopt);
    // Full blocks cover whole pixels, so at least some carry the pure text colour; thin letters
    // might give only blended edges.
    e.seteazaText("\u2588\u2588");
    const QImage img = randare(&e);
    const QRect c = cerneala(img);
    QVERIFY(!c.isEmpty());
    // An invalid colour reads as black through rgb(), so the first brighter pixel replaces it and
    // the loop ends with the brightest one of the middle row.
    QColor px;
    for (int x = c.left(); x <= c.right(); ++x)
        if (qGray(img.pixel(x, c.center().y())) > qGray(px.rgb()))
            px = img.pixelColor(x, c.center().y());
    // Red ink would still count as ink, since its grey is 255 * 11 / 32 = 87, above 60. Only the
    // green and blue checks show that the earlier red was cleared.
    QVERIFY(px.red() > 240 && px.green() > 240 && px.blue() > 240);
    // And no font: the system font of 13.
    e.seteazaFont(std::nullopt);
    QCOMPARE(e.atribuit().font.pixelSize(), 13);
}

void TestEticheta::alinierePastrata()
{
    EtichetaSpatiata e;
    Cadru::seteaza(&e, QRectF(0, 0, 200, 20));
    // Set before the text, colour and font on purpose: each later setter must carry the alignment
    // along.
    e.seteazaAliniere(Qt::AlignHCenter);
    e.seteazaText("mm");
    e.seteazaCuloare(QColor(Qt::white));
    e.seteazaFont(fontSistem(14));
    QCOMPARE(e.atribuit().aliniere, Qt::Alignment(Qt::AlignHCenter));
    const QRect c = cerneala(randare(&e));
    QVERIFY(c.left() > 80 && c.right() < 120);
    // The middle of the 200 wide frame is 100; the 3 pixels of slack allow for glyph side bearings
    // and spacing.
    QVERIFY(std::abs(c.center().x() - 100) <= 3);
}

void TestEticheta::rupereaAsteaptaRefacerea()
{
    EtichetaSpatiata e;
    e.seteazaText("abc");
    e.seteazaRupere(Rupere::TrunchiereMijloc);
    // The new mode is stored but the attributed text still has the old one.
    QCOMPARE(e.atribuit().rupere, Rupere::Taiere);
    // Writing back the same spacing changes no setting, yet it rebuilds the text and so brings in
    // the pending break mode.
    e.seteazaSpatiere(e.spatiere());
    QCOMPARE(e.atribuit().rupere, Rupere::TrunchiereMijloc);
}

void TestEticheta::desenDeSus()
{
    std::unique_ptr<EtichetaSpatiata> e(eticheta("Hx", 14, Greutate::Regular, Qt::white));
    Cadru::seteaza(e.get(), QRectF(0, 0, 100, 80));
    const QRect c = cerneala(randare(e.get()));
    QVERIFY(!c.isEmpty());
    // Text of 14 pixels centred in a frame 80 high would have ink near row 40, so a bottom above
    // row 20 means it starts at the top.
    QVERIFY2(c.bottom() < 20, qPrintable(QString::number(c.bottom())));
}

void TestEticheta::invelireCuLimita()
{
    std::unique_ptr<EtichetaSpatiata> e(EtichetaSpatiata::cuInvelire());
    QCOMPARE(e->text(), QString());
    QVERIFY(e->inveleste());
    e->seteazaFont(fontSistem(13));
    e->seteazaCuloare(QColor(Qt::white));
    e->seteazaMaxLinii(2);
    // Must come before the text is set, because it is the later rebuild that picks the mode up.
    e->seteazaRupere(Rupere::TrunchiereSfarsit);
    e->seteazaText("Cardul nu poate fi citit pentru ca sistemul de fisiere este deteriorat");
    Cadru::seteaza(e.get(), QRectF(0, 0, 120, 100));
    const double linie = e->atribuit().inaltimeLinie();
    const QStringList l = e->atribuit().linii(116, true, 2);
    QCOMPARE(l.size(), 2);
    QVERIFY(l[1].endsWith(QChar(0x2026)));
    const QRect c = cerneala(randare(e.get()));
    QVERIFY(c.bottom() > linie);
    // The frame is 100 high and has room for more lines, so ink ending within two line heights,
    // with 2 pixels of slack, shows that the limit of two holds in the drawing too.
    QVERIFY(c.bottom() < 2 * linie + 2);
}

void TestEticheta::coadaTaiata()
{
    std::unique_ptr<EtichetaSpatiata> e(
        eticheta("/media/foto/un-nume-foarte-lung-de-disc", 13, Greutate::Regular, Qt::white));
    Cadru::seteaza(e.get(), QRectF(0, 0, 80, 18));
    const QStringList l = e->atribuit().linii(76, false, 1);
    QCOMPARE(l.size(), 1);
    // The start of the path survives and the ellipsis stands at the end, so the cut is at the tail
    // and not in the middle.
    QVERIFY(l[0].startsWith("/med"));
    QVERIFY(l[0].endsWith(QChar(0x2026)));
    // Nothing is drawn past the frame.
    const QRect c = cerneala(randare(e.get()));
    // The image is itself 80 wide and would clip an overrun unseen, so the check asks for its last
    // column, 79, to stay free of ink.
    QVERIFY(c.right() <= 78);
}

QTEST_MAIN(TestEticheta)
#include "tst_eticheta.moc"
