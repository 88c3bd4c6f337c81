/*
 * Generates an Ed25519 key in memory with OpenSSL and hands out its raw public half and base64
 * signatures made with the private half.
 */
#include "app/cheie_test.h"

#include <openssl/evp.h>

struct CheieTest::Date
{
    EVP_PKEY *k = nullptr;
    ~Date() { EVP_PKEY_free(k); }
};

CheieTest::CheieTest()
    : d(std::make_unique<Date>())
{
    EVP_PKEY_CTX *c = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(c);
    EVP_PKEY_keygen(c, &d->k);
    EVP_PKEY_CTX_free(c);
}

// Defined here because unique_ptr needs the complete Date to destroy it.
CheieTest::~CheieTest() = default;

QByteArray CheieTest::publica() const
{
    QByteArray r(32, '\0');
    size_t n = 32;
    EVP_PKEY_get_raw_public_key(d->k, reinterpret_cast<unsigned char *>(r.data()), &n);
    return r;
}

QByteArray CheieTest::semneaza(const QByteArray &text) const
{
    EVP_MD_CTX *c = EVP_MD_CTX_new();
    // The digest stays null: Ed25519 does its own hashing and signs the whole text in one call.
    EVP_DigestSignInit(c, nullptr, nullptr, nullptr, d->k);
    QByteArray s(64, '\0');
    size_t n = 64;
    EVP_DigestSign(c, reinterpret_cast<unsigned char *>(s.data()), &n,
        reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()));
    EVP_MD_CTX_free(c);
    // 64 signature bytes become 88 characters.
    return s.toBase64();
}
