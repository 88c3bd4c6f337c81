// The password window of a share mount: what it hands on, that it answers
// once, and that closing it from outside answers nothing.
#include "controls/share_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The tests hold no pointer to the window, so it is looked up among the top-level widgets. Only a
// visible dialog counts: one that is hidden but not yet deleted is treated as closed, and null
// then means that no dialog is open.
DialogShare *dialogDeschis()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DialogShare *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

CerereParola cerere(bool domeniu)
{
    CerereParola c;
    c.server = QStringLiteral("nas.local");
    c.utilizator = QStringLiteral("ion");
    c.cereUtilizator = true;
    c.cereDomeniu = domeniu;
    c.cereParola = true;
    return c;
}

} // namespace

class TstShareDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void raspunde_data();
    void raspunde();
    void inchisDinAfara();
    void intrebare();
};

void TstShareDialog::raspunde_data()
{
    QTest::addColumn<bool>("domeniu");
    QTest::addColumn<bool>("accepta");
    // The cancel row shows the domain field as well, so both fields are filled in before the
    // answer is dropped.
    QTest::newRow("cu domeniu, conectare") << true << true;
    QTest::newRow("fara domeniu, conectare") << false << true;
    QTest::newRow("renuntare") << true << false;
}

void TstShareDialog::raspunde()
{
    QFETCH(bool, domeniu);
    QFETCH(bool, accepta);
    IntrebariDialog q;
    int apeluri = 0;
    std::optional<RaspunsParola> primit;
    q.cereParola(cerere(domeniu), [&](std::optional<RaspunsParola> r) {
        ++apeluri;
        primit = r;
    });
    DialogShare *d = dialogDeschis();
    QVERIFY(d);
    QVERIFY(d->windowTitle().contains(QStringLiteral("nas.local")));
    auto *u = d->findChild<QLineEdit *>(QStringLiteral("utilizator"));
    auto *dom = d->findChild<QLineEdit *>(QStringLiteral("domeniu"));
    auto *p = d->findChild<QLineEdit *>(QStringLiteral("parola"));
    QVERIFY(u && dom && p);
    QCOMPARE(u->text(), QStringLiteral("ion"));
    // The domain field exists in every row, as the check above requires, so only its visibility
    // tells whether a domain was asked for.
    QCOMPARE(dom->isVisibleTo(d), domeniu);
    QCOMPARE(p->echoMode(), QLineEdit::Password);
    QTest::keyClicks(p, QStringLiteral("secret"));
    if (domeniu)
        QTest::keyClicks(dom, QStringLiteral("BIROU"));
    // The click may delete the window along with its fields. The guarded pointer turns null in
    // that case, so the later check can accept either a deleted field or an emptied one.
    QPointer<QLineEdit> camp = p;
    d->findChild<QPushButton *>(accepta ? QStringLiteral("conecteaza") : QStringLiteral("renunta"))
        ->click();
    QCOMPARE(apeluri, 1);
    if (accepta) {
        QVERIFY(primit);
        QCOMPARE(primit->utilizator, QStringLiteral("ion"));
        QCOMPARE(primit->domeniu, domeniu ? QStringLiteral("BIROU") : QString());
        QCOMPARE(primit->parola, QStringLiteral("secret"));
        // Nothing of the password is left in the window.
        QVERIFY(!camp || camp->text().isEmpty());
    } else {
        QVERIFY(!primit);
    }
    // The window may need the event loop to go away, hence the retrying check. Closing after the
    // answer must leave the count at 1.
    QTRY_VERIFY(!dialogDeschis());
    q.inchide();
    QCOMPARE(apeluri, 1);
}

void TstShareDialog::inchisDinAfara()
{
    // Declared outside the block so that it outlives q: a callback run while q is being destroyed
    // would still be counted.
    int apeluri = 0;
    {
        IntrebariDialog q;
        q.cereParola(cerere(false), [&](std::optional<RaspunsParola>) { ++apeluri; });
        QVERIFY(dialogDeschis());
        q.inchide();
        QTRY_VERIFY(!dialogDeschis());
        // Asking again after a close from outside must open a window again. This one is left open
        // so that the end of the block tests closing through the destructor.
        q.cereParola(cerere(false), [&](std::optional<RaspunsParola>) { ++apeluri; });
        QVERIFY(dialogDeschis());
    }
    // Gone with its owner, too, and still without an answer.
    QTRY_VERIFY(!dialogDeschis());
    QCOMPARE(apeluri, 0);
}

void TstShareDialog::intrebare()
{
    IntrebariDialog q;
    // Starts at a value other than the expected 0, so the test cannot pass unless the callback
    // ran.
    int ales = -2;
    q.intreaba(QStringLiteral("Identitatea serverului nu poate fi verificată."),
        { QStringLiteral("Continuă"), QStringLiteral("Anulează") }, [&](int i) { ales = i; });
    QWidget *m = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("intrebareShare") && w->isVisible())
            m = w;
    QVERIFY(m);
    QPushButton *continua = nullptr;
    // A button's text can carry an ampersand as its mnemonic mark, so it is removed before
    // comparing. text() returns a copy, which leaves the button itself unchanged.
    for (QPushButton *b : m->findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Continuă"))
            continua = b;
    QVERIFY(continua);
    continua->click();
    QCOMPARE(ales, 0);
}

QTEST_MAIN(TstShareDialog)
#include "tst_share_dialog.moc"
