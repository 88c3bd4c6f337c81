#pragma once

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
