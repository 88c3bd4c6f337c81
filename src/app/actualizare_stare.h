#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

// The update window's observable state: the step it shows and the answers
// its buttons give. Every assignment of the step is announced, an equal one
// too: the window re-fits after each.
class StareActualizare : public QObject
{
    Q_OBJECT
public:
    struct Gasita
    {
        QString versiune;
        QString curenta;
        QStringList noutati;
        bool importanta = false;
        bool descarcata = false;
        bool operator==(const Gasita &) const = default;
    };
    struct Descarca
    {
        quint64 primit = 0;
        quint64 total = 0;
        bool operator==(const Descarca &) const = default;
    };
    struct Pregateste
    {
        double progres = 0;
        bool operator==(const Pregateste &) const = default;
    };
    struct LaZi
    {
        QString versiune;
        bool operator==(const LaZi &) const = default;
    };
    struct Eroare
    {
        QString mesaj;
        bool operator==(const Eroare &) const = default;
    };
    struct Cauta
    {
        bool operator==(const Cauta &) const = default;
    };
    struct GataDeInstalat
    {
        bool operator==(const GataDeInstalat &) const = default;
    };
    struct Instaleaza
    {
        bool operator==(const Instaleaza &) const = default;
    };
    using Pas = std::variant<Gasita, Descarca, Pregateste, LaZi, Eroare, Cauta, GataDeInstalat,
        Instaleaza>;

    // In this order: install, skip this version, later.
    enum class Alegere { instaleaza, sari, maiTarziu };

    const Pas &pas() const { return m_pas; }
    void setPas(const Pas &p);

    std::function<void(Alegere)> laAlegere;
    std::function<void()> laAnulare;
    std::function<void()> laConfirmare;

Q_SIGNALS:
    void pasSchimbat();

private:
    Pas m_pas = Cauta{};
};
