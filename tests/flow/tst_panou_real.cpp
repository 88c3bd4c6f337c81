// The panel built over the real flow and shell: it constructs, opens and
// closes without the panel-only stand-in.
#include "panel/panou.h"

#include <QApplication>
#include <QTest>

class TstPanouReal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seConstruiesteSiSeDeschide()
    {
        Panou p;
        QVERIFY(p.win);
        p.deschide();
        QVERIFY(p.deschis);
        p.inchide();
        QVERIFY(!p.deschis);
    }
};

QTEST_MAIN(TstPanouReal)
#include "tst_panou_real.moc"
