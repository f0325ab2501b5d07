/*
 * Wraps an OpenSSL EVP digest context. The constructor starts SHA-256, Add feeds pieces in order,
 * and Hex finishes the digest and writes it out as text.
 */
#include "update/Sha256.h"

#include <openssl/evp.h>

struct Sha256::Context {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(digest); }
};

Sha256::Sha256() : context_(std::make_unique<Context>())
{
    EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::Add(std::span<const uint8_t> piece)
{
    EVP_DigestUpdate(context_->digest, piece.data(), piece.size());
}

std::string Sha256::Hex()
{
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // For SHA-256, length comes back as 32, which gives 64 hexadecimal digits.
    EVP_DigestFinal_ex(context_->digest, bytes, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so the byte 0xA5 becomes "a5".
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
    }
    return text;
}
