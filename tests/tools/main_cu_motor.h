#pragma once

#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"
#include "services/volume/carduri.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QFile>
#include <QTest>

// The data files of a run of the real engine cleared, and the settings of an
// import into FOLDER on drive with no eject, no backup and the first-run
// steps done; false when the destination could not be written.
inline bool setariDeImport(const QString &drive, const QString &folder)
{
    asiguraDate();
    for (const QString &f : { CONF(), STARE(), MESAJ(), COMANDA() })
        QFile::remove(f);
    if (!Conf::scrie(drive, folder))
        return false;
    Conf::set(QStringLiteral("AUTO_EJECT"), QStringLiteral("0"));
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("BACKUP"), QStringLiteral("nu"));
    return true;
}

// The camera card on an exFAT image, as the card list shows it.
inline Card cardEos(const DiscTest &d)
{
    Card c;
    c.nume = QStringLiteral("EOS_R5");
    c.cale = d.cale;
    c.dev = d.nume();
    c.fs = QStringLiteral("exfat");
    return c;
}

// The main of a widget test that runs the real engine: the engine calls this
// executable back to copy and to check, and those modes must run before any
// GUI object exists, as in the program's own main.
#define DRAVONA_TEST_CU_MOTOR(Clasa)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (const auto cod = Verificare::ruleaza(argc, argv))                                      \
            return *cod;                                                                           \
        if (const auto cod = MotorCopiere::ruleaza(argc, argv))                                    \
            return *cod;                                                                           \
        QApplication app(argc, argv);                                                              \
        Clasa t;                                                                                   \
        return QTest::qExec(&t, argc, argv);                                                       \
    }
