#include "platform/pachet.h"

#include <QFileInfo>
#include <QTest>

class TstPachet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gasesteResurseleDinExecutabil();
    void infoAreVersiunea();
};

void TstPachet::gasesteResurseleDinExecutabil()
{
    // The test binary lives in the build tree, whose share/dravona is the one
    // the program uses, so the same lookup must find the engine script.
    QVERIFY(QFileInfo(Pachet::executabil()).isExecutable());
    const QString script = Pachet::resursa(QStringLiteral("card-import"), QStringLiteral("sh"));
    QVERIFY2(script.endsWith(QLatin1String("/share/dravona/card-import.sh")), qPrintable(script));
    QCOMPARE(Pachet::resursa(QStringLiteral("nu-exista"), QStringLiteral("sh")), QString());
}

void TstPachet::infoAreVersiunea()
{
    const QJsonObject info = Pachet::info();
    QVERIFY(!info.value(QStringLiteral("CFBundleShortVersionString")).toString().isEmpty());
    QVERIFY(!info.value(QStringLiteral("CFBundleVersion")).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TstPachet)
#include "tst_pachet.moc"
