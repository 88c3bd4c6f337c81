/*
 * Builds one card image with a real file and three links, then sends a table of relative paths
 * through deschideSub and deschideSubPasCuPas, both starting from a descriptor on the card's root.
 * The image is made once and shared by the rows, which only read it. A row passes on the file's
 * four bytes or on the exact errno.
 */
#include "tools/fixtura_discuri.h"

#include "platform/descriptor.h"
#include "platform/sub_radacina.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening beneath a card's root on a real ext4 image: a link anywhere on the
// way, or as the last name, and a ".." that climbs out are refused; plain
// paths open. The same table for openat2 and for the walk kept for kernels
// that refuse it.
class TstSubRadacina : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_card = m_f.nou(QStringLiteral("ext4"), QStringLiteral("CARD"), QStringLiteral("64M"));
        QVERIFY(!m_card.loop.isEmpty());
        const QString c = m_card.cale;
        QVERIFY(QDir().mkpath(c + QStringLiteral("/DCIM/100")));
        QFile f(c + QStringLiteral("/DCIM/100/A.JPG"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("card") == 4);
        f.close();
        QVERIFY(QFile::link(QStringLiteral("/etc"), c + QStringLiteral("/DCIM/101")));
        QVERIFY(
            QFile::link(QStringLiteral("/etc/hostname"), c + QStringLiteral("/DCIM/100/LEG.JPG")));
        // The target is stored as the bare name, so it resolves from DCIM to the real folder and
        // stays on the card.
        QVERIFY(QFile::link(QStringLiteral("100"), c + QStringLiteral("/DCIM/rel")));
    }
    void cleanupTestCase() { m_f.curata(); }

    void deschide_data()
    {
        QTest::addColumn<bool>("pasCuPas");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<int>("err"); // 0: opens
        // Each path gets two rows, and the prefix in the row name tells which opener failed.
        for (const bool p : { false, true }) {
            const char *fel = p ? "pas cu pas: " : "openat2: ";
            const auto rand = [&](const char *n) { return QByteArray(fel) + n; };
            QTest::newRow(rand("fisier")) << p << QStringLiteral("DCIM/100/A.JPG") << 0;
            QTest::newRow(rand("cu punct")) << p << QStringLiteral("DCIM/./100/A.JPG") << 0;
            QTest::newRow(rand("folder legatura"))
                << p << QStringLiteral("DCIM/101/hostname") << ELOOP;
            // Refused although the link leads to a file on the card: the rule bars links as such,
            // not just those that leave.
            QTest::newRow(rand("folder legatura relativa"))
                << p << QStringLiteral("DCIM/rel/A.JPG") << ELOOP;
            QTest::newRow(rand("ultimul nume legatura"))
                << p << QStringLiteral("DCIM/100/LEG.JPG") << ELOOP;
            QTest::newRow(rand("urca afara")) << p << QStringLiteral("../etc/hostname") << EXDEV;
            // The .. only goes from DCIM back to the root, yet the row expects the same EXDEV as a
            // real climb out.
            QTest::newRow(rand("urca si revine"))
                << p << QStringLiteral("DCIM/../DCIM/100/A.JPG") << EXDEV;
            QTest::newRow(rand("absolut")) << p << QStringLiteral("/etc/hostname") << EXDEV;
        }
    }

    void deschide()
    {
        QFETCH(bool, pasCuPas);
        QFETCH(QString, rel);
        QFETCH(int, err);
        const Descriptor radacina(
            ::open(QFile::encodeName(m_card.cale).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(radacina);
        const std::string r = QFile::encodeName(rel).toStdString();
        // Cleared so that an ELOOP or EXDEV left by an earlier call cannot satisfy a refusal row.
        errno = 0;
        const Descriptor fd(pasCuPas ? deschideSubPasCuPas(radacina.fd(), r, O_RDONLY)
                                     : deschideSub(radacina.fd(), r, O_RDONLY));
        if (err == 0) {
            QVERIFY2(fd, strerror(errno));
            // Twice the file's size and zeroed: four bytes read leave a terminator for
            // QByteArray(b), and a longer file would change the count.
            char b[8] = {};
            QCOMPARE(::read(fd.fd(), b, sizeof b), ssize_t(4));
            QCOMPARE(QByteArray(b), QByteArray("card"));
        } else {
            QVERIFY(!fd);
            QCOMPARE(errno, err);
        }
    }

private:
    FixturaDiscuri m_f;
    DiscTest m_card;
};

QTEST_MAIN(TstSubRadacina)
#include "tst_sub_radacina.moc"
