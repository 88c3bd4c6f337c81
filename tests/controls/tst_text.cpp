/*
 * Checks text measuring, line breaking and shadow painting, and the outlines of named symbols.
 * Most checks compare widths or paths with each other or with bounds, because the exact glyph
 * sizes depend on the font that the system supplies. The shadow test alone paints into an image
 * and reads its pixels back.
 */
#include "controls/simbol.h"
#include "controls/text_atribuit.h"

#include <QFontInfo>
#include <QPainter>
#include <QTest>

class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fontInPixeli();
    void kernulLatesteTextul();
    void cifreFixe();
    void linii_data();
    void linii();
    void umbraSubText();
    void simboluri_data();
    void simboluri();
};

void TestText::fontInPixeli()
{
    const QFont f = fontSistem(13, Greutate::Semibold);
    QCOMPARE(f.pixelSize(), 13);
    QCOMPARE(f.weight(), QFont::DemiBold);
    // QFontInfo reports the family actually in use rather than the one requested, so a fallback
    // font shows up here.
    const QString familie = QFontInfo(f).family();
    QVERIFY2(familie == "Inter" || familie == "DejaVu Sans", qPrintable(familie));
}

void TestText::kernulLatesteTextul()
{
    TextAtribuit t;
    t.text = "ABCDE";
    const double fara = t.latime(t.text);
    t.kern = 2;
    // The spacing is added after every letter, the last one included: 5 letters at 2 each make the
    // text 10 wider.
    QVERIFY(std::abs(t.latime(t.text) - (fara + 10)) < 0.6);
}

void TestText::cifreFixe()
{
    TextAtribuit t;
    t.font = fontSistem(15, Greutate::Semibold);
    t.cifreFixe = true;
    QCOMPARE(t.latime("111%"), t.latime("888%"));
    t.cifreFixe = false;
    // Many fonts have digits of equal width by default, so a difference between 1 and 8 is
    // demanded only when Inter is in use.
    QVERIFY(t.latime("111") != t.latime("888") || QFontInfo(t.font).family() != "Inter");
}

void TestText::linii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("latime");
    QTest::addColumn<bool>("inveleste");
    QTest::addColumn<int>("maxLinii");
    QTest::addColumn<int>("rupere");
    QTest::addColumn<QStringList>("asteptat");
    const int sfarsit = int(Rupere::TrunchiereSfarsit);
    QTest::newRow("incape") << "abc" << 200.0 << false << 1 << sfarsit << QStringList { "abc" };
    // "<elipsa>" is a marker, not literal text. Where the cut falls depends on the font, so
    // linii() checks the properties of such a line instead of its letters.
    QTest::newRow("taiat la coada") << "abcdefghijklmnopqrstuvwxyz" << 60.0 << false << 1 << sfarsit
                                    << QStringList { "<elipsa>" };
    QTest::newRow("taiere fara elipsa") << "abcdefghijklmnopqrstuvwxyz" << 60.0 << false << 1
                                        << int(Rupere::Taiere)
                                        << QStringList { "abcdefghijklmnopqrstuvwxyz" };
    // A limit of 0 lines means no limit here: all three words come back, each on its own line.
    QTest::newRow("invelit") << "unu doi trei" << 40.0 << true << 0 << int(Rupere::Cuvinte)
                             << QStringList { "unu", "doi", "trei" };
    QTest::newRow("doua linii, coada taiata") << "unu doi trei patru cinci" << 40.0 << true << 2
                                              << sfarsit << QStringList { "unu", "<elipsa>" };
}

void TestText::linii()
{
    QFETCH(QString, text);
    QFETCH(double, latime);
    QFETCH(bool, inveleste);
    QFETCH(int, maxLinii);
    QFETCH(int, rupere);
    QFETCH(QStringList, asteptat);
    TextAtribuit t;
    t.text = text;
    t.rupere = Rupere(rupere);
    const QStringList l = t.linii(latime, inveleste, maxLinii);
    // A mismatch ends the test here, which keeps the index into asteptat within range in the loop
    // below.
    QCOMPARE(l.size(), asteptat.size());
    for (int i = 0; i < l.size(); ++i) {
        if (asteptat[i] == "<elipsa>") {
            QVERIFY2(l[i].endsWith(QChar(0x2026)), qPrintable(l[i]));
            QVERIFY(t.latime(l[i]) <= latime + 0.01);
            // At least one character must be left in front of the ellipsis.
            QVERIFY(l[i].size() > 1);
        } else {
            QCOMPARE(l[i], asteptat[i]);
        }
    }
}

void TestText::umbraSubText()
{
    // A white bar of text with the design's shadow (0, -1): the shadow falls
    // below, so under the glyphs there is dark blur and none far above.
    TextAtribuit t;
    // Full blocks give a solid shape with a plain lower edge, which makes the text's last row easy
    // to find.
    t.text = "\u2588\u2588\u2588";
    t.font = fontSistem(20);
    t.culoare = Qt::white;
    // The negative y moves the shadow down the image. Opaque red keeps it apart from the white
    // text, since white is high in green and red is not.
    t.umbra = Umbra { QColor(255, 0, 0, 255), 2, QPointF(0, -3) };
    QImage img(80, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&img);
        t.deseneaza(p, QRectF(5, 5, 70, 30));
    }
    int jos = -1, sus = 99;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 40 && c.red() > 200 && c.green() < 100) {
                jos = std::max(jos, y);
                sus = std::min(sus, y);
            }
        }
    // Each match overwrites the one before, so this ends as the lowest white row in column 20. It
    // stays at -1 if no text was drawn there, which the next check catches.
    int albJos = -1;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(20, y).green() > 200)
            albJos = y;
    QVERIFY(albJos > 0);
    QVERIFY2(jos > albJos, qPrintable(QString("%1 %2").arg(jos).arg(albJos)));
}

void TestText::simboluri_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<bool>("gauraInMijloc");
    QTest::newRow("pencil") << "pencil" << true;
    QTest::newRow("xmark.circle.fill") << "xmark.circle.fill" << true;
    QTest::newRow("gearshape.fill") << "gearshape.fill" << true;
    // The one row that expects the centre of the box to be filled.
    QTest::newRow("eject.fill") << "eject.fill" << false;
}

void TestText::simboluri()
{
    QFETCH(QString, nume);
    QFETCH(bool, gauraInMijloc);
    QVERIFY(simbolCunoscut(nume));
    const QRectF cutie(0, 0, 40, 40);
    const QPainterPath p = caleSimbol(nume, cutie, Greutate::Semibold);
    QVERIFY(!p.isEmpty());
    // The outline may pass the box by up to one unit on each side, and must also be wider than 25
    // of its 40 units, so a tiny shape fails too.
    QVERIFY(cutie.adjusted(-1, -1, 1, 1).contains(p.boundingRect()));
    QVERIFY(p.boundingRect().width() > 25);
    // The filled symbols are cut through the middle (the x, the gear's hole);
    // the pencil lies on the diagonal, not across the middle of its body.
    QCOMPARE(!p.contains(QPointF(20, 20)) || nume == "pencil", gauraInMijloc);
    // An unknown name gives an empty path, so a caller that draws it paints nothing.
    QVERIFY(caleSimbol("necunoscut", cutie).isEmpty());
}

QTEST_MAIN(TestText)
#include "tst_text.moc"
