#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The medium of a card or drive: what detection and the drive list reason with.
enum class Suport : quint8 { sd, microSD, cfexpress, cf, usb, ssd, hdd, mac, nas };

// The seventeen drawn kinds of media. The stored word (rawValue) is the only
// form written to disk; the Romanian name is only shown.
class FelIcon
{
public:
    enum Caz : quint8 {
        sd,
        microSD,
        cfexpressA,
        cfexpress,
        xqd,
        cf,
        hdd,
        hdd35,
        hdd25,
        ssd,
        ssdPortabil,
        nvme,
        nvmeRack,
        usb,
        das,
        nas,
        mac,
    };

    constexpr FelIcon(Caz caz)
        : m_caz(caz)
    { }
    constexpr operator Caz() const { return m_caz; }

    // Exactly one of the seventeen stored words, byte for byte; anything else
    // (display names, "", "hdd-3,5") is no kind.
    static std::optional<FelIcon> dinCuvant(QStringView cuvant);

    QString rawValue() const;
    QString nume() const;

    static const QList<FelIcon> &carduri();
    static const QList<FelIcon> &discuri();
    static const QList<FelIcon> &allCases();

private:
    Caz m_caz;
};

inline size_t qHash(FelIcon f, size_t seed = 0)
{
    return qHash(f.rawValue(), seed);
}

Suport suportDin(FelIcon fel);
FelIcon felDin(Suport suport);
