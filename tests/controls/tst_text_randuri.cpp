/*
 * Checks how attributed text is split into lines, measured and painted, and how labels and buttons
 * keep or replace its attributes. Most layout checks compare what TextAtribuit or a size hint
 * reports with the result expected, and several also render to an image and search the pixels for
 * ink, so that measuring and drawing are held to the same numbers. The helpers at the top turn an
 * image into inked rows and then into the first row of each text line. Slots build their own
 * labels and texts; the shadow test reads a running blur counter and therefore compares against
 * its starting value.
 */
#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/sticla.h"
#include "controls/text_atribuit.h"
#include "controls/vedere.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {

// Rows (top to bottom) that hold any ink of a light text on transparency or black.
QList<int> randuriCuCerneala(const QImage &img)
{
    // On an opaque black background the grey test separates text from background; on transparency
    // the alpha test does. Both are needed for one helper to serve both kinds of image.
    QList<int> r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 60 && qGray(img.pixel(x, y)) > 60) {
                // Stopping at the first inked pixel adds a row at most once, so the list is
                // strictly ascending, which inceputuriDeBloc relies on to find gaps.
                r << y;
                break;
            }
    return r;
}

// First row of each block of inked rows.
QList<int> inceputuriDeBloc(const QList<int> &randuri)
{
    // Rows 3, 4, 5, 20, 21 give 3 and 20. The i == 0 test comes first so that randuri[i - 1] is
    // never read before the start; an empty list gives an empty result.
    QList<int> b;
    for (int i = 0; i < randuri.size(); ++i)
        if (i == 0 || randuri[i] != randuri[i - 1] + 1)
            b << randuri[i];
    return b;
}

QImage deseneaza(const TextAtribuit &t, const QSize &m)
{
    // A QImage made from a size starts with undefined pixels, so without the fill below stray
    // values could count as ink.
    QImage img(m, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    t.deseneaza(p, QRectF(QPointF(), QSizeF(m)), false, 0);
    return img;
}

} // namespace

class TestTextRanduri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table,
    // and the test then runs once for each row.
    void cifreFixeRezista_data();
    void cifreFixeRezista();
    void atribuitRamaneText();
    void rupereLaLinieNoua_data();
    void rupereLaLinieNoua();
    void inaltimeFixa();
    void marimiFractionare_data();
    void marimiFractionare();
    void fontPostScript_data();
    void fontPostScript();
    void umbraFacutaOdata();
    void bucatiPeAceeasiLinieDeBaza();
};

void TestTextRanduri::cifreFixeRezista_data()
{
    // What happens between showing "11" and showing "00".
    QTest::addColumn<int>("schimbare");
    // Takes the default branch of the switch, so the text change alone is tested.
    QTest::newRow("doar textul") << 0;
    QTest::newRow("culoare") << 1;
    QTest::newRow("font") << 2;
    QTest::newRow("aliniere") << 3;
    QTest::newRow("atribuit fara cifre fixe") << 4;
}

void TestTextRanduri::cifreFixeRezista()
{
    QFETCH(int, schimbare);
    // The label is created without a parent here, so the unique_ptr is what deletes it.
    std::unique_ptr<EtichetaSpatiata> e(eticheta("11", 22, Greutate::Semibold, Qt::white));
    e->seteazaCifreFixe(true);
    // The width of "11" with fixed digits is the reference that "00" must match after the change.
    const int lat11 = e->sizeHint().width();
    switch (schimbare) {
    case 1:
        e->seteazaCuloare(QColor(Qt::red));
        break;
    case 2:
        e->seteazaFont(fontSistem(22, Greutate::Semibold));
        break;
    case 3:
        e->seteazaAliniere(Qt::AlignHCenter);
        break;
    case 4: {
        // The incoming attributes turn fixed digits off and already carry "00". The checks after
        // the switch still expect them on, so the label's own setting has to win over the one in
        // the attributed text.
        TextAtribuit t = e->atribuit();
        t.cifreFixe = false;
        t.text = "00";
        e->seteazaAtribuit(t);
        break;
    }
    default:
        break;
    }
    e->schimbaText("00");
    QVERIFY(e->atribuit().cifreFixe);
    QCOMPARE(e->sizeHint().width(), lat11);
    // Inter's own digits differ in width, so the setting is what holds them.
    e->seteazaCifreFixe(false);
    // The last check relies on Inter's unequal digits. If another font had been substituted, its
    // digits might share one width and the comparison would say nothing about the setting.
    QCOMPARE(QFontInfo(e->atribuit().font).family(), QString("Inter"));
    const int lat00 = e->sizeHint().width();
    e->seteazaText("11");
    QVERIFY(e->sizeHint().width() != lat00);
}

void TestTextRanduri::atribuitRamaneText()
{
    EtichetaSpatiata e;
    e.seteazaText("vechi");
    TextAtribuit t;
    t.text = "Restul au rămas pe card.\nLa următorul START se reia procesul.";
    // Size, line height and shadow all differ from the label's own values checked at the end (13,
    // 0 and none), so anything carried over into the new text would show.
    t.font = fontSistem(12.5);
    t.culoare = QColor(Qt::gray);
    t.inaltimeFixa = 22;
    t.umbra = Umbra{};
    e.seteazaAtribuit(t);
    QCOMPARE(e.text(), t.text);
    // Same words, so a repeated layout pass leaves the attributed text alone.
    QVERIFY(!e.schimbaText(t.text));
    QCOMPARE(e.atribuit(), t);
    // A look change alters that attribute only: a copy of a trace set to its
    // alignment keeps the trace's font, colour, line height and shadow.
    e.seteazaAliniere(Qt::AlignHCenter);
    // The expected value is built up step by step: alignment first, then colour on top, so each
    // comparison also proves that the earlier change survived.
    TextAtribuit asteptat = t;
    asteptat.aliniere = Qt::AlignHCenter;
    QCOMPARE(e.atribuit(), asteptat);
    e.seteazaCuloare(QColor(Qt::red));
    asteptat.culoare = Qt::red;
    QCOMPARE(e.atribuit(), asteptat);
    // A new text is rendered from the label's own settings.
    e.seteazaText("alt text");
    // Red and centred stay because they were set on the label itself; the 12.5 font, the height of
    // 22 and the shadow came with the attributed text and go with it.
    QCOMPARE(e.atribuit().text, QString("alt text"));
    QCOMPARE(e.atribuit().font, fontSistem(13));
    QCOMPARE(e.atribuit().inaltimeFixa, 0.0);
    QVERIFY(!e.atribuit().umbra);
    QCOMPARE(e.atribuit().culoare, QColor(Qt::red));
    QCOMPARE(e.atribuit().aliniere, Qt::Alignment(Qt::AlignHCenter));
}

void TestTextRanduri::rupereLaLinieNoua_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inveleste");
    QTest::addColumn<double>("latime");
    QTest::addColumn<QStringList>("asteptat");
    QTest::newRow("fara invelire") << "unu.\ndoi" << false << 400.0 << QStringList{ "unu.", "doi" };
    QTest::newRow("cu invelire") << "unu.\ndoi" << true << 400.0 << QStringList{ "unu.", "doi" };
    // The pair counts as one break; treating each character as a break would give three lines with
    // an empty one in the middle.
    QTest::newRow("crlf o data") << "unu\r\ndoi" << false << 400.0 << QStringList{ "unu", "doi" };
    QTest::newRow("separator de linie")
        << QString("unu") + QChar(0x2028) + "doi" << false << 400.0 << QStringList{ "unu", "doi" };
    QTest::newRow("rand gol pastrat") << "a\n\nb" << false << 400.0 << QStringList{ "a", "", "b" };
    // The alphabet is too wide for 60 and gets the ellipsis, while "ab" fits and must stay whole:
    // a cut on one line does not affect the next.
    QTest::newRow("fiecare rand taiat singur")
        << "abcdefghijklmnopqrstuvwxyz\nab" << false << 60.0 << QStringList{ "<elipsa>", "ab" };
    QTest::newRow("invelire si rupere")
        << "unu doi trei\npatru" << true << 40.0 << QStringList{ "unu", "doi", "trei", "patru" };
}

void TestTextRanduri::rupereLaLinieNoua()
{
    QFETCH(QString, text);
    QFETCH(bool, inveleste);
    QFETCH(double, latime);
    QFETCH(QStringList, asteptat);
    TextAtribuit t;
    t.text = text;
    t.rupere = Rupere::TrunchiereSfarsit;
    const QStringList l = t.linii(latime, inveleste, 0);
    // A failed QCOMPARE returns from the test, so the loop below can index asteptat by the same i
    // without running past its end.
    QCOMPARE(l.size(), asteptat.size());
    for (int i = 0; i < l.size(); ++i) {
        // Where the cut falls depends on the font, so this marker asks for an ending ellipsis and
        // a width within the limit, with 0.01 for rounding, instead of an exact string.
        if (asteptat[i] == "<elipsa>") {
            QVERIFY2(
                l[i].endsWith(QChar(0x2026)) && t.latime(l[i]) <= latime + 0.01, qPrintable(l[i]));
        } else {
            QCOMPARE(l[i], asteptat[i]);
        }
    }
    // Measured as tall as its lines.
    if (!inveleste)
        QCOMPARE(t.marime().height(), t.inaltimeLinie() * asteptat.size());
}

void TestTextRanduri::inaltimeFixa()
{
    TextAtribuit t;
    t.text = "Aa\nAa";
    t.font = fontSistem(12.5);
    const double natural = t.inaltimeLinie();
    // The fixed height has to exceed the natural one, or there would be no extra space whose
    // position could be checked.
    QVERIFY(natural < 22);
    // "Aa" has no descenders and its letters share rows, so each line forms one block of ink and
    // two lines give two starts.
    const QList<int> liber = inceputuriDeBloc(randuriCuCerneala(deseneaza(t, QSize(60, 60))));
    t.inaltimeFixa = 22;
    QCOMPARE(t.inaltimeLinie(), 22.0);
    QCOMPARE(t.marime().height(), 44.0);
    const QList<int> fix = inceputuriDeBloc(randuriCuCerneala(deseneaza(t, QSize(60, 60))));
    QCOMPARE(liber.size(), 2);
    QCOMPARE(fix.size(), 2);
    // Lines 22 apart, the extra height above the text.
    QCOMPARE(fix[1] - fix[0], 22);
    // With a natural height of 16, for example, the first ink would move down by 6 rows. One row
    // of tolerance covers rounding to whole pixels.
    QVERIFY(std::abs(fix[0] - (liber[0] + (22 - natural))) <= 1);

    // A one-line label keeps the height through later changes and shows
    // both lines, 22 apart.
    Vedere fundal(QRectF(0, 0, 200, 60));
    fundal.seteazaFundal(QColor(Qt::black));
    auto *e = eticheta("", 13, Greutate::Regular, Qt::white);
    e->setParent(&fundal);
    // The height is set before the text and the font on purpose: both later setters must leave it
    // in place.
    e->seteazaInaltimeLinie(22);
    e->seteazaText("Aa\nAa");
    e->seteazaFont(fontSistem(12.5));
    QCOMPARE(e->atribuit().inaltimeLinie(), 22.0);
    QCOMPARE(e->sizeHint().height(), 44);
    e->setGeometry(QRect(QPoint(0, 0), e->sizeHint()));
    // From here on this list hides the eticheta() function, which is why the label is created
    // earlier. grab() paints the widget without it being shown.
    const QList<int> eticheta = inceputuriDeBloc(randuriCuCerneala(fundal.grab().toImage()));
    QCOMPARE(eticheta.size(), 2);
    QCOMPARE(eticheta[1] - eticheta[0], 22);
}

void TestTextRanduri::marimiFractionare_data()
{
    QTest::addColumn<double>("marime");
    QTest::newRow("9.5") << 9.5;
    QTest::newRow("10.5") << 10.5;
    QTest::newRow("12.5") << 12.5;
}

void TestTextRanduri::marimiFractionare()
{
    QFETCH(double, marime);
    auto text = [](double m) {
        TextAtribuit t;
        // Twenty equal letters multiply the small width difference between neighbouring sizes, so
        // that it stands out against whole-pixel rounding of the ink.
        t.text = "MMMMMMMMMMMMMMMMMMMM";
        t.font = fontSistem(m);
        return t;
    };
    // Width of the ink actually drawn.
    auto cerneala = [&](double m) {
        const QImage img = deseneaza(text(m), QSize(400, 40));
        // The limits start crossed over. An image without ink gives -1 - 400 + 1 = -400, which
        // cannot pass as a width between the two others.
        int st = img.width(), dr = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 100) {
                    st = std::min(st, x);
                    dr = std::max(dr, x);
                }
        return dr - st + 1;
    };
    // Accepts the middle 40 percent of the interval: between 100 and 110 the value must lie above
    // 103 and below 107, so rounding to either end fails.
    auto intre = [](double jos, double aici, double sus) {
        return aici > jos + (sus - jos) * 0.3 && aici < sus - (sus - jos) * 0.3;
    };
    // For 12.5 these are 12 and 13. A whole size would make both equal and leave intre an empty
    // interval, so the table must hold fractional sizes.
    const double jos = std::floor(marime), sus = std::ceil(marime);
    // Measured and drawn half-way between the whole sizes, not rounded to either.
    const double lJos = text(jos).latime(text(jos).text), lSus = text(sus).latime(text(sus).text);
    const double l = text(marime).latime(text(marime).text);
    QVERIFY2(intre(lJos, l, lSus), qPrintable(QString("%1 %2 %3").arg(lJos).arg(l).arg(lSus)));
    // Width must grow in proportion to size: 12.5 against 13 gives a ratio of about 0.962.
    QVERIFY2(std::abs(l / lSus - marime / sus) < 0.01, qPrintable(QString::number(l)));
    QVERIFY(
        intre(text(jos).inaltimeLinie(), text(marime).inaltimeLinie(), text(sus).inaltimeLinie()));
    const int cJos = cerneala(jos), c = cerneala(marime), cSus = cerneala(sus);
    QVERIFY2(intre(cJos, c, cSus), qPrintable(QString("%1 %2 %3").arg(cJos).arg(c).arg(cSus)));
    // Whole sizes stay whole pixel sizes.
    QCOMPARE(fontSistem(sus).pixelSize(), int(sus));
}

void TestTextRanduri::fontPostScript_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<bool>("gasit");
    QTest::addColumn<int>("greutate");
    QTest::newRow("Inter-Black") << "Inter-Black" << true << int(QFont::Black);
    QTest::newRow("Inter-ExtraBold") << "Inter-ExtraBold" << true << int(QFont::ExtraBold);
    QTest::newRow("Inter-Regular") << "Inter-Regular" << true << int(QFont::Normal);
    // The lookup has to match the exact name, letter case included, and report nothing instead of
    // offering a similar font. The weight in these rows is not read.
    QTest::newRow("lipsa") << "Inter28pt-Black" << false << 0;
    QTest::newRow("alt caz de litere") << "inter-black" << false << 0;
    QTest::newRow("gol") << "" << false << 0;
}

void TestTextRanduri::fontPostScript()
{
    QFETCH(QString, nume);
    QFETCH(bool, gasit);
    QFETCH(int, greutate);
    // The leading :: is required, since inside the class the plain name means this test slot.
    const std::optional<QFont> f = ::fontPostScript(nume, 19);
    QCOMPARE(bool(f), gasit);
    if (!f)
        return;
    // QFontInfo describes the font actually resolved, not the one asked for, so a silent
    // substitution would be caught here.
    const QFontInfo i(*f);
    QCOMPARE(i.family(), QString("Inter"));
    QCOMPARE(int(i.weight()), greutate);
    QVERIFY(!i.italic());
    QCOMPARE(f->pixelSize(), 19);
    // Black and ExtraBold are really different faces.
    if (nume == "Inter-Black")
        QVERIFY(QFontMetricsF(*f).horizontalAdvance("AVONA")
            > QFontMetricsF(*::fontPostScript("Inter-Regular", 19)).horizontalAdvance("AVONA"));
}

void TestTextRanduri::umbraFacutaOdata()
{
    Buton b(QRectF(0, 0, 120, 30));
    b.seteazaTitlu(textButon("START", 13, Qt::white));
    // Expected totals above this start: START 1, STOP 2, START again 2, red 2, size 14 gives 3.
    const quint64 la0 = umbreEstompate();
    const QImage prima = b.grab().toImage();
    QCOMPARE(umbreEstompate(), la0 + 1);
    const QImage aDoua = b.grab().toImage();
    QCOMPARE(umbreEstompate(), la0 + 1);
    QCOMPARE(prima, aDoua);
    // Another text, then the first again: one new blur, the first reused.
    b.seteazaTitlu(textButon("STOP", 13, Qt::white));
    // Painting is what calls for the shadow, so the button is grabbed before the counter is read.
    b.grab();
    QCOMPARE(umbreEstompate(), la0 + 2);
    b.seteazaTitlu(textButon("START", 13, Qt::white));
    QCOMPARE(b.grab().toImage(), prima);
    QCOMPARE(umbreEstompate(), la0 + 2);
    // The text colour is not part of the shadow; the size is.
    b.seteazaTitlu(textButon("START", 13, Qt::red));
    b.grab();
    QCOMPARE(umbreEstompate(), la0 + 2);
    b.seteazaTitlu(textButon("START", 14, Qt::white));
    b.grab();
    QCOMPARE(umbreEstompate(), la0 + 3);
}

void TestTextRanduri::bucatiPeAceeasiLinieDeBaza()
{
    // The word mark: a larger orange pair, then white capitals, one baseline.
    auto bucata = [](const QString &t, const QFont &f, const QColor &c, double kern) {
        TextAtribuit x;
        x.text = t;
        x.font = f;
        x.culoare = c;
        x.kern = kern;
        return x;
    };
    TextCompus semn;
    // The 2.2 on "r" separates the pair from the capitals, while "d" has none and sits tight
    // against "r".
    semn.bucati = { bucata("d", fontSistem(25.5, Greutate::Heavy), Qt::red, 0),
        bucata("r", fontSistem(25.5, Greutate::Heavy), Qt::red, 2.2),
        bucata("AVONA", fontSistem(19, Greutate::Black), Qt::white, 2.2) };
    QCOMPARE(semn.text(), QString("drAVONA"));
    double suma = 0;
    for (const TextAtribuit &b : semn.bucati)
        suma += b.latime(b.text);
    QCOMPARE(semn.marime().width(), suma);
    QCOMPARE(semn.marime().height(), semn.bucati[0].inaltimeLinie()); // the tallest run

    Vedere fundal(QRectF(0, 0, 200, 60));
    fundal.seteazaFundal(QColor(Qt::black));
    auto *e = new EtichetaCompusa(&fundal);
    e->seteazaText(semn);
    // The hint is 4 wider than the text and rounded up: a sum of 120.3 gives 125.
    QCOMPARE(e->sizeHint().width(), int(std::ceil(suma + 4)));
    e->resize(e->sizeHint());
    const QImage img = fundal.grab().toImage();
    // Lowest inked row of each colour: the same baseline ("d", "r" and the
    // capitals have no descenders).
    int josRosu = -1, josAlb = -1, stAlb = img.width();
    // Rows are scanned downwards, so the last assignment leaves the lowest row of each colour; the
    // left edge needs std::min because x starts again on each row.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            if (c.red() > 200 && c.green() < 80)
                josRosu = y;
            else if (c.red() > 200 && c.green() > 200) {
                josAlb = y;
                stAlb = std::min(stAlb, x);
            }
        }
    // Without this, two colours that were both missing would compare as -1 and -1 and pass the
    // baseline check.
    QVERIFY(josRosu > 0 && josAlb > 0);
    QVERIFY2(
        std::abs(josRosu - josAlb) <= 1, qPrintable(QString("%1 %2").arg(josRosu).arg(josAlb)));
    // The capitals start after the pair and its spacing.
    const double pereche = semn.bucati[0].latime("d") + semn.bucati[1].latime("r");
    // Rounded down, because the first white pixel may be the one that the fractional end of the
    // pair falls in.
    QVERIFY(stAlb >= int(pereche));
}

// Supplies main(), which creates the application object and runs the slots. The class with
// Q_OBJECT is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestTextRanduri)
#include "tst_text_randuri.moc"
