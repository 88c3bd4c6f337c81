// The main menu: its items in order, their shortcuts and documents, and what
// the items do on the delegate and the panel.
#include <QtTest>

#include "app/delegat.h"
#include "app/despre.h"
#include "app/meniu.h"
#include "app/panou_setari.h"
#include "controls/ferestre.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/documente.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// "title|shortcut|data" per item, "-" for a separator.
QStringList descriere(const QMenu *m)
{
    // Only the direct actions of m are listed; a submenu would show up as its title alone. An item
    // with Ctrl+, gives "Setări…|Ctrl+,", one with data gives "Ghid de utilizare|ghid", and one
    // with both would put the shortcut first.
    QStringList r;
    for (const QAction *a : m->actions()) {
        if (a->isSeparator()) {
            r << "-";
            continue;
        }
        QString s = a->text();
        // PortableText spells the keys the same way in each locale, so the expected strings can be
        // literals.
        if (!a->shortcut().isEmpty())
            s += "|" + a->shortcut().toString(QKeySequence::PortableText);
        if (a->data().isValid())
            s += "|" + a->data().toString();
        r << s;
    }
    return r;
}

// Matches the whole visible text, diacritics included, among the direct actions of m. The result
// is null when nothing matches, and the tests dereference it at once, so a title passed here has
// to be exactly the menu's.
QAction *actiune(const QMenu *m, const QString &titlu)
{
    for (QAction *a : m->actions())
        if (a->text() == titlu)
            return a;
    return nullptr;
}

// xdg-open first on PATH, writing each address it gets as one line.
struct XdgOpen
{
    QTemporaryDir dir;
    // Read as a member initialiser, before the constructor body changes PATH, so the destructor
    // can put the old value back.
    QByteArray pathVechi = qgetenv("PATH");
    XdgOpen()
    {
        const QString f = dir.filePath("xdg-open");
        QFile s(f);
        s.open(QIODevice::WriteOnly);
        // The script appends, so each opening adds a line and the last line is the newest address.
        // The doubled backslash leaves \n in the script for the shell's printf to turn into a line
        // end.
        s.write(
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + dir.filePath("adrese").toUtf8() + "\"\n");
        // Closing writes the buffered text out before anything can run the script.
        s.close();
        // Execute permission alone is not enough: the shell has to read the file to interpret it.
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The folder goes in front so the lookup stops here first, and the old entries stay behind
        // it for other programs.
        qputenv("PATH", dir.path().toLocal8Bit() + ":" + pathVechi);
    }
    ~XdgOpen() { qputenv("PATH", pathVechi); }
    QStringList adrese() const
    {
        QFile f(dir.filePath("adrese"));
        // The file exists only after the first opening; until then the list is empty, which lets
        // the callers poll its size from 0.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each line ends in a newline, so a plain split would add an empty last entry and make the
        // count one too large.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

} // namespace

// Each test builds its own Delegat, so no menu or panel state passes from one to the next. The
// clipboard, the environment and the configuration file do belong to the whole process.
class TstMeniu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QDir().mkpath(DATE()); }
    void elemente_data();
    void elemente();
    void documente();
    void editareLaUltimulCamp();
    void tasteleRamanCampului();
    void setariDinMeniu();
    void despre();
    void ascunde();
};

void TstMeniu::elemente_data()
{
    QTest::addColumn<bool>("actualizari");
    QTest::newRow("fara flux") << false;
    QTest::newRow("cu flux") << true;
}

void TstMeniu::elemente()
{
    QFETCH(bool, actualizari);
    Delegat d;
    MeniuPrincipal m(actualizari, d);
    QStringList sus;
    for (const QAction *a : m.actions())
        sus << a->text();
    QCOMPARE(sus, QStringList({ "Dravona", "Editare", "Ajutor" }));
    QStringList app = { "Despre Dravona", "-", "Setări…|Ctrl+,", "-", "Ascunde Dravona|Ctrl+H", "-",
        "Ieșire din Dravona|Ctrl+Q" };
    // Index 1 is right after "Despre Dravona" and before the first separator, so the list grows
    // from 7 entries to 8 and the rest keeps its order.
    if (actualizari)
        app.insert(1, "Caută actualizări…");
    QCOMPARE(descriere(m.aplicatie()), app);
    QCOMPARE(descriere(m.editare()),
        QStringList({ "Anulează|Ctrl+Z", "Refă|Ctrl+Shift+Z", "-", "Decupează|Ctrl+X",
            "Copiază|Ctrl+C", "Lipește|Ctrl+V", "Selectează tot|Ctrl+A" }));
    QCOMPARE(descriere(m.ajutor()),
        QStringList({ "Ghid de utilizare|ghid", "Întrebări și răspunsuri|intrebari", "-",
            "Termeni și condiții|termeni", "Contract de licență|licenta",
            "Politica de confidențialitate|confidentialitate",
            "Politica de retur și rambursare|retur", "-", "Scrie suportului", "Pagina Dravona" }));
    // The delegate builds it once.
    d.construiesteMeniul();
    QMenu *primul = d.meniu;
    // The delegate holds a plain QMenu pointer; the cast proves that the object behind it is the
    // real main menu.
    QVERIFY(qobject_cast<MeniuPrincipal *>(primul));
    d.construiesteMeniul();
    QCOMPARE(d.meniu, primul);
}

void TstMeniu::documente()
{
    XdgOpen x;
    Delegat d;
    MeniuPrincipal m(false, d);
    actiune(m.ajutor(), "Ghid de utilizare")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(x.adrese().size(), 1, DRAVONA_QTRY_MS);
    QCOMPARE(x.adrese().last(), QUrl::fromLocalFile(Documente::urlDoc("ghid")).toString());
    // An item whose data is not a name opens the index.
    QAction *a = actiune(m.ajutor(), "Politica de retur și rambursare");
    a->setData(QVariant());
    a->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(x.adrese().size(), 2, DRAVONA_QTRY_MS);
    QCOMPARE(x.adrese().last(), QUrl::fromLocalFile(Documente::urlDoc("index")).toString());
    actiune(m.ajutor(), "Pagina Dravona")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(x.adrese().size(), 3, DRAVONA_QTRY_MS);
    QCOMPARE(x.adrese().last(), Documente::paginaProdus());
}

void TstMeniu::editareLaUltimulCamp()
{
    Delegat d;
    MeniuPrincipal m(false, d);
    QWidget w;
    auto *camp = new QLineEdit("Poze 2024", &w);
    w.show();
    camp->setFocus();
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(camp->hasFocus());
    // The menu takes the focus while it is open: the items still reach the field.
    camp->clearFocus();
    // Nothing has the focus now, so the item must remember the last focused field. From here on
    // each step starts from the state left by the one before: copy needs this selection, undo
    // needs the cut, and paste needs the clipboard.
    actiune(m.editare(), "Selectează tot")->trigger();
    QCOMPARE(camp->selectedText(), QString("Poze 2024"));
    actiune(m.editare(), "Copiază")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Poze 2024"));
    actiune(m.editare(), "Decupează")->trigger();
    QCOMPARE(camp->text(), QString());
    actiune(m.editare(), "Anulează")->trigger();
    QCOMPARE(camp->text(), QString("Poze 2024"));
    actiune(m.editare(), "Refă")->trigger();
    QCOMPARE(camp->text(), QString());
    // Redo has just emptied the field again, so the pasted text must equal the clipboard's content
    // exactly, with nothing left over around it.
    actiune(m.editare(), "Lipește")->trigger();
    QCOMPARE(camp->text(), QString("Poze 2024"));
}

void TstMeniu::tasteleRamanCampului()
{
    // In a window holding the menu's shortcuts, a focused field keeps its
    // own undo and redo keys: the menu's items do not fire.
    Delegat d;
    MeniuPrincipal m(false, d);
    QWidget w;
    auto *camp = new QLineEdit(&w);
    m.peFereastra(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    camp->setFocus();
    QTRY_VERIFY(camp->hasFocus());
    // The text alone cannot tell who handled a key, because the menu's own undo would leave the
    // field looking the same. Counting the triggers of each item in the three submenus settles it.
    int declansate = 0;
    for (QMenu *sub : { m.aplicatie(), m.editare(), m.ajutor() })
        for (QAction *a : sub->actions())
            connect(a, &QAction::triggered, this, [&] { ++declansate; });
    QTest::keyClicks(camp, "abc");
    // The three letters were typed in one run, which QLineEdit undoes as a single step, so one
    // Ctrl+Z empties the field.
    QTest::keyClick(camp, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(camp->text(), QString());
    QTest::keyClick(camp, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(camp->text(), QString("abc"));
    QCOMPARE(declansate, 0);
}

void TstMeniu::setariDinMeniu()
{
    QFile::remove(CONF());
    Conf::set("PRIMA_PORNIRE", "gata");
    Delegat d;
    Panou p(std::make_unique<PanouSetari>());
    d.panou = &p;
    d.construiesteMeniul();
    QVERIFY(!p.deschis);
    // Ctrl+, in the panel's window, while the panel is closed.
    p.win->show();
    QApplication::setActiveWindow(p.win);
    QTRY_VERIFY(p.win->isActiveWindow());
    QTest::keyClick(p.win, Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(p.setariDeschise());
    QVERIFY(p.deschis);
    QVERIFY(p.win->actions().size() >= 9);
}

void TstMeniu::despre()
{
    Delegat d;
    d.despre();
    // QPointer turns null if the dialog is destroyed, so the later comparisons cannot pass on a
    // stale address.
    QPointer<QDialog> f = d.fereastraDespre;
    QVERIFY(f && f->isVisible());
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowTitle(), QString("Despre Dravona"));
    // A second call raises the same window.
    d.despre();
    QCOMPARE(d.fereastraDespre.data(), f.data());
    const auto etichete = f->findChildren<QLabel *>();
    QStringList texte;
    for (QLabel *l : etichete) {
        if (l->objectName() == "icon")
            continue;
        // Plain text is required so that Qt does not guess a format and read characters in a label
        // as markup.
        QCOMPARE(l->textFormat(), Qt::PlainText);
        texte << l->text();
    }
    QCOMPARE(texte,
        QStringList({ "Dravona", FereastraDespre::versiune(),
            "Importul cardurilor, fără clicuri.\nVolantiro Studio S.R.L. · "
                + FereastraDespre::adresaContact() }));
    QVERIFY(FereastraDespre::versiune().contains(" (build "));
    f->close();
    QVERIFY(d.fereastraDespre);
}

void TstMeniu::ascunde()
{
    Delegat d;
    MeniuPrincipal m(false, d);
    QWidget w;
    w.show();
    QVERIFY(w.isVisible());
    actiune(m.aplicatie(), "Ascunde Dravona")->trigger();
    // This widget is unknown to both the delegate and the menu, so the item has to reach the
    // application's windows in general and not only the panel.
    QVERIFY(!w.isVisible());
    QVERIFY(d.ascuns);
}

QTEST_MAIN(TstMeniu)
#include "tst_meniu.moc"
