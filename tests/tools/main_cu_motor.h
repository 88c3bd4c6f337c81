#pragma once

#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"

#include <QApplication>
#include <QTest>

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
