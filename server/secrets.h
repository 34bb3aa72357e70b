#pragma once
// The service's cryptography, over OpenSSL: random tokens, hashes of secrets, and comparisons
// that take the same time whatever the texts hold.

#include <cstddef>
#include <cstdint>
#include <string>

namespace server {

// `bytes` random bytes from the system's generator, as lower-case hexadecimal. Throws
// std::runtime_error when the generator fails.
std::string RandomHex(size_t bytes);
// SHA-256 of a text, hexadecimal.
std::string Sha256Hex(const std::string& text);
// PBKDF2-HMAC-SHA256 of a secret with a salt (hexadecimal text), 32 bytes, hexadecimal.
std::string PasswordHash(const std::string& secret, const std::string& salt, int64_t iterations);
// Equal texts, compared in constant time for texts of the same length.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace server
