// The card list over real loop-backed cards and a scanner the test holds:
// rescans never overlap, one card is selected, a finished card's departure
// waits for its announcement, and the row actions choose, show and eject.
#include "../panel/sonda_panou.h"
#include "panel/panou.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/paleta.h"
#include "controls/timp_test.h"
#include "flow/tinte_card.h"
#include "platform/tabel_montari.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/volume/carduri.h"
#include "tools/fisiere_test.h"
#include "tools/fixtura_discuri.h"

#include <QAbstractButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

Card card(const QString &nume, const QString &cale)
{
    Card c;
    c.nume = nume;
    c.cale = cale;
    c.uuid = QStringLiteral("UUID-") + nume;
    c.total = 64000000000;
    c.liber = 16000000000;
    return c;
}

QString numeRand(const Panou &p, int i)
{
    auto *e
        = SondaPanou(p).randuriCard.at(i)->findChild<EtichetaSpatiata *>(QStringLiteral("nume"));
    return e ? e->text() : QString();
}

QColor culoareRand(const Panou &p, int i)
{
    auto *e
        = SondaPanou(p).randuriCard.at(i)->findChild<EtichetaSpatiata *>(QStringLiteral("nume"));
    return e && e->culoare() ? *e->culoare() : QColor();
}

bool arePastila(const Panou &p, int i)
{
    return SondaPanou(p).randuriCard.at(i)->findChild<QWidget *>(QStringLiteral("sursa"))
        != nullptr;
}

void apasa(const Panou &p, const QString &nume)
{
    QAbstractButton *b = nullptr;
    for (QWidget *r : SondaPanou(p).randuriCard)
        if ((b = r->findChild<QAbstractButton *>(nume)))
            break;
    QVERIFY2(b, qPrintable(nume));
    b->click();
}

} // namespace

class TstListaCarduri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { test::golesteTot(); }

    void rescanariFaraSuprapunere_data()
    {
        QTest::addColumn<int>("fortata"); // which of the ten requests is forced; -1 none
        QTest::newRow("niciuna fortata") << -1;
        QTest::newRow("a saptea fortata") << 6;
    }

    // Ten requests during a running scan make exactly one more scan, forced
    // when any of them was.
    void rescanariFaraSuprapunere()
    {
        QFETCH(int, fortata);
        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        auto poarta = std::make_shared<QSemaphore>();
        auto scanari = std::make_shared<std::atomic<int>>(0);
        auto simultan = std::make_shared<std::atomic<int>>(0);
        auto maxSimultan = std::make_shared<std::atomic<int>>(0);
        const QList<Card> lista{ card(QStringLiteral("A"), QStringLiteral("/media/a")) };
        p.flux().scaneazaCarduri = [=] {
            const int acum = ++*simultan;
            if (acum > *maxSimultan)
                *maxSimultan = acum;
            ++*scanari;
            poarta->acquire();
            --*simultan;
            return lista;
        };
        p.flux().actualizeazaCarduri(false);
        poarta->release();
        QTRY_COMPARE(p.flux().carduri.size(), 1);
        QTRY_VERIFY(!p.flux().scanCarduri);
        QWidget *randVechi = p.randuriCard.value(0);
        QVERIFY(randVechi);

        p.flux().actualizeazaCarduri(false);
        QTRY_COMPARE(scanari->load(), 2);
        for (int i = 0; i < 10; ++i)
            p.flux().actualizeazaCarduri(i == fortata);
        QVERIFY(p.flux().rescanCarduri);
        poarta->release(2);
        QTRY_VERIFY(!p.flux().scanCarduri && !p.flux().rescanCarduri);
        QCOMPARE(scanari->load(), 3);
        QCOMPARE(maxSimultan->load(), 1);
        // An unchanged list rebuilds its rows only when forced.
        QCOMPARE(p.randuriCard.value(0) != randVechi, fortata >= 0);
        QCOMPARE(p.randuriCard.size(), 1);
    }

    // Selection, per-card state and the finished state across scan results.
    void aplicarea()
    {
        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        const Card a = card(QStringLiteral("A"), QStringLiteral("/media/a"));
        const Card b = card(QStringLiteral("B"), QStringLiteral("/media/b"));
        const Card c = card(QStringLiteral("C"), QStringLiteral("/media/c"));

        // No selection: the first card in scan order, orange with its pill.
        p.flux().aplicaCarduri({ a, b }, false);
        QCOMPARE(p.flux().cardAles, a.cale);
        QCOMPARE(p.randuriCard.size(), 2);
        QCOMPARE(numeRand(p, 0), QStringLiteral("A"));
        QCOMPARE(culoareRand(p, 0), ORANGE());
        QCOMPARE(culoareRand(p, 1), QColor(Qt::white));
        QVERIFY(arePastila(p, 0) && !arePastila(p, 1));
        QVERIFY(!p.blocCard->isHidden());
        // Rows top first, 88 apart, the last one's bottom edge at 12.
        QCOMPARE(Cadru::cadru(p.randuriCard.at(0)), QRectF(46, 100, 526, 76));
        QCOMPARE(Cadru::cadru(p.randuriCard.at(1)), QRectF(46, 12, 526, 76));

        // A card's own counts go with it; an unchanged list keeps them.
        p.flux().fisierePeCard.insert(a.cale, 12);
        p.flux().fisierePeCard.insert(b.cale, 7);
        p.flux().aplicaCarduri({ a, b }, true);
        QCOMPARE(p.flux().fisierePeCard.size(), 2);
        p.flux().aplicaCarduri({ a }, false);
        QCOMPARE(p.flux().fisierePeCard.keys(), QList<QString>{ a.cale });
        QCOMPARE(p.flux().cardAles, a.cale);

        // The selected card leaves: the next one is selected and its
        // remembered destination applied.
        QVERIFY(TinteCard::schimba(b.uuid,
            TinteCard::Tinta{
                QStringLiteral("/media/b-hard"), QStringLiteral("Poze B"), std::nullopt }));
        p.flux().aplicaCarduri({ b }, false);
        QCOMPARE(p.flux().cardAles, b.cale);
        // The card that left takes its counts with it (the new selection's
        // own count may already have started).
        QVERIFY(!p.flux().fisierePeCard.contains(a.cale));
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Poze B"));
        QCOMPARE(p.flux().ales, QStringLiteral("/media/b-hard"));
        QCOMPARE(arePastila(p, 0), true);

        // A finished import is cleared by another card coming in…
        p.flux().finisat = true;
        p.flux().finisatInfo.card = QStringLiteral("B");
        p.flux().aplicaCarduri({ b, c }, false);
        QVERIFY(!p.flux().finisat);
        // …and by a forced refresh while the imported card is still there.
        p.flux().finisat = true;
        p.flux().aplicaCarduri({ b, c }, true);
        QVERIFY(!p.flux().finisat);

        // With the panel closed the last card's departure applies at once;
        // the finish stays shown.
        p.flux().finisat = true;
        p.deschis = false;
        p.flux().aplicaCarduri({}, false);
        QVERIFY(p.flux().carduri.isEmpty());
        QVERIFY(p.flux().cardAles.isEmpty());
        QVERIFY(p.flux().finisat);
        QVERIFY(p.blocCard->isHidden());
    }

    // With the panel open, a finished card's departure waits for its
    // announcement, then collapses slowly.
    void plecareaAmanata()
    {
        TimpTest timp;
        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        const Card a = card(QStringLiteral("A"), QStringLiteral("/media/a"));
        auto lista = std::make_shared<QList<Card>>();
        auto scanari = std::make_shared<std::atomic<int>>(0);
        p.flux().scaneazaCarduri = [lista, scanari] {
            ++*scanari;
            return *lista;
        };
        p.flux().aplicaCarduri({ a }, false);
        p.deschis = true;
        p.flux().finisat = true;
        p.flux().finisatInfo.card = QStringLiteral("alt card");
        p.gataAnuntat = false;

        for (int i = 0; i < 3; ++i) // the card poll keeps seeing the empty list
            p.flux().aplicaCarduri({}, false);
        QCOMPARE(p.flux().carduri.size(), 1);
        QVERIFY(p.flux().amanStrangere);
        timp.avanseaza(2.0, 40);
        QCOMPARE(p.flux().carduri.size(), 1);
        QCOMPARE(scanari->load(), 0);

        p.gataAnuntat = true;
        timp.avanseaza(0.1, 4);
        QTRY_VERIFY(p.flux().carduri.isEmpty());
        QCOMPARE(scanari->load(), 1);
        QVERIFY(!p.flux().amanStrangere);
        QVERIFY(p.strangereLenta);
        QVERIFY(!p.flux().strangeAcum); // consumed by the apply that let the list go
    }

    // Real cards: choosing a row restores its destination; ejecting the
    // selected card selects the next one; the card being imported is not
    // ejected, another one is.
    void actiuniPeCarduriReale()
    {
        FixturaDiscuri f;
        const DiscTest d1
            = f.nou(QStringLiteral("exfat"), QStringLiteral("CARDUNU"), QStringLiteral("64M"));
        const DiscTest d2
            = f.nou(QStringLiteral("exfat"), QStringLiteral("CARDDOI"), QStringLiteral("64M"));
        QVERIFY(!d1.loop.isEmpty() && !d2.loop.isEmpty());
        QVERIFY(QDir().mkpath(d1.cale + QStringLiteral("/DCIM")));
        QVERIFY(QDir().mkpath(d2.cale + QStringLiteral("/DCIM")));
        const QString tinta = f.dir() + QStringLiteral("/tinte");

        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        // Only this test's cards: other tests may have theirs mounted meanwhile.
        const QStringList ale = { d1.cale, d2.cale };
        p.flux().scaneazaCarduri = [ale] {
            QList<Card> r;
            for (const Card &c : carduriMontate())
                if (ale.contains(c.cale))
                    r << c;
            return r;
        };
        p.flux().actualizeazaCarduri(true);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().carduri.size(), 2, DRAVONA_QTRY_MS);
        for (const Card &c : p.flux().carduri)
            QVERIFY(TinteCard::schimba(c.uuid,
                TinteCard::Tinta{ tinta, QStringLiteral("Folder ") + c.nume, std::nullopt }));

        // Choosing the second row selects it and brings its destination.
        const Card doi = p.flux().carduri.at(1);
        apasa(p, QStringLiteral("alege:") + doi.cale);
        QCOMPARE(p.flux().cardAles, doi.cale);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Folder ") + doi.nume);
        QTRY_COMPARE(numeRand(p, 1), doi.nume);
        QTRY_VERIFY(arePastila(p, 1));

        // During an import its card stays; the other one may go.
        const Card unu = p.flux().carduri.at(0);
        p.flux().inLucru = true;
        test::scrie(STARE(),
            "state=copying\ntitle=" + doi.nume.toUtf8() + "\ndev=" + doi.dev.toUtf8() + "\n");
        apasa(p, QStringLiteral("scoate:") + doi.cale);
        QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
        QVERIFY(p.confirmare->text().contains(QStringLiteral("importă")));
        apasa(p, QStringLiteral("scoate:") + unu.cale);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().carduri.size(), 1, 60000);
        QVERIFY(!TabelMontari::eRadacina(unu.cale));
        // Operations run one after the other: a refused eject would have run by now.
        QVERIFY(TabelMontari::eRadacina(doi.cale));
        QCOMPARE(p.flux().cardAles, doi.cale);

        // The import over, the selected card goes and the list empties.
        p.flux().inLucru = false;
        apasa(p, QStringLiteral("scoate:") + doi.cale);
        // Queued behind the first eject, which ends with its card written back.
        QTRY_VERIFY_WITH_TIMEOUT(p.flux().carduri.isEmpty(), 180000);
        QVERIFY(!TabelMontari::eRadacina(doi.cale));
        QVERIFY(p.flux().cardAles.isEmpty());
        QVERIFY(p.blocCard->isHidden());
        // The eject detached the card's loop device. The list empties once
        // the card leaves the mount table, but the unmount returns only when
        // the card's FUSE driver has written everything back, and the detach
        // comes after it: on a machine busy writing elsewhere that has taken
        // 50 s.
        QTRY_VERIFY_WITH_TIMEOUT(d2.detasat(), 180000);
    }

    // An eject that fails still reads the list again.
    void scoatereEsuataReimprospateaza()
    {
        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        auto scanari = std::make_shared<std::atomic<int>>(0);
        const Card fals = card(QStringLiteral("X"), QStringLiteral("/nu/e/montat"));
        p.flux().scaneazaCarduri = [scanari, fals] {
            ++*scanari;
            return QList<Card>{ fals };
        };
        p.flux().aplicaCarduri({ fals }, false);
        apasa(p, QStringLiteral("scoate:") + fals.cale);
        QTRY_COMPARE_WITH_TIMEOUT(scanari->load(), 1, DRAVONA_QTRY_MS);
    }

    // The card icon shows the card's folder through the opener, with the
    // panel lowered to the normal level and its own level kept.
    void arataInManagerulDeFisiere()
    {
        QTemporaryDir bin;
        const QString jurnal = bin.path() + QStringLiteral("/deschise");
        test::scrie(bin.path() + QStringLiteral("/xdg-open"),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + jurnal.toUtf8() + "'\n");
        QFile::setPermissions(bin.path() + QStringLiteral("/xdg-open"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ":" + qgetenv("PATH"));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dravona-fara-bus");

        Panou p;
        QTRY_VERIFY(!p.flux().scanCarduri);
        const Card a = card(QStringLiteral("Card 'a' $(x)"), bin.path());
        p.flux().aplicaCarduri({ a }, false);
        const int nivel = p.win->nivel();
        QVERIFY(nivel != Nivel::Normal);
        apasa(p, QStringLiteral("arata:") + a.cale);
        QCOMPARE(p.win->nivel(), Nivel::Normal);
        QCOMPARE(p.nivelInalt, std::optional<int>(nivel));
        QTRY_VERIFY_WITH_TIMEOUT(test::exista(jurnal), DRAVONA_QTRY_MS);
        QTRY_VERIFY(test::citeste(jurnal).contains(bin.path().toUtf8()));
    }

    // The flow alone, with no panel: what each apply tells, the selection
    // and its destination, the card being imported kept from ejecting, and
    // a finished card leaving at once while no panel shows it.
    void fluxulFaraPanou()
    {
        FluxImport f;
        QSignalSpy aplicate(&f, &FluxImport::carduriAplicate);
        QSignalSpy mesaje(&f, &FluxImport::confirmat);
        QSignalSpy asteptari(&f, &FluxImport::asteptareCeruta);
        const Card a = card(QStringLiteral("A"), QStringLiteral("/media/a"));
        const Card b = card(QStringLiteral("B"), QStringLiteral("/media/b"));

        f.aplicaCarduri({ a, b }, false);
        QCOMPARE(aplicate.size(), 1);
        QCOMPARE(aplicate.at(0).at(0).toBool(), true);
        QCOMPARE(f.cardAles, a.cale);
        // The same list: nothing, unless forced, and then as unchanged.
        f.aplicaCarduri({ a, b }, false);
        QCOMPARE(aplicate.size(), 1);
        f.aplicaCarduri({ a, b }, true);
        QCOMPARE(aplicate.size(), 2);
        QCOMPARE(aplicate.at(1).at(0).toBool(), false);
        QCOMPARE(f.cardAles, a.cale);

        // The card START is starting is not ejected: a red line says why.
        f.pornitLa = QDateTime::currentDateTimeUtc();
        f.scoateCard(a.cale);
        QCOMPARE(mesaje.size(), 1);
        const Confirmare spus = mesaje.at(0).at(0).value<Confirmare>();
        QVERIFY(spus.text.startsWith(QStringLiteral("Cardul se importă")));
        QCOMPARE(spus.ton, TonConfirmare::Rosu);
        QCOMPARE(f.carduri.size(), 2);
        f.pornitLa.reset();

        // Finished, and no panel shows it: the list goes at once and the
        // idle wait is asked for.
        f.finisat = true;
        f.finisatInfo.card = QStringLiteral("alt card");
        f.aplicaCarduri({}, false);
        QVERIFY(f.carduri.isEmpty());
        QVERIFY(!f.amanStrangere);
        QCOMPARE(asteptari.size(), 1);
        QVERIFY(f.cardAles.isEmpty());
    }
};

QTEST_MAIN(TstListaCarduri)
#include "tst_lista_carduri.moc"
