// The update window and its driver: every step's texts and buttons, the
// driver's operations and reply values, the window's fit, place and keys.

#include "app/actualizare_elemente.h"
#include "app/actualizare_sofer.h"
#include "app/actualizari.h"
#include "app/fereastra_actualizare.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QtTest>

using S = StareActualizare;
// Q_DECLARE_METATYPE has to stand at global scope, outside the unnamed namespace. It lets a step
// travel inside a QVariant, which addColumn and QFETCH need for the "pas" column of pasi_data.
Q_DECLARE_METATYPE(S::Pas)

namespace {

// Collects the texts in the order findChildren meets the buttons, and the tests compare that list
// item by item, so the order of the buttons in the window is part of what is checked. isHidden is
// asked of the button and of its direct parent only; a hidden widget further up is not noticed.
QStringList butoane(FereastraActualizare &f)
{
    QStringList r;
    for (auto *b : f.gazda()->findChildren<ButonDravona *>())
        if (!b->isHidden() && b->parent() && !b->parentWidget()->isHidden())
            r << b->text();
    return r;
}

// Gives the first button with this text whose parent is not hidden, or nullptr. The callers use
// the result at once, so ask only for a text that the current step shows.
ButonDravona *buton(FereastraActualizare &f, const QString &text)
{
    for (auto *b : f.gazda()->findChildren<ButonDravona *>())
        if (b->text() == text && !b->parentWidget()->isHidden())
            return b;
    return nullptr;
}

// Looks a widget up by object name and type and skips those in a hidden parent. nullptr means the
// current step has no such widget, which pasi uses to tell the middles apart. Every match must
// have a parent widget, since it is read without a check.
template <typename T>
T *vizibil(FereastraActualizare &f, const QString &nume)
{
    for (auto *w : f.gazda()->findChildren<T *>(nume))
        if (!w->parentWidget()->isHidden())
            return w;
    return nullptr;
}

QString titlu(FereastraActualizare &f)
{
    // A step without a title gives an empty string, so a comparison fails with both texts printed
    // and no null pointer is read.
    auto *l = vizibil<QLabel>(f, QStringLiteral("titlu"));
    return l ? l->text() : QString();
}

QString subtitlu(FereastraActualizare &f)
{
    auto *l = vizibil<TextAerisit>(f, QStringLiteral("subtitlu"));
    return l ? l->text() : QString();
}

// Settles the queued re-fit and the rebuilt content.
void asteapta()
{
    QCoreApplication::processEvents();
    // Test functions run outside app.exec(), where processEvents leaves deleteLater requests
    // waiting. Sending them by hand really deletes the widgets, so findChildren no longer meets
    // them; the last round then handles whatever the deletion itself queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The choice values the service received, in order.
struct Raspunsuri
{
    QList<int> valori;
    ISoferActualizare::Raspuns raspuns()
    {
        // The closure keeps a pointer to this object, so the object must stay in place and alive
        // for as long as a button may still call it.
        return [this](int v) { valori << v; };
    }
};

} // namespace

class TestFereastra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faraFluxNuExistaNimic();
    void noutati_data();
    void noutati();
    void pasi_data();
    void pasi();
    void descarcareSiPregatire();
    void alegeri();
    void operatii();
    void confirmareSiRenuntare();
    void potrivireSiLoc();
    void taste();
};

// Runs first, as QtTest calls the slots in the order they are declared. The check for no top-level
// windows at all depends on that: a window left by another test would spoil it.
void TestFereastra::faraFluxNuExistaNimic()
{
    // The test build names no feed.
    QVERIFY(!Actualizari::activ());
    // Both calls must return without effect when no feed is set, so neither the shared window nor
    // any other comes to exist.
    Actualizari::porneste();
    Actualizari::cautaAcum();
    QVERIFY(!FereastraActualizare::existaShared());
    QVERIFY(QGuiApplication::topLevelWindows().isEmpty());
}

void TestFereastra::noutati_data()
{
    // Each row pairs a release description with the notes that must come out of it, one string for
    // each list item kept. Text outside an item gives nothing.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("note");
    QTest::newRow("doua") << "<ul><li>Mai rapid</li><li>Fără blocaje</li></ul>"
                          << QStringList{ "Mai rapid", "Fără blocaje" };
    QTest::newRow("fara lista") << "<p>Nimic</p>" << QStringList();
    QTest::newRow("gol") << "" << QStringList();
    // Only the plain lowercase tag opens an item: capitals here and an attribute in the next row
    // both give an empty list.
    QTest::newRow("majuscule") << "<UL><LI>x</LI></UL>" << QStringList();
    QTest::newRow("atribute") << "<li class=\"a\">x</li>" << QStringList();
    QTest::newRow("etichete in item")
        << "<li><b>Gras</b> și <i>cursiv</i></li>" << QStringList{ "Gras și cursiv" };
    // Tags are taken out before entities are decoded. In the other order &lt;b&gt; would first
    // become a real tag and then vanish, leaving "x & y" in place of "<b>x</b> & y".
    QTest::newRow("entitati") << "<li>&lt;b&gt;x&lt;/b&gt; &amp; y</li>"
                              << QStringList{ "<b>x</b> & y" };
    // Entities are decoded in one pass: &amp;lt; gives &lt; and stops there. Decoding the
    // ampersand first and the rest after it would wrongly give "<".
    QTest::newRow("o singura decodare") << "<li>&amp;lt;</li>" << QStringList{ "&lt;" };
    // An item that is empty once its tags and outer spaces are gone is dropped, so only "a"
    // remains.
    QTest::newRow("doar etichete") << "<li> <b> </b>\n</li><li>a</li>" << QStringList{ "a" };
    // Trimming touches only the two ends: the line break and the two spaces between "unu" and
    // "doi" stay.
    QTest::newRow("pe mai multe randuri")
        << "<li>\n  unu\n  doi  \n</li>" << QStringList{ "unu\n  doi" };
}

void TestFereastra::noutati()
{
    QFETCH(QString, html);
    QFETCH(QStringList, note);
    QCOMPARE(FereastraActualizare::noutati(html), note);
}

void TestFereastra::pasi_data()
{
    QTest::addColumn<S::Pas>("pas");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("subtitlu");
    // Names what stands between the subtitle and the buttons: "bara" for a bar alone, "bara:" and
    // the label's text for a bar with a label, "noutati" for the notes box, empty for none of
    // them.
    QTest::addColumn<QString>("mijloc");
    QTest::addColumn<QStringList>("butoane");
    const QString merg = "Importurile merg mai departe.\nDravona te anunță când e gata.";
    QTest::newRow("cauta") << S::Pas(S::Cauta{}) << "Se caută actualizări"
                           << "Se citește lista versiunilor Dravona."
                           << "bara" << QStringList{ "Anulează" };
    QTest::newRow("gasita") << S::Pas(S::Gasita{ "0.2.0", "0.1.0", { "a", "b" }, false, false })
                            << "Dravona 0.2.0 e gata"
                            << "Acum folosești 0.1.0.\nDiscurile și setările rămân cum sunt."
                            << "noutati"
                            << QStringList{ "Sari peste versiunea asta", "Mai târziu",
                                   "Instalează" };
    // With both flags set and no notes, the title turns to the important one, the notes box goes,
    // the skip button goes and the install button also promises to reopen the program.
    QTest::newRow("gasita critica descarcata")
        << S::Pas(S::Gasita{ "0.3.0", "0.1.0", {}, true, true }) << "Actualizare importantă: 0.3.0"
        << "Acum folosești 0.1.0.\nDiscurile și setările rămân cum sunt."
        << "" << QStringList{ "Mai târziu", "Instalează și redeschide" };
    // A total of 0 means the length is not known yet, so the label speaks of starting and shows no
    // numbers.
    QTest::newRow("descarca fara lungime")
        << S::Pas(S::Descarca{ 0, 0 }) << "Se descarcă actualizarea" << merg
        << "bara:Se pornește descărcarea…" << QStringList{ "Anulează" };
    // A megabyte here is 1 000 000 bytes, written with one decimal and a comma: 1500000 gives
    // "1,5" and 3000000 gives "3,0".
    QTest::newRow("descarca") << S::Pas(S::Descarca{ 1500000, 3000000 })
                              << "Se descarcă actualizarea" << merg << "bara:1,5 MB din 3,0 MB"
                              << QStringList{ "Anulează" };
    // From this step on there is no cancel button; the empty list checks that none is left over
    // from the download step.
    QTest::newRow("pregateste") << S::Pas(S::Pregateste{ 0 }) << "Se pregătește actualizarea"
                                << merg << "bara:Se verifică semnătura și se pregătește instalarea…"
                                << QStringList();
    QTest::newRow("gata")
        << S::Pas(S::GataDeInstalat{}) << "Gata de instalat"
        << "Dravona se închide, se instalează și se redeschide.\nNu instala în timpul unui import."
        << "" << QStringList{ "Mai târziu", "Instalează și redeschide" };
    QTest::newRow("instaleaza") << S::Pas(S::Instaleaza{}) << "Se instalează"
                                << "Dravona se redeschide singură în câteva secunde."
                                << "bara" << QStringList();
    QTest::newRow("la zi") << S::Pas(S::LaZi{ "0.1.0" }) << "Ai cea mai nouă versiune"
                           << "Dravona 0.1.0 e ultima versiune."
                           << "" << QStringList{ "Bine" };
    QTest::newRow("eroare") << S::Pas(S::Eroare{ "Descărcarea s-a întrerupt." })
                            << "Actualizarea nu a reușit"
                            << "Descărcarea s-a întrerupt."
                            << "" << QStringList{ "Bine" };
}

void TestFereastra::pasi()
{
    QFETCH(S::Pas, pas);
    QFETCH(QString, titlu);
    QFETCH(QString, subtitlu);
    QFETCH(QString, mijloc);
    QFETCH(QStringList, butoane);
    FereastraActualizare f;
    // The step is set before the window is first shown, so this covers building a step from
    // nothing; the change from one step to another in an open window is covered by the tests
    // below.
    f.stare.setPas(pas);
    f.arata();
    asteapta();
    // The fetched locals titlu, subtitlu and butoane hide the helpers of the same name, and the
    // leading :: reaches the helpers.
    QCOMPARE(::titlu(f), titlu);
    QCOMPARE(::subtitlu(f), subtitlu);
    QCOMPARE(::butoane(f), butoane);
    auto *bara = vizibil<BaraActualizare>(f, QStringLiteral("bara"));
    auto *eticheta = vizibil<TextAerisit>(f, QStringLiteral("eticheta"));
    auto *note = vizibil<CasetaNoutati>(f, QStringLiteral("noutati"));
    QString gasit;
    if (bara)
        gasit = eticheta ? QStringLiteral("bara:") + eticheta->text() : QStringLiteral("bara");
    else if (note)
        gasit = QStringLiteral("noutati");
    // gasit was put together in the notation of the "mijloc" column. The bar is looked for first,
    // so a step that showed both a bar and notes would read as a bar.
    QCOMPARE(gasit, mijloc);
    // The primary button is the install or acknowledge one.
    for (const QString &b : butoane)
        QCOMPARE(buton(f, b)->principal(), b.startsWith(u"Instalează") || b == u"Bine");
}

void TestFereastra::descarcareSiPregatire()
{
    FereastraActualizare f;
    f.arata();
    // Looks the bar up again on each call, because a change of step may have replaced the widget.
    // With no bar it gives an empty rectangle, whose width of 0 matches none of the expected
    // values.
    const auto umplere = [&f] {
        asteapta();
        auto *b = vizibil<BaraActualizare>(f, QStringLiteral("bara"));
        return b ? b->umplere() : QRectF();
    };
    f.stare.setPas(S::Descarca{ 1500000, 3000000 });
    // The track is 528 wide and half of the bytes are in, so the fill must come to 264. The
    // comparison is retried, which leaves the fill time to get there.
    QTRY_COMPARE(umplere().width(), 528.0 / 2);
    // A tiny fraction still shows 8 points; more than the total fills the track.
    f.stare.setPas(S::Descarca{ 1, 3000000 });
    // One byte of 3000000 would be about 0.0002 points wide, so the lower bound of 8 applies.
    QTRY_COMPARE(umplere().width(), 8.0);
    f.stare.setPas(S::Descarca{ 4000000, 3000000 });
    // 4000000 of 3000000 would give 704 points; the fill stops at the track's 528.
    QTRY_COMPARE(umplere().width(), 528.0);
    f.stare.setPas(S::Pregateste{ 0.5 });
    QTRY_COMPARE(umplere().width(), 264.0);
    // Without a fraction: a third-wide capsule that starts at the left.
    f.stare.setPas(S::Pregateste{ 0 });
    // A progress of 0 counts as not known, so fractie() is empty. The capsule is 528 * 0.3 = 158.4
    // wide, and a left edge below 528 * 0.7 = 369.6 keeps its right edge inside the track at this
    // moment.
    const QRectF m = umplere();
    QVERIFY(!vizibil<BaraActualizare>(f, QStringLiteral("bara"))->fractie());
    QCOMPARE(m.width(), 528 * 0.3);
    QVERIFY(m.left() < 528 * 0.7);
    // "1,2" for 1 250 000: ties go to even, as printf does.
    f.stare.setPas(S::Descarca{ 1250000, 3000000 });
    // 1250000 bytes are exactly 1.25 MB, a value that a double holds without error, so the
    // rounding rule alone decides between "1,2" and "1,3".
    asteapta();
    QCOMPARE(vizibil<TextAerisit>(f, QStringLiteral("eticheta"))->text(),
        QStringLiteral("1,2 MB din 3,0 MB"));
}

void TestFereastra::alegeri()
{
    // instaleaza, sari, maiTarziu -> 1, 0, 2
    QCOMPARE(SoferActualizare::valoare(int(S::Alegere::instaleaza)), 1);
    // The reply numbers are not in the order of the buttons. SoferInregistrat in the service tests
    // answers with the same ones through laGasita and laGata.
    QCOMPARE(SoferActualizare::valoare(int(S::Alegere::sari)), 0);
    QCOMPARE(SoferActualizare::valoare(int(S::Alegere::maiTarziu)), 2);

    FereastraActualizare f;
    SoferActualizare s(f);
    Raspunsuri r;
    // The stage is 0, so the buttons are those of a build not yet downloaded, with the skip button
    // among them.
    s.actualizareGasita({ "0.2.0", std::nullopt, false }, 0, r.raspuns());
    asteapta();
    for (const QString &b : { "Sari peste versiunea asta", "Mai târziu", "Instalează" })
        buton(f, b)->click();
    // The clicks went skip, later, install, and the replies came in that order. Three replies from
    // one offer also show that a click does not use the callback up.
    QCOMPARE(r.valori, (QList<int>{ 0, 2, 1 }));
    // The buttons answer and change nothing else.
    QVERIFY(std::holds_alternative<S::Gasita>(f.stare.pas()));
    QVERIFY(f.stare.laAlegere);

    Raspunsuri g;
    // A new question replaces the old callback: these clicks reach g, while r keeps its three
    // values.
    s.gataDeInstalat(g.raspuns());
    asteapta();
    buton(f, QStringLiteral("Mai târziu"))->click();
    buton(f, QStringLiteral("Instalează și redeschide"))->click();
    QCOMPARE(g.valori, (QList<int>{ 2, 1 }));
}

void TestFereastra::operatii()
{
    // One window and one driver go through the whole sequence, so each check starts from the state
    // the calls before it left. Moving a block changes what the next ones see.
    FereastraActualizare f;
    SoferActualizare s(f);
    const auto pas = [&f] { return f.stare.pas(); };

    // 1: automatic checks allowed, no window.
    std::optional<bool> automat;
    // The optional tells a reply of false from no reply at all. The reply must come inside the
    // call, as no events are processed before the check.
    s.permisiuneVerificari([&](bool a) { automat = a; });
    QCOMPARE(automat, true);
    QVERIFY(!f.fereastra());

    // 8 does not bring the window forward.
    s.descarcareInceputa([] {});
    QVERIFY(!f.fereastra());
    QCOMPARE(pas(), S::Pas(S::Descarca{ 0, 0 }));
    s.dateSosite(700);
    // Until a length is announced the total follows the bytes received: 700 of 700, then 700 + 300
    // = 1000 of 1000.
    QCOMPARE(pas(), S::Pas(S::Descarca{ 700, 700 }));
    s.dateSosite(300);
    QCOMPARE(pas(), S::Pas(S::Descarca{ 1000, 1000 }));
    // A length after some data starts the count again.
    s.lungimeAsteptata(5000);
    QCOMPARE(pas(), S::Pas(S::Descarca{ 0, 5000 }));
    s.dateSosite(100);
    QCOMPARE(pas(), S::Pas(S::Descarca{ 100, 5000 }));
    s.extragereInceputa();
    // Data that arrives after unpacking has begun is ignored; otherwise the window would fall back
    // to the download step.
    s.dateSosite(100);
    QCOMPARE(pas(), S::Pas(S::Pregateste{ 0 }));
    s.progresExtragere(0.25);
    QCOMPARE(pas(), S::Pas(S::Pregateste{ 0.25 }));
    s.seInstaleaza(false, [] {});
    QCOMPARE(pas(), S::Pas(S::Instaleaza{}));
    QVERIFY(!f.fereastra());

    // 3: the offered build; no description gives no notes, a stage other
    // than 0 marks it downloaded; the running version from info.json.
    s.actualizareGasita({ "0.2.0", std::nullopt, true }, 2, [](int) {});
    QCOMPARE(pas(), S::Pas(S::Gasita{ "0.2.0", "0.1.0", {}, true, true }));
    QVERIFY(f.fereastra() && f.fereastra()->isVisible());
    s.actualizareGasita({ "0.2.0", QStringLiteral("<li>x</li>"), false }, 0, [](int) {});
    QCOMPARE(pas(), S::Pas(S::Gasita{ "0.2.0", "0.1.0", { "x" }, false, false }));

    // 2, 7, 6 each show their step.
    bool anulat = false;
    s.cautareUtilizator([&] { anulat = true; });
    QCOMPARE(pas(), S::Pas(S::Cauta{}));
    // Calls the stored callback directly, as the cancel button would, to show that the driver
    // passed the service's closure on.
    f.stare.laAnulare();
    QVERIFY(anulat);
    s.eroare(QStringLiteral("Nu am putut citi lista versiunilor."), [] {});
    QCOMPARE(pas(), S::Pas(S::Eroare{ "Nu am putut citi lista versiunilor." }));
    // The message given here is not shown: the step carries the running version instead.
    s.niciunaGasita(QStringLiteral("ignorată"), [] {});
    QCOMPARE(pas(), S::Pas(S::LaZi{ "0.1.0" }));

    // 15: the acknowledgement once, nothing shown.
    f.inchide();
    int confirmari = 0;
    s.instalatSiRelansat(true, [&] { ++confirmari; });
    QCOMPARE(confirmari, 1);
    QVERIFY(!f.fereastra());
    // 4 and 5 change nothing.
    s.noteDescarcate("x");
    s.noteEsuate(QStringLiteral("x"));
    // The step from before inchide is still there, since the state belongs to f and not to the
    // window that was dropped.
    QCOMPARE(pas(), S::Pas(S::LaZi{ "0.1.0" }));
}

void TestFereastra::confirmareSiRenuntare()
{
    FereastraActualizare f;
    int confirmari = 0;
    {
        // The inner scope destroys the driver while the window and its state live on, which sets
        // up the late call below.
        SoferActualizare s(f);
        s.niciunaGasita(QString(), [&] { ++confirmari; });
        asteapta();
        QVERIFY(f.fereastra()->isVisible());
        // The click does two things, both checked next: it acknowledges to the service and it
        // closes the window.
        buton(f, QStringLiteral("Bine"))->click();
        QCOMPARE(confirmari, 1);
        QVERIFY(!f.fereastra());
        // The closure stays until replaced; it holds the driver weakly.
        QVERIFY(f.stare.laConfirmare);
    }
    // The driver is gone, yet its closure still sits in the state. Calling it must reach the
    // service's closure, for a second count, without touching the destroyed driver.
    f.stare.laConfirmare();
    QCOMPARE(confirmari, 2);

    // 17 clears the callbacks and closes; 16 then shows the last step whose
    // buttons call nothing.
    SoferActualizare s(f);
    int alegeri = 0;
    s.gataDeInstalat([&](int) { ++alegeri; });
    s.renunta();
    // All three callbacks must be empty after operation 17, so that a button of the step still in
    // memory cannot answer a question the service has given up.
    QVERIFY(!f.stare.laAlegere && !f.stare.laAnulare && !f.stare.laConfirmare);
    QVERIFY(!f.fereastra());
    s.aduInFocus();
    asteapta();
    QVERIFY(f.fereastra()->isVisible());
    QCOMPARE(titlu(f), QStringLiteral("Gata de instalat"));
    buton(f, QStringLiteral("Instalează și redeschide"))->click();
    // The button is on screen and can be clicked, but its callback was cleared, so the count stays
    // at 0.
    QCOMPARE(alegeri, 0);
}

void TestFereastra::potrivireSiLoc()
{
    FereastraActualizare f;
    f.stare.setPas(S::Cauta{});
    f.arata();
    QWidget *w = f.fereastra();
    QCOMPARE(w->width(), 600);
    // The width is fixed at 600 and the height is what the layout asks for at that width, so
    // wrapped texts are neither cut off nor followed by empty space.
    QCOMPARE(w->height(), w->layout()->totalHeightForWidth(600));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred, give or take the odd pixel of an integer centre.
    const auto centrat = [&ecran](QWidget *x) {
        // QRect::center works in whole pixels, so an even and an odd size can differ by one on
        // each axis.
        const QPoint d = x->geometry().center() - ecran.center();
        return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
    };
    QVERIFY(centrat(w));

    // A taller step grows the window downwards from where the user put it.
    w->move(40, 50);
    // The corner is read back and not taken to be (40, 50): move places the frame, while geometry
    // leaves the frame out, and the platform may also adjust the place.
    const QPoint colt = w->geometry().topLeft();
    const int inainte = w->height();
    f.stare.setPas(S::Gasita{ "0.2.0", "0.1.0", { "unu", "doi", "trei" }, false, false });
    QTRY_VERIFY(w->height() > inainte);
    // Drops the sizes the layout has cached, so the expected height is worked out from the new
    // content.
    w->layout()->invalidate();
    QTRY_COMPARE(w->height(), w->layout()->totalHeightForWidth(600));
    QCOMPARE(w->geometry().topLeft(), colt);
    QCOMPARE(w->width(), 600);

    // The close button only hides: the same window comes back where it was.
    w->close();
    // After a close the window is hidden but still exists, with its place kept; the same pointer
    // must come back from the next arata.
    QVERIFY(!w->isVisible());
    f.arata();
    QCOMPARE(f.fereastra(), w);
    QCOMPARE(w->geometry().topLeft(), colt);

    // inchide drops it: the next one is new and centred again.
    QPointer<QWidget> vechi(w);
    // The deletion may be deferred, so the QPointer is read only after asteapta has carried it
    // out. It becomes null when the widget is really gone, which a plain pointer could not show.
    f.inchide();
    asteapta();
    QVERIFY(!vechi);
    f.arata();
    QVERIFY(f.fereastra() != nullptr);
    QVERIFY(centrat(f.fereastra()));
    QCOMPARE(f.fereastra()->windowTitle(), QStringLiteral("Actualizare Dravona"));
}

void TestFereastra::taste()
{
    struct Rand
    {
        S::Pas pas;
        int tasta;
        // The callback the key must reach, by the name the lambdas below write into ales; an empty
        // string means the key must do nothing.
        const char *asteptat;
    };
    // Return and Enter press the primary button. Escape takes "later" or cancels where the step
    // offers it, and does nothing in the steps whose only button is "Bine" or that have none.
    const QList<Rand> randuri = {
        { S::Gasita{ "0.2.0", "0.1.0", {}, false, false }, Qt::Key_Escape, "maiTarziu" },
        { S::Gasita{ "0.2.0", "0.1.0", {}, false, false }, Qt::Key_Return, "instaleaza" },
        { S::Gasita{ "0.2.0", "0.1.0", {}, false, false }, Qt::Key_Enter, "instaleaza" },
        { S::GataDeInstalat{}, Qt::Key_Escape, "maiTarziu" },
        { S::GataDeInstalat{}, Qt::Key_Return, "instaleaza" },
        { S::Cauta{}, Qt::Key_Escape, "anulare" },
        { S::Cauta{}, Qt::Key_Return, "" },
        { S::Descarca{ 1, 2 }, Qt::Key_Escape, "anulare" },
        { S::LaZi{ "0.1.0" }, Qt::Key_Return, "confirmare" },
        { S::Eroare{ "x" }, Qt::Key_Enter, "confirmare" },
        { S::Eroare{ "x" }, Qt::Key_Escape, "" },
        { S::Pregateste{ 0 }, Qt::Key_Escape, "" },
    };
    for (const Rand &r : randuri) {
        // A new window for each row, so neither an answer nor a closed window carries over to the
        // next key.
        FereastraActualizare f;
        QString ales;
        // The callbacks are set straight on the state, with no driver in between, so the test
        // covers only the path from key to callback.
        f.stare.laAlegere = [&](S::Alegere a) {
            ales = a == S::Alegere::instaleaza ? "instaleaza"
                : a == S::Alegere::sari        ? "sari"
                                               : "maiTarziu";
        };
        f.stare.laAnulare = [&] { ales = "anulare"; };
        f.stare.laConfirmare = [&] { ales = "confirmare"; };
        f.stare.setPas(r.pas);
        f.arata();
        asteapta();
        // Key handling can depend on the window being active, so the key is sent only once it is.
        QVERIFY(QTest::qWaitForWindowActive(f.fereastra()));
        QTest::keyClick(f.fereastra(), Qt::Key(r.tasta));
        QCOMPARE(ales, QString::fromLatin1(r.asteptat));
    }
}

// The widgets need a full GUI application object, which this macro creates; the service test
// manages without one.
QTEST_MAIN(TestFereastra)
#include "tst_actualizare_fereastra.moc"
