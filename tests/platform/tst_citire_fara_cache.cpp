#include "tools/fixtura_discuri.h"
#include "tools/octeti.h"

#include "platform/citire_fara_cache.h"

#include <QFile>

#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

// How a file is read past the cache: a synced copy on a drive through a cache
// found empty of it, and dropped behind the read; a copy with a page that the
// kernel must keep with O_DIRECT; a file system without O_DIRECT with plain
// reads. Whatever the way, every byte arrives.
class TstCitireFaraCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void citeste_data();
    void citeste();

private:
    std::unique_ptr<FixturaDiscuri> m_f;
    QString m_drive;
};

namespace {

// Spans several reads and ends in a partial page.
constexpr qint64 marime = 9 * 1024 * 1024 + 5;
constexpr std::size_t citire = 4 * 1024 * 1024;

bool scrieSincron(const QString &cale, const QByteArray &date)
{
    const int fd = ::open(QFile::encodeName(cale).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool bun = ::write(fd, date.constData(), std::size_t(date.size())) == date.size()
        && ::fsync(fd) == 0;
    return ::close(fd) == 0 && bun;
}

// Pages of the file now in the cache.
int rezidente(const QString &cale)
{
    const int fd = ::open(QFile::encodeName(cale).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const long pagina = ::sysconf(_SC_PAGESIZE);
    const std::size_t pagini = std::size_t((marime + pagina - 1) / pagina);
    void *h = ::mmap(nullptr, std::size_t(marime), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (h == MAP_FAILED)
        return -1;
    std::vector<unsigned char> v(pagini);
    const int r = ::mincore(h, std::size_t(marime), v.data());
    ::munmap(h, std::size_t(marime));
    if (r != 0)
        return -1;
    int n = 0;
    for (unsigned char c : v)
        n += c & 1;
    return n;
}

} // namespace

void TstCitireFaraCache::initTestCase()
{
    m_f = std::make_unique<FixturaDiscuri>();
    const DiscTest d
        = m_f->nou(QStringLiteral("ext4"), QStringLiteral("CITIRE"), QStringLiteral("64M"));
    QVERIFY(!d.loop.isEmpty());
    m_drive = d.cale;
}

void TstCitireFaraCache::cleanupTestCase()
{
    m_f.reset();
}

enum class Fel { CacheGol, Direct, Simplu };
Q_DECLARE_METATYPE(Fel)

void TstCitireFaraCache::citeste_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<qint64>("tinut"); // offset of one page held in the cache, -1 none
    QTest::addColumn<Fel>("fel");

    QTest::newRow("copie sincronizata") << "copie" << qint64(-1) << Fel::CacheGol;
    QTest::newRow("o pagina tinuta la mijloc") << "copie" << qint64(citire) << Fel::Direct;
    QTest::newRow("ultima pagina tinuta") << "copie" << qint64(marime - 5) << Fel::Direct;
    // /proc takes neither mapping nor O_DIRECT.
    QTest::newRow("fara O_DIRECT") << "/proc/version" << qint64(-1) << Fel::Simplu;
}

void TstCitireFaraCache::citeste()
{
    QFETCH(QString, nume);
    QFETCH(qint64, tinut);
    QFETCH(Fel, fel);

    const bool peDrive = !nume.startsWith(u'/');
    const QString cale = peDrive ? m_drive + u'/' + nume : nume;
    QByteArray asteptat;
    if (peDrive) {
        asteptat = test::octeti(marime, 7);
        QVERIFY(scrieSincron(cale, asteptat));
    }

    // Another holder of one page, as a program that maps and locks it.
    void *harta = nullptr;
    const long pagina = ::sysconf(_SC_PAGESIZE);
    if (tinut >= 0) {
        const int fd = ::open(QFile::encodeName(cale).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        harta = ::mmap(
            nullptr, std::size_t(pagina), PROT_READ, MAP_SHARED, fd, tinut / pagina * pagina);
        ::close(fd);
        QVERIFY(harta != MAP_FAILED);
        QCOMPARE(::mlock(harta, std::size_t(pagina)), 0);
    }
    struct Elibereaza
    {
        void *h;
        long n;
        ~Elibereaza()
        {
            if (h)
                ::munmap(h, std::size_t(n));
        }
    } elibereaza{ harta, pagina };

    QByteArray citit;
    {
        CitireFaraCache f(QFile::encodeName(cale).constData());
        QVERIFY(f.deschis());
        QCOMPARE(f.prinCacheGol(), fel == Fel::CacheGol);
        QCOMPARE(f.direct(), fel == Fel::Direct);
        BufferAliniat b(citire);
        QVERIFY(b.valid());
        for (;;) {
            const ssize_t n = f.citeste(b.date(), citire);
            QVERIFY(n >= 0);
            if (n == 0)
                break;
            citit.append(reinterpret_cast<const char *>(b.date()), n);
        }
        // Nothing read through the cache stays in it.
        if (fel == Fel::CacheGol)
            QCOMPARE(rezidente(cale), 0);
    }
    if (!peDrive) {
        QFile q(cale);
        QVERIFY(q.open(QIODevice::ReadOnly));
        asteptat = q.readAll();
        QVERIFY(!asteptat.isEmpty());
    }
    QCOMPARE(citit.size(), asteptat.size());
    QVERIFY(citit == asteptat);
}

QTEST_GUILESS_MAIN(TstCitireFaraCache)
#include "tst_citire_fara_cache.moc"
