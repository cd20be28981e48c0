#include "recordfile/Digest.h"

#include <algorithm>
#include <vector>

namespace recordfile {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Owners of the two handles. The hash is declared after the context in HashToHex, so on
// every path it is destroyed first, as CryptoAPI expects.
class ContextOwner {
public:
    explicit ContextOwner(const CryptoApi& api) : api_(api) {}
    ~ContextOwner() {
        if (held_) api_.releaseContext(handle_, 0);
    }
    ContextOwner(const ContextOwner&) = delete;
    ContextOwner& operator=(const ContextOwner&) = delete;

    // Tries the verify-only context first; machines where that fails can still give an
    // ordinary one, which serves the hash just as well.
    bool Acquire() {
        held_ = api_.acquire(&handle_, "", "", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
                api_.acquire(&handle_, "", "", PROV_RSA_FULL, 0);
        return held_;
    }
    HCRYPTPROV get() const { return handle_; }

private:
    const CryptoApi& api_;
    HCRYPTPROV handle_ = 0;
    bool held_ = false;
};

class HashOwner {
public:
    explicit HashOwner(const CryptoApi& api) : api_(api) {}
    ~HashOwner() {
        if (held_) api_.destroyHash(handle_);
    }
    HashOwner(const HashOwner&) = delete;
    HashOwner& operator=(const HashOwner&) = delete;

    bool Create(HCRYPTPROV context, ALG_ID algorithm) {
        held_ = api_.createHash(context, algorithm, 0, 0, &handle_);
        return held_;
    }
    HCRYPTHASH get() const { return handle_; }

private:
    const CryptoApi& api_;
    HCRYPTHASH handle_ = 0;
    bool held_ = false;
};

}  // namespace

const CryptoApi& WindowsCryptoApi() {
    static const CryptoApi api{CryptAcquireContextA, CryptCreateHash,   CryptHashData,
                               CryptGetHashParam,    CryptDestroyHash, CryptReleaseContext};
    return api;
}

std::string HashToHex(std::string_view bytes, ALG_ID algorithm, DWORD hashLength, const CryptoApi& api) {
    ContextOwner context(api);
    if (!context.Acquire()) return {};
    HashOwner hash(api);
    if (!hash.Create(context.get(), algorithm)) return {};

    // One call takes all bytes; only an input beyond 4 GB would need more than one.
    const BYTE* data = bytes.empty() ? nullptr : reinterpret_cast<const BYTE*>(bytes.data());
    size_t left = bytes.size();
    do {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, MAXDWORD));
        if (!api.hashData(hash.get(), data, chunk, 0)) return {};
        data += chunk;
        left -= chunk;
    } while (left > 0);

    std::vector<BYTE> value(hashLength, 0);
    DWORD count = hashLength;
    if (!api.getHashParam(hash.get(), HP_HASHVAL, value.data(), &count, 0)) return {};
    count = std::min<DWORD>(count, hashLength);  // never read past the buffer, whatever is reported

    std::string text;
    text.reserve(2 * size_t{count});
    for (DWORD i = 0; i < count; ++i) {
        text += kDigits[value[i] >> 4];
        text += kDigits[value[i] & 15];
    }
    return text;
}

std::string DigestHex(std::string_view bytes, const CryptoApi& api) {
    std::string text = HashToHex(bytes, CALG_MD5, 16, api);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace recordfile
