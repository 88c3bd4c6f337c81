#pragma once

#include "controls/animatie.h"
#include "controls/ceas.h"

// Puts a manual clock in place for the life of a test and steps the frame beat
// (every running animation and moving view) as it moves.
struct TimpTest
{
    CeasManual ceas;
    TimpTest() { Ceas::foloseste(&ceas); }
    ~TimpTest() { Ceas::foloseste(nullptr); }
    TimpTest(const TimpTest &) = delete;
    TimpTest &operator=(const TimpTest &) = delete;

    void avanseaza(double secunde, int pasi = 10)
    {
        for (int i = 0; i < pasi; ++i) {
            ceas.avanseaza(secunde / pasi);
            Tact::pas();
        }
    }
};
