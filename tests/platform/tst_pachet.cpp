#include "platform/pachet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstdio>
#include <unistd.h>

class TstPachet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gasesteResurseleDinExecutabil();
    void infoAreVersiunea();
    void executabilInlocuitPeDisc();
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

// The upgrade case: the running binary is deleted and a new one put at its
// path, as a package manager does. The program must still name that path.
void TstPachet::executabilInlocuitPeDisc()
{
    QTemporaryDir dir(QStringLiteral("/tmp/dravona-pachet.XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/prefix/bin")));
    const QString copie = dir.path() + QStringLiteral("/prefix/bin/dravona");
    const QString eu = QCoreApplication::applicationFilePath();
    QVERIFY(QFile::copy(eu, copie));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVONA_PACHET_ECOU"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(copie, {});
    QVERIFY(p.waitForStarted(10000));
    QVERIFY(QFile::remove(copie));
    QVERIFY(QFile::copy(eu, copie));

    // The kernel's own name for it now carries the suffix.
    char tinta[PATH_MAX];
    const QByteArray legatura = "/proc/" + QByteArray::number(p.processId()) + "/exe";
    const ssize_t n = ::readlink(legatura.constData(), tinta, sizeof tinta - 1);
    QVERIFY(n > 0);
    QCOMPARE(QByteArray(tinta, n), QFile::encodeName(copie) + " (deleted)");

    p.write("\n");
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(),
        QFile::encodeName(copie) + '\n' + QFile::encodeName(dir.path())
            + "/prefix/share/dravona\n");
}

int main(int argc, char **argv)
{
    // Run as the child of executabilInlocuitPeDisc: answer once the binary
    // has been replaced (a line on standard input).
    if (qEnvironmentVariableIsSet("DRAVONA_PACHET_ECOU")) {
        char linie[8];
        if (!std::fgets(linie, sizeof linie, stdin))
            return 1;
        std::printf("%s\n%s\n", QFile::encodeName(Pachet::executabil()).constData(),
            QFile::encodeName(Pachet::dosarResurse()).constData());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstPachet t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pachet.moc"
