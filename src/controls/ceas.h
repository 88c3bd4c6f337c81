#pragma once

#include <functional>

// A clock that tests can replace, one slot per kind (T): acum() in seconds;
// curent() is the installed one, else the system's.
template <class T>
class CeasInlocuibil
{
public:
    virtual ~CeasInlocuibil() = default;
    virtual double acum() const = 0;

    static T &curent();
    // Installs c as the clock (not owned); nullptr goes back to the system's.
    static void foloseste(T *c);
};

// A clock of kind B that moves only when told to.
template <class B>
class CeasFix : public B
{
public:
    explicit CeasFix(double start)
        : m_t(start)
    { }
    double acum() const override { return m_t; }
    void avanseaza(double secunde) { m_t += secunde; }
    void seteaza(double t) { m_t = t; }

private:
    double m_t;
};

// The monotonic clock that timed drawing reads. Tests put a manual clock in
// its place and step it, so animations are checked at exact instants instead
// of by sleeping. Only differences of its seconds mean anything.
class Ceas : public CeasInlocuibil<Ceas>
{
};

class CeasManual : public CeasFix<Ceas>
{
public:
    explicit CeasManual(double start = 1000.0)
        : CeasFix(start)
    { }
};

// Wall-clock time, seconds since the epoch with their fraction: what the
// times written in files (a status's "started", a message's "mesaj_la", a
// file's mtime) are compared with.
class CeasPerete : public CeasInlocuibil<CeasPerete>
{
};

class CeasPereteManual : public CeasFix<CeasPerete>
{
public:
    explicit CeasPereteManual(double start = 1.8e9)
        : CeasFix(start)
    { }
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
