#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// SHA-256 of a stream of pieces, on OpenSSL's digest.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::span<const uint8_t> piece);
    // The digest of everything added, as 64 lower-case hexadecimal digits.
    std::string Hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
