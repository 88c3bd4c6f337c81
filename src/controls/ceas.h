#pragma once

#include <functional>

// The monotonic clock that timed drawing reads. Tests put a manual clock in
// its place and step it, so animations are checked at exact instants instead
// of by sleeping.
class Ceas
{
public:
    virtual ~Ceas() = default;
    // Seconds on a monotonic scale; only differences mean anything.
    virtual double acum() const = 0;

    static Ceas &curent();
    // Installs c as the clock (not owned); nullptr goes back to the system clock.
    static void foloseste(Ceas *c);
};

// A clock that moves only when told to.
class CeasManual : public Ceas
{
public:
    explicit CeasManual(double start = 1000.0)
        : m_t(start)
    { }
    double acum() const override { return m_t; }
    void avanseaza(double secunde) { m_t += secunde; }
    void seteaza(double t) { m_t = t; }

private:
    double m_t;
};

// Wall-clock time, what the times written in files (a status's "started",
// a message's "mesaj_la", a file's mtime) are compared with. Tests put a
// manual one in its place, as with Ceas.
class CeasPerete
{
public:
    virtual ~CeasPerete() = default;
    // Seconds since the epoch, with their fraction.
    virtual double acum() const = 0;

    static CeasPerete &curent();
    // Installs c as the wall clock (not owned); nullptr goes back to the system's.
    static void foloseste(CeasPerete *c);
};

class CeasPereteManual : public CeasPerete
{
public:
    explicit CeasPereteManual(double start = 1.8e9)
        : m_t(start)
    { }
    double acum() const override { return m_t; }
    void avanseaza(double secunde) { m_t += secunde; }
    void seteaza(double t) { m_t = t; }

private:
    double m_t;
};

class QObject;

// The one frame beat of everything that moves on screen: animations and
// self-animating views step here, once per frame and in one pass, so that a
// frame repaints once. Its timer runs only while a participant still moves.
class Tact
{
public:
    // pas runs once per frame, from the next frame on, until it returns false
    // or proprietar is destroyed. One entry per owner: joining while in keeps
    // the entry there is.
    static void intra(QObject *proprietar, std::function<bool()> pas);
    static void iese(QObject *proprietar);
    static bool contine(const QObject *proprietar);
    // One frame at the clock's present time: the timer calls it, tests call it
    // after moving a CeasManual.
    static void pas();
    static bool ruleaza();

    static constexpr int kIntervalMs = 16;
};
