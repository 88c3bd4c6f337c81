// The destination pair is read on every call as the file is now, though an
// unchanged file is not parsed again.
#include "tools/fisiere_test.h"

#include "services/date/conf.h"
#include "services/date/date.h"

#include <QTest>
#include <QThread>

namespace {

QByteArray fisier(const char *folder)
{
    return QByteArrayLiteral("# Dravona\nDEST_DRIVE=\"/media/ana/1TB\"\nDEST_FOLDER=\"") + folder
        + QByteArrayLiteral("\"\n");
}

} // namespace

class TstConfTinta : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { test::golesteTot(); }
    void schimbariVazute();
};

void TstConfTinta::schimbariVazute()
{
    test::scrie(CONF(), fisier("Nunta"));
    QCOMPARE(Conf::citeste().folder, QString("Nunta"));
    // Edited in place at once, same size: within one clock tick of the
    // first write its times may not have moved.
    test::scrie(CONF(), fisier("Botez"));
    QCOMPARE(Conf::citeste().folder, QString("Botez"));

    // A file left alone long enough is kept between calls...
    QThread::msleep(2100);
    QCOMPARE(Conf::citeste().folder, QString("Botez"));
    QCOMPARE(Conf::citeste().drive, QString("/media/ana/1TB"));
    // ...and an edit in place of the same size still shows on the next call.
    test::scrie(CONF(), fisier("Cumun"));
    QCOMPARE(Conf::citeste().folder, QString("Cumun"));
    // Our own atomic write, a set of another key, a removal.
    QThread::msleep(2100);
    QCOMPARE(Conf::citeste().folder, QString("Cumun"));
    QVERIFY(Conf::scrie("/media/ana/2TB", "Foto"));
    QCOMPARE(Conf::citeste().folder, QString("Foto"));
    QCOMPARE(Conf::citeste().drive, QString("/media/ana/2TB"));
    QVERIFY(Conf::set("DEST_FOLDER", "Altul"));
    QCOMPARE(Conf::citeste().folder, QString("Altul"));
    QVERIFY(QFile::remove(CONF()));
    QCOMPARE(Conf::citeste().folder, QString());
    QCOMPARE(Conf::citeste().drive, Conf::driveImplicit());
}

QTEST_APPLESS_MAIN(TstConfTinta)
#include "tst_conf_tinta.moc"
