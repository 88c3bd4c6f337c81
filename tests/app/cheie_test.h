#pragma once

#include <QByteArray>

#include <memory>

// An Ed25519 key pair made for one test run (OpenSSL stays out of this
// header: its CONF type clashes with the data-path function of that name).
class CheieTest
{
public:
    CheieTest();
    ~CheieTest();
    // The raw 32-byte public key.
    QByteArray publica() const;
    // The base64 signature of text.
    QByteArray semneaza(const QByteArray &text) const;

private:
    struct Date;
    std::unique_ptr<Date> d;
};
