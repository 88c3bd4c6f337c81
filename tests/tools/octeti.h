#pragma once

// Byte helpers shared by the tests: content that differs per seed and per
// offset, so a block copied to the wrong place or from the wrong file shows.

#include <QByteArray>

namespace test {

// n bytes of a linear congruential sequence started from samanta.
inline QByteArray octeti(qint64 n, char samanta)
{
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = quint32(samanta) * 2654435761u + 1;
    for (qint64 i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        b[i] = char(x >> 24);
    }
    return b;
}

} // namespace test
