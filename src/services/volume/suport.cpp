/*
 * One table, indexed by the numeric value of a FelIcon case, holds the stored word, the shown name
 * and the medium of each kind. Most conversions index it directly, while the word lookup scans it,
 * so its rows must follow the enum's order. Going from medium back to kind loses detail and has
 * its own switch.
 */
#include "services/volume/suport.h"

namespace {

struct Rand
{
    const char *cuvant;
    const char *nume; // UTF-8
    Suport suport;
};

// In case order.
constexpr Rand kRanduri[] = {
    { "sd", "SD", Suport::sd },
    { "microsd", "microSD", Suport::microSD },
    { "cfexpress-a", "CFexpress A", Suport::cfexpress },
    { "cfexpress", "CFexpress B", Suport::cfexpress },
    { "xqd", "XQD", Suport::cfexpress },
    { "cf", "CompactFlash", Suport::cf },
    { "hdd", "Hard extern", Suport::hdd },
    { "hdd-3.5", "HDD 3,5\u2033 clasic", Suport::hdd },
    { "hdd-2.5", "HDD 2,5\u2033 portabil", Suport::hdd },
    { "ssd", "SSD 2,5\u2033 SATA", Suport::ssd },
    { "ssd-portabil", "SSD portabil", Suport::ssd },
    { "nvme", "NVMe M.2", Suport::ssd },
    { "nvme-rack", "NVMe \u00een rack portabil", Suport::ssd },
    { "usb", "Stick USB", Suport::usb },
    { "das", "Unitate cu mai multe discuri", Suport::hdd },
    { "nas", "NAS", Suport::nas },
    { "mac", "Mac", Suport::mac },
};
// Catches a missing or extra row but not two swapped ones; it also relies on mac staying the last
// case.
static_assert(std::size(kRanduri) == FelIcon::mac + 1);

} // namespace

std::optional<FelIcon> FelIcon::dinCuvant(QStringView cuvant)
{
    for (int i = 0; i <= mac; ++i) {
        if (cuvant == QLatin1String(kRanduri[i].cuvant))
            return FelIcon(static_cast<Caz>(i));
    }
    return std::nullopt;
}

QString FelIcon::rawValue() const
{
    return QString::fromLatin1(kRanduri[m_caz].cuvant);
}

QString FelIcon::nume() const
{
    return QString::fromUtf8(kRanduri[m_caz].nume);
}

const QList<FelIcon> &FelIcon::carduri()
{
    static const QList<FelIcon> l{ sd, microSD, cfexpressA, cfexpress, xqd, cf };
    return l;
}

const QList<FelIcon> &FelIcon::discuri()
{
    // mac is in neither this list nor carduri(), only in allCases().
    static const QList<FelIcon> l{ hdd, hdd35, hdd25, ssd, ssdPortabil, nvme, nvmeRack, usb, das,
        nas };
    return l;
}

const QList<FelIcon> &FelIcon::allCases()
{
    static const QList<FelIcon> l = [] {
        QList<FelIcon> t;
        for (int i = 0; i <= mac; ++i)
            t.append(FelIcon(static_cast<Caz>(i)));
        return t;
    }();
    return l;
}

Suport suportDin(FelIcon fel)
{
    return kRanduri[fel].suport;
}

// Not the inverse of suportDin: nvme gives Suport::ssd, which comes back as ssd, and xqd comes
// back as cfexpress.
FelIcon felDin(Suport suport)
{
    switch (suport) {
    case Suport::sd:
        return FelIcon::sd;
    case Suport::microSD:
        return FelIcon::microSD;
    case Suport::cfexpress:
        return FelIcon::cfexpress;
    case Suport::cf:
        return FelIcon::cf;
    case Suport::usb:
        return FelIcon::usb;
    case Suport::ssd:
        return FelIcon::ssd;
    case Suport::hdd:
        return FelIcon::hdd;
    case Suport::mac:
        return FelIcon::mac;
    case Suport::nas:
        return FelIcon::nas;
    }
    // Reached only by a value outside the enum; with no default label above, a compiler can warn
    // when a new medium has no case.
    return FelIcon::sd;
}
