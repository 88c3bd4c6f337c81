// A card arriving while the panel rests as the pill: once every animation
// has ended, the panel stands exactly as one opened with that card at once.
#include "../panel/sonda_panou.h"
#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flow/lista_discuri.h"
#include "panel/panou.h"
#include "randuri_test.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/volume/carduri.h"
#include "services/volume/volume_externe.h"

#include <QFile>
#include <QMutex>
#include <QScrollArea>
#include <QTest>

using randuri_test::drive;

namespace {

QList<Volum> g_randuri;
QMutex g_lacat;

Card card()
{
    Card c;
    c.nume = QStringLiteral("EOS_R5");
    c.cale = QStringLiteral("/media/test/EOS_R5");
    c.uuid = QStringLiteral("UUID-EOS");
    c.total = 64000000000;
    c.liber = 16000000000;
    return c;
}

QString descrie(QWidget *w, QWidget *fereastra)
{
    if (!w)
        return QStringLiteral("-");
    const QPoint o = w->mapTo(fereastra, QPoint(0, 0));
    return QStringLiteral("%1 %2 %3x%4 %5 a=%6")
        .arg(o.x())
        .arg(o.y())
        .arg(w->width())
        .arg(w->height())
        .arg(w->isVisibleTo(fereastra) ? "v" : "h")
        .arg(alphaDe(w));
}

QStringList cadre(Panou &p)
{
    QStringList l;
    auto ad = [&](const char *n, QWidget *w) {
        l << QString::fromLatin1(n) + ": " + descrie(w, SondaPanou(p).win);
    };
    ad("capsula", SondaPanou(p).capsula);
    ad("continut", SondaPanou(p).continut);
    ad("blocJos", SondaPanou(p).blocJos);
    ad("blocCard", SondaPanou(p).blocCard);
    ad("derulareHard", SondaPanou(p).derulareHard);
    ad("viewport", SondaPanou(p).derulareHard->viewport());
    ad("docHard", SondaPanou(p).docHard);
    ad("listaHard", SondaPanou(p).listaHard);
    ad("sep1", SondaPanou(p).sep1);
    for (const QString &k : SondaPanou(p).cheiAfisate)
        ad(qPrintable(k), SondaPanou(p).randPeCheie.value(k));
    return l;
}

} // namespace

class TstSosireCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        asiguraDate();
        folosesteRanduriRetea([](QList<Volum> &r, const QList<IntrareMontare> &) {
            QMutexLocker m(&g_lacat);
            r += g_randuri;
        });
        g_randuri = { drive("FOTO"), drive("REZERVA") };
    }

    void caOPanouDeschisDirect()
    {
        TimpTest t;
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
        QList<Card> lista;
        auto pregateste = [&](Panou &p) { p.flux().scaneazaCarduri = [&lista] { return lista; }; };

        // Directly: the card is there when the panel opens.
        lista = { card() };
        Panou direct;
        pregateste(direct);
        direct.flux().actualizeazaCarduri(true);
        QTRY_VERIFY(!direct.flux().scanCarduri);
        direct.deschide();
        direct.flux().reincarca();
        for (int i = 0; i < 40; ++i) {
            t.avanseaza(0.25, 15);
            QTest::qWait(20);
        }
        const QStringList asteptat = cadre(direct);

        lista = {};
        Panou p;
        pregateste(p);
        p.deschide();
        for (int i = 0; i < 20; ++i) {
            t.avanseaza(0.25, 15);
            QTest::qWait(20);
        }
        p.inchide();
        for (int i = 0; i < 20; ++i) {
            t.avanseaza(0.25, 15);
            QTest::qWait(20);
        }
        // The card arrives as the program answers it.
        lista = { card() };
        p.deschide();
        p.flux().cardAles = card().cale;
        p.flux().aplicaTintaCardului();
        p.flux().actualizeazaCarduri(true);
        for (int i = 0; i < 40; ++i) {
            t.avanseaza(0.1, 6);
            QTest::qWait(10);
        }
        QCOMPARE(cadre(p), asteptat);

        // And that common state is the right one: the scroll area's viewport
        // fills it, the first row shows at its top, and the lower block hangs
        // from the upper one when it scrolls, else stands on the bottom edge.
        for (Panou *q : { &direct, &p }) {
            QWidget *vp = q->derulareHard->viewport();
            QCOMPARE(vp->size(), q->derulareHard->size());
            QWidget *primul = q->randPeCheie.value(q->cheiAfisate.value(0));
            QVERIFY(primul);
            QCOMPARE(primul->mapTo(vp, QPoint(0, 0)).y(), 6);
            const QRect sus(q->blocSus->mapTo(q->win, QPoint(0, 0)), q->blocSus->size());
            const QRect jos(q->blocJos->mapTo(q->win, QPoint(0, 0)), q->blocJos->size());
            if (q->inaltimi.depasire > 0)
                QCOMPARE(jos.top(), sus.bottom() + 1);
            else
                QCOMPARE(jos.bottom(), q->capsula->height() - 1);
            // A click anywhere on a row's text reaches that row, the last
            // one's second line too (under the list's bottom edge).
            for (const QString &k : q->cheiAfisate) {
                QWidget *r = q->randPeCheie.value(k);
                if (!r->visibleRegion().boundingRect().contains(QPoint(240, 52)))
                    continue;
                for (const QPoint &in : { QPoint(240, 28), QPoint(240, 52) }) {
                    QWidget *lovit = q->win->childAt(r->mapTo(q->win, in));
                    QVERIFY2(lovit && (lovit == r || r->isAncestorOf(lovit)),
                        qPrintable(k + QStringLiteral(" hit ")
                            + (lovit ? QString::fromLatin1(lovit->metaObject()->className())
                                     : QStringLiteral("nothing"))));
                }
            }
        }
    }
};

QTEST_MAIN(TstSosireCard)
#include "tst_sosire_card.moc"
