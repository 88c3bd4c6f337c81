#pragma once

#include "app/actualizare_stare.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class VedereActualizare;

// The update window: dark, 600 wide, as tall as its content, one step of an
// update at a time. The object lives for the process; its window exists from
// the first arata until inchide, and again from the next arata.
class FereastraActualizare
{
public:
    FereastraActualizare();
    ~FereastraActualizare();
    FereastraActualizare(const FereastraActualizare &) = delete;
    FereastraActualizare &operator=(const FereastraActualizare &) = delete;

    static FereastraActualizare &shared();
    // True once shared() has made the process's window object.
    static bool existaShared();

    StareActualizare stare;

    // Makes the window when there is none (fitted, centred), then shows it;
    // aduInFata also activates it. An existing window keeps its place.
    void arata(bool aduInFata = true);
    // Closes and drops the window; the state stays.
    void inchide();

    // The release-notes items of an HTML text: the contents of each
    // "<li>...</li>", tags removed, three entities decoded, trimmed, empties
    // dropped.
    static QStringList noutati(const QString &html);

    QWidget *fereastra() const { return m_fereastra; }
    VedereActualizare *gazda() const { return m_gazda; }

private:
    // After every change of the step: the height follows the content, the
    // top-left corner stays.
    void potriveste(bool animat);

    QPointer<QWidget> m_fereastra;
    QPointer<VedereActualizare> m_gazda;
    // Holds the subscription to the step's changes for the object's life.
    QObject m_urmarire;
};

// The window's content for the current step; rebuilt on every step change.
class VedereActualizare : public QWidget
{
    Q_OBJECT
public:
    explicit VedereActualizare(StareActualizare &stare, QWidget *parinte = nullptr);

    void reconstruieste();

private:
    StareActualizare &m_stare;
    QWidget *m_antet = nullptr;
    QWidget *m_mijloc = nullptr;
    QWidget *m_butoane = nullptr;
    int m_cazAnterior = -1;
    double m_fractieAnterioara = -1;
};
