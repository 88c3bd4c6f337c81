#include "controls/cadru.h"
#include "controls/vedere.h"

#include <QTest>

class TestCadru : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void geometrie_data();
    void geometrie();
    void masti_data();
    void masti();
    void fereastraAscunsaSeAseazaImediat();
    void redimensionareDinQt();
    void copilAdaugatDupa();
    void copilMutatDeQt();
    void vedereRedimensionataDeQt_data();
    void vedereRedimensionataDeQt();
    void cadruDupaRedimensionareDinQt();
    void adaugatInSpate();
    void ecran();
};

void TestCadru::geometrie_data()
{
    QTest::addColumn<QRectF>("cadru");
    QTest::addColumn<bool>("intors");
    QTest::addColumn<QRect>("qt");
    // Parent 200 x 100.
    QTest::newRow("jos-stanga") << QRectF(0, 0, 20, 10) << false << QRect(0, 90, 20, 10);
    QTest::newRow("intors") << QRectF(0, 0, 20, 10) << true << QRect(0, 0, 20, 10);
    QTest::newRow("sus") << QRectF(5, 90, 20, 10) << false << QRect(5, 0, 20, 10);
    // Edges are rounded, not the size, so adjacent frames do not overlap.
    QTest::newRow("jumatati") << QRectF(0.5, 0.5, 10, 10) << false << QRect(1, 90, 10, 10);
    QTest::newRow("latime fractionara") << QRectF(0.4, 0, 10.2, 10) << true << QRect(0, 0, 11, 10);
}

void TestCadru::geometrie()
{
    QFETCH(QRectF, cadru);
    QFETCH(bool, intors);
    QFETCH(QRect, qt);
    QCOMPARE(Cadru::geometrieQt(cadru, QSizeF(200, 100), intors), qt);

    Vedere p(QRectF(0, 0, 200, 100));
    Cadru::seteazaIntors(&p, intors);
    Vedere c(cadru, &p);
    QCOMPARE(c.geometry(), qt);
    QCOMPARE(Cadru::cadru(&c), cadru);
}

void TestCadru::masti_data()
{
    QTest::addColumn<bool>("intors");
    QTest::addColumn<unsigned>("masca");
    QTest::addColumn<QSizeF>("nou");
    QTest::addColumn<QRect>("qt");
    // Child at design (10, 10, 20, 20) in a 100 x 100 parent.
    QTest::newRow("fix: pastreaza distanta de jos")
        << false << 0u << QSizeF(100, 150) << QRect(10, 120, 20, 20);
    QTest::newRow("8: pastreaza distanta de sus")
        << false << 8u << QSizeF(100, 150) << QRect(10, 70, 20, 20);
    QTest::newRow("intors: pastreaza distanta de sus")
        << true << 0u << QSizeF(100, 150) << QRect(10, 10, 20, 20);
    QTest::newRow("intors 8: margine sus flexibila")
        << true << 8u << QSizeF(100, 150) << QRect(10, 60, 20, 20);
    QTest::newRow("32: pastreaza distanta de jos")
        << false << 32u << QSizeF(100, 150) << QRect(10, 120, 20, 20);
    QTest::newRow("18 creste cu parintele")
        << false << 18u << QSizeF(160, 150) << QRect(10, 70, 80, 70);
    QTest::newRow("2 latime") << false << 2u << QSizeF(160, 100) << QRect(10, 70, 80, 20);
    QTest::newRow("1 margine stanga") << false << 1u << QSizeF(160, 100) << QRect(70, 70, 20, 20);
    QTest::newRow("4 margine dreapta") << false << 4u << QSizeF(160, 100) << QRect(10, 70, 20, 20);
    QTest::newRow("micsorare 18") << false << 18u << QSizeF(50, 60) << QRect(10, 50, 0, 0);
}

void TestCadru::masti()
{
    QFETCH(bool, intors);
    QFETCH(unsigned, masca);
    QFETCH(QSizeF, nou);
    QFETCH(QRect, qt);
    Vedere p(QRectF(0, 0, 100, 100));
    Cadru::seteazaIntors(&p, intors);
    Vedere c(QRectF(10, 10, 20, 20), &p);
    Cadru::seteazaMasca(&c, masca);
    Cadru::seteazaMarime(&p, nou);
    QCOMPARE(c.geometry(), qt);
}

void TestCadru::fereastraAscunsaSeAseazaImediat()
{
    // A hidden window gets no resize events; the masks still apply at once,
    // also two levels down.
    Vedere w(QRectF(0, 0, 300, 200));
    Vedere bloc(QRectF(0, 100, 300, 100), &w);
    Cadru::seteazaMasca(&bloc, Cadru::MargineJos | Cadru::Latime);
    Vedere eticheta(QRectF(10, 10, 100, 20), &bloc);
    Cadru::seteazaMasca(&eticheta, Cadru::MargineStanga);
    QVERIFY(!w.isVisible());
    Cadru::seteazaMarime(&w, QSizeF(400, 260));
    QCOMPARE(bloc.geometry(), QRect(0, 0, 400, 100));
    QCOMPARE(Cadru::cadru(&bloc), QRectF(0, 160, 400, 100));
    QCOMPARE(eticheta.geometry(), QRect(110, 70, 100, 20));
}

void TestCadru::redimensionareDinQt()
{
    Vedere w(QRectF(0, 0, 100, 100));
    Vedere c(QRectF(10, 10, 20, 20), &w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(100, 140);
    QTRY_COMPARE(c.geometry(), QRect(10, 110, 20, 20));
    QCOMPARE(Cadru::cadru(&c), QRectF(10, 10, 20, 20));
}

void TestCadru::copilAdaugatDupa()
{
    // The frame of a view made without a parent holds until it is added.
    auto *c = new Vedere(QRectF(5, 0, 10, 10));
    Vedere p(QRectF(0, 0, 50, 40));
    p.show();
    Cadru::adauga(&p, c);
    QCOMPARE(c->geometry(), QRect(5, 30, 10, 10));
    QVERIFY(c->isVisible());

    auto *ascuns = new Vedere(QRectF(0, 0, 10, 10));
    ascuns->hide();
    Cadru::adauga(&p, ascuns);
    QVERIFY(!ascuns->isVisible());
}

void TestCadru::copilMutatDeQt()
{
    // A child moved by Qt directly keeps its bottom distance all the same.
    Vedere w(QRectF(0, 0, 100, 100));
    Vedere c(QRectF(0, 0, 10, 10), &w);
    c.setGeometry(10, 60, 20, 20); // 20 above the bottom
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(100, 150);
    QTRY_COMPARE(c.geometry(), QRect(10, 110, 20, 20));
    QCOMPARE(Cadru::cadru(&c), QRectF(10, 20, 20, 20));
}

void TestCadru::vedereRedimensionataDeQt_data()
{
    QTest::addColumn<bool>("ascunsa");
    QTest::newRow("vizibila") << false;
    // Qt delivers a hidden view's resize only when it is shown, without the old size.
    QTest::newRow("ascunsa") << true;
}

void TestCadru::vedereRedimensionataDeQt()
{
    // A framed view inside a window, resized by Qt rather than through its frame:
    // its own children still follow their masks.
    QFETCH(bool, ascunsa);
    Vedere w(QRectF(0, 0, 300, 200));
    Vedere bloc(QRectF(0, 0, 100, 100), &w);
    Vedere plin(QRectF(10, 10, 80, 80), &bloc);
    Cadru::seteazaMasca(&plin, Cadru::LatimeSiInaltime);
    Vedere colt(QRectF(70, 70, 20, 20), &bloc);
    Cadru::seteazaMasca(&colt, Cadru::MargineStanga | Cadru::MargineJos);
    if (ascunsa)
        bloc.hide();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bloc.setGeometry(0, 50, 150, 150);
    if (ascunsa)
        bloc.show();
    QTRY_COMPARE(plin.geometry(), QRect(10, 10, 130, 130));
    QCOMPARE(colt.geometry(), QRect(120, 10, 20, 20));
    QCOMPARE(Cadru::cadru(&plin), QRectF(10, 10, 130, 130));
    QCOMPARE(Cadru::cadru(&bloc), QRectF(0, 0, 150, 150));
}

void TestCadru::cadruDupaRedimensionareDinQt()
{
    // Resized by Qt while hidden, then framed before its resize was delivered:
    // the children grow from the size they were placed in.
    Vedere w(QRectF(0, 0, 300, 300));
    Vedere bloc(QRectF(0, 0, 100, 100), &w);
    Vedere plin(QRectF(10, 10, 80, 80), &bloc);
    Cadru::seteazaMasca(&plin, Cadru::LatimeSiInaltime);
    bloc.setGeometry(0, 150, 150, 150);
    Cadru::seteazaMarime(&bloc, QSizeF(200, 200));
    QCOMPARE(plin.geometry(), QRect(10, 10, 180, 180));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(plin.geometry(), QRect(10, 10, 180, 180));
    QCOMPARE(bloc.geometry(), QRect(0, 100, 200, 200));
}

void TestCadru::adaugatInSpate()
{
    Vedere p(QRectF(0, 0, 100, 100));
    auto *a = new Vedere(QRectF(0, 0, 50, 50), &p);
    auto *b = new Vedere(QRectF(0, 0, 50, 50));
    Cadru::adauga(&p, b, a);
    QCOMPARE(p.children().indexOf(b), p.children().indexOf(a) - 1);
    auto *c = new Vedere(QRectF(0, 0, 50, 50));
    Cadru::adauga(&p, c);
    QCOMPARE(p.children().last(), c);
}

void TestCadru::ecran()
{
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    // A window whose top is 10 above the top edge of the screen.
    const QRectF f(0, ecran.height() - 50, 200, 60);
    QCOMPARE(Cadru::ecranQt(f), QRect(0, -10, 200, 60));
    QCOMPARE(Cadru::ecranDin(QRect(0, -10, 200, 60)), f);
}

QTEST_MAIN(TestCadru)
#include "tst_cadru.moc"
