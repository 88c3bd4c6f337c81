#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "controls/text_atribuit.h"

// The word mark "drAVONA": runs of text side by side on one baseline, each
// with its own font, colour and letter spacing. Sized to fit its text.
class Semn : public QWidget
{
    Q_OBJECT
public:
    explicit Semn(QWidget *parinte = nullptr);

    const QList<TextAtribuit> &rulari() const { return m_rulari; }
    void seteazaRulari(const QList<TextAtribuit> &r);
    // The size the text needs.
    QSizeF marimePotrivita() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QSizeF masoara() const;

    QList<TextAtribuit> m_rulari;
    // Measured when the runs are set: the layout pass asks twice a second.
    QSizeF m_marime;
};

// The first face of the list, by PostScript name, at that size; else the
// system font of that size and weight.
QFont fontInter(const QStringList &nume, double marime, Greutate g);
// The mark at size s: "d" and "r" orange and enlarged to the capitals'
// height, "AVONA" white.
QList<TextAtribuit> textSemn(double s);
