#pragma once

// A user driver that records every call the update service makes and answers
// the questions with the values a test chose, on the next turn of the loop.

#include "app/actualizare_sofer.h"

#include <QList>
#include <QString>
#include <QTimer>

class SoferInregistrat : public ISoferActualizare
{
public:
    QList<int> operatii;
    QList<quint64> bucati;
    QString eroareText;
    ActualizareOferita oferita;
    // Replies to 3 and 13; negative: no reply (the test answers itself).
    int laGasita = 1;
    int laGata = 1;
    bool confirmaInstalarea = true;
    Raspuns raspuns;
    Inchidere anulare;
    int nr(int op) const { return int(operatii.count(op)); }

    void permisiuneVerificari(std::function<void(bool)> r) override
    {
        operatii << 1;
        r(true);
    }
    void cautareUtilizator(Inchidere a) override
    {
        operatii << 2;
        anulare = a;
    }
    void actualizareGasita(const ActualizareOferita &a, int, Raspuns r) override
    {
        operatii << 3;
        oferita = a;
        raspunde(r, laGasita);
    }
    void noteDescarcate(const QByteArray &) override { operatii << 4; }
    void noteEsuate(const QString &) override { operatii << 5; }
    void niciunaGasita(const QString &, Inchidere c) override
    {
        operatii << 6;
        c();
    }
    void eroare(const QString &m, Inchidere c) override
    {
        operatii << 7;
        eroareText = m;
        c();
    }
    void descarcareInceputa(Inchidere a) override
    {
        operatii << 8;
        anulare = a;
    }
    void lungimeAsteptata(quint64) override { operatii << 9; }
    void dateSosite(quint64 n) override
    {
        operatii << 10;
        bucati << n;
    }
    void extragereInceputa() override { operatii << 11; }
    void progresExtragere(double) override { operatii << 12; }
    void gataDeInstalat(Raspuns r) override
    {
        operatii << 13;
        raspunde(r, laGata);
    }
    void seInstaleaza(bool, Inchidere) override { operatii << 14; }
    void instalatSiRelansat(bool, Inchidere c) override
    {
        operatii << 15;
        if (confirmaInstalarea)
            c();
    }
    void aduInFocus() override { operatii << 16; }
    void renunta() override { operatii << 17; }

    // The operations with runs of 10 and of 12 each folded into one.
    QList<int> pasi() const
    {
        QList<int> r;
        for (int o : operatii) {
            if ((o == 10 || o == 12) && !r.isEmpty() && r.last() == o)
                continue;
            r << o;
        }
        return r;
    }

private:
    void raspunde(Raspuns r, int v)
    {
        raspuns = r;
        if (v >= 0)
            QTimer::singleShot(0, [r, v] { r(v); });
    }
};
