#include "tools/fixtura_discuri.h"

#include "platform/descriptor.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

// The rename that never replaces, on the file systems copies land on: ext4
// takes RENAME_NOREPLACE itself; the FUSE daemons of exFAT and FAT refuse the
// flag, so the name is claimed before a plain rename.
class TstDescriptor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void redenumeste_data();
    void redenumeste();
    void inchidereRaporteaza();

private:
    std::unique_ptr<FixturaDiscuri> m_f;
    QHash<QString, QString> m_montari;
};

namespace {

bool scrie(const QString &cale, const QByteArray &continut)
{
    QFile f(cale);
    return f.open(QIODevice::WriteOnly) && f.write(continut) == continut.size() && f.flush();
}

QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
}

} // namespace

void TstDescriptor::initTestCase()
{
    m_f = std::make_unique<FixturaDiscuri>();
    for (const char *fel : { "ext4", "exfat", "fat32" }) {
        const DiscTest d = m_f->nou(fel, QStringLiteral("REDEN"), QStringLiteral("64M"));
        QVERIFY2(!d.loop.isEmpty(), fel);
        m_montari.insert(fel, d.cale);
    }
}

void TstDescriptor::cleanupTestCase()
{
    m_f.reset();
}

void TstDescriptor::redenumeste_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<bool>("sursa");
    QTest::addColumn<bool>("tintaOcupata");
    QTest::addColumn<int>("eroare");
    for (const char *fel : { "ext4", "exfat", "fat32" }) {
        QTest::addRow("%s: free name", fel) << fel << true << false << 0;
        QTest::addRow("%s: name taken", fel) << fel << true << true << EEXIST;
        // A missing source fails and leaves nothing at the name.
        QTest::addRow("%s: no source", fel) << fel << false << false << ENOENT;
    }
}

void TstDescriptor::redenumeste()
{
    QFETCH(QString, fel);
    QFETCH(bool, sursa);
    QFETCH(bool, tintaOcupata);
    QFETCH(int, eroare);
    // A folder per row, named as FAT allows.
    const QString dir = m_montari.value(fel) + QLatin1Char('/')
        + QString::fromLatin1(QTest::currentDataTag())
              .replace(QRegularExpression("[^A-Za-z]"), "_");
    QVERIFY(QDir().mkpath(dir));
    const QString din = dir + QStringLiteral("/IMG_0001.JPG.partial");
    const QString in = dir + QStringLiteral("/IMG_0001.JPG");
    if (sursa)
        QVERIFY(scrie(din, "nou"));
    if (tintaOcupata)
        QVERIFY(scrie(in, "vechi"));

    const Descriptor d(::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY));
    QVERIFY(d);
    QCOMPARE(
        redenumesteFaraInlocuire(d.fd(), "IMG_0001.JPG.partial", d.fd(), "IMG_0001.JPG"), eroare);

    if (eroare == 0) {
        QCOMPARE(citeste(in), QByteArray("nou"));
        QVERIFY(!QFile::exists(din));
    } else if (tintaOcupata) {
        QCOMPARE(citeste(in), QByteArray("vechi"));
        QCOMPARE(citeste(din), QByteArray("nou"));
    } else {
        QVERIFY(!QFile::exists(in));
    }
}

void TstDescriptor::inchidereRaporteaza()
{
    // A close that fails says so once; the descriptor is gone either way.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    Descriptor d(fd);
    ::close(fd);
    QCOMPARE(d.inchide(), EBADF);
    QVERIFY(!d);
    QCOMPARE(d.inchide(), 0);

    Descriptor bun(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    QVERIFY(bun);
    QCOMPARE(bun.inchide(), 0);
}

QTEST_GUILESS_MAIN(TstDescriptor)
#include "tst_descriptor.moc"
