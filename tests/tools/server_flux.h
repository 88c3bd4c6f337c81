#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: each path gives a
// fixed answer (status, body, extra headers). Runs in the test's own event
// loop and closes with it; it records every path asked for.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

class ServerFlux : public QObject
{
public:
    struct Raspuns
    {
        int cod = 200;
        QByteArray corp;
        QList<QPair<QByteArray, QByteArray>> antete;
        // When set, the Content-Length sent instead of the body's own.
        qint64 lungimeAnuntata = -1;
        // Sends only this many bytes of the body, then closes.
        qint64 taie = -1;
        // Keeps the connection open after what was sent (a stalled server).
        bool tine = false;
    };

    ServerFlux()
    {
        m_s.listen(QHostAddress::LocalHost, 0);
        connect(&m_s, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *c = m_s.nextPendingConnection())
                primeste(c);
        });
    }

    quint16 port() const { return m_s.serverPort(); }
    QString url(const QString &cale) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(cale);
    }
    void pune(const QByteArray &cale, Raspuns r) { m_rute.insert(cale, std::move(r)); }
    // The body of that path goes out one byte every ms milliseconds: a
    // server that is never silent long enough for a transfer timeout.
    void picura(const QByteArray &cale, int ms) { m_picurare.insert(cale, ms); }
    QList<QByteArray> cereri;

private:
    void primeste(QTcpSocket *c)
    {
        c->setParent(this);
        auto buf = std::make_shared<QByteArray>();
        connect(c, &QTcpSocket::readyRead, c, [this, c, buf] {
            buf->append(c->readAll());
            const qsizetype sf = buf->indexOf("\r\n\r\n");
            if (sf < 0)
                return;
            const QList<QByteArray> prima = buf->left(buf->indexOf("\r\n")).split(' ');
            const QByteArray cale = prima.value(1);
            cereri.append(cale);
            const Raspuns r = m_rute.value(cale, Raspuns{ 404, "nu", {}, -1, -1, false });
            QByteArray corp = r.corp;
            if (r.taie >= 0)
                corp.truncate(r.taie);
            QByteArray a = "HTTP/1.1 " + QByteArray::number(r.cod) + " X\r\nConnection: close\r\n";
            a += "Content-Length: "
                + QByteArray::number(r.lungimeAnuntata >= 0 ? r.lungimeAnuntata : r.corp.size())
                + "\r\n";
            for (const auto &h : r.antete)
                a += h.first + ": " + h.second + "\r\n";
            if (const int ms = m_picurare.value(cale, 0); ms > 0) {
                c->write(a + "\r\n");
                auto *t = new QTimer(c);
                auto rest = std::make_shared<QByteArray>(corp);
                connect(t, &QTimer::timeout, c, [c, t, rest] {
                    if (rest->isEmpty()) {
                        t->stop();
                        c->disconnectFromHost();
                        return;
                    }
                    c->write(rest->left(1));
                    rest->remove(0, 1);
                });
                t->start(ms);
                buf->clear();
                return;
            }
            c->write(a + "\r\n" + corp);
            if (!r.tine)
                c->disconnectFromHost();
            buf->clear();
        });
        connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
    }

    QTcpServer m_s;
    QHash<QByteArray, Raspuns> m_rute;
    QHash<QByteArray, int> m_picurare;
};
