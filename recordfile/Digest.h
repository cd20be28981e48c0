#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <string_view>

namespace recordfile {

// The six CryptoAPI calls a digest makes. Production code uses WindowsCryptoApi(); a test
// hands in its own table to make any one step fail and to count what was given back.
struct CryptoApi {
    BOOL(WINAPI* acquire)(HCRYPTPROV* context, LPCSTR container, LPCSTR provider, DWORD providerType, DWORD flags);
    BOOL(WINAPI* createHash)(HCRYPTPROV context, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash);
    BOOL(WINAPI* hashData)(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
    BOOL(WINAPI* getHashParam)(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD flags);
    BOOL(WINAPI* destroyHash)(HCRYPTHASH hash);
    BOOL(WINAPI* releaseContext)(HCRYPTPROV context, DWORD flags);
};

// The real functions of advapi32.
const CryptoApi& WindowsCryptoApi();

// The hash value of `bytes` (hashed as they are: no terminating zero, nothing converted) as
// upper-case hexadecimal digits, two per byte of the value, high digit first. `hashLength` is
// the size of the algorithm's value in bytes (16 for CALG_MD5). Every handle obtained is
// given back before the call returns. Any failing step gives the empty text.
std::string HashToHex(std::string_view bytes, ALG_ID algorithm, DWORD hashLength,
                      const CryptoApi& api = WindowsCryptoApi());

// The MD5 digest of `bytes` as 32 lower-case hexadecimal digits; the empty text when no
// digest could be made.
std::string DigestHex(std::string_view bytes, const CryptoApi& api = WindowsCryptoApi());

}  // namespace recordfile
