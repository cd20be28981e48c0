/*
 * Checks DigestHex and HashToHex against known MD5 values and raw byte input, then runs them
 * through FakeCrypto, a CryptoAPI table that forwards to the real calls, fails the chosen steps
 * and logs every handle. DigestSteps points the global `fake` at its own state for each test. Each
 * Fake function reads and writes through that pointer, so they can only run between SetUp and
 * TearDown. ExpectAllGivenBack then checks that every context and hash object came back, and in
 * the right order.
 */
#include "recordfile/Digest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using recordfile::CryptoApi;
using recordfile::DigestHex;
using recordfile::HashToHex;

// Only ASCII a–z is changed and other bytes pass through. This lets the lowercase expected digests
// be compared with HashToHex, which gives uppercase hex.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// RFC 1321, appendix A.5.
TEST(Digest, GivesTheRfc1321TestSuite) {
    const struct {
        const char* message;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(DigestHex(c.message), c.md5);
        EXPECT_EQ(HashToHex(c.message, CALG_MD5, 16), Upper(c.md5));
    }
}

TEST(Digest, HashesBytesAsTheyAre) {
    // Code page 936 bytes unconverted, and a zero byte inside the input is hashed like any other.
    EXPECT_EQ(DigestHex("\xD5\xCA\xBA\xC5"), "3a20a48ed6fb75dcb194a716f2ba7551");
    // The explicit length of 3 keeps the zero byte in the input. Built from a plain char pointer,
    // the view would end after "a".
    EXPECT_EQ(DigestHex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

// A CryptoAPI that forwards to the real one, can be told to fail any step, and keeps a log of
// what it handed out and what came back.
enum Step : unsigned {
    // The steps are powers of two so one case can fail several at once. For example,
    // kVerifyAcquire | kGetParam is 17.
    kNone = 0,
    kVerifyAcquire = 1,
    kPlainAcquire = 2,
    kCreate = 4,
    kHashData = 8,
    kGetParam = 16,
};

struct FakeCrypto {
    unsigned failing = kNone;  // the steps that fail, a set of Step
    std::vector<BYTE> reportedValue;  // when set, the hash value given instead of the real one

    // These are the flags of every acquire call in call order. They show whether a plain acquire
    // followed a refused verify-only one.
    std::vector<DWORD> acquireFlags;
    bool acquireArgumentsAsExpected = true;
    std::vector<HCRYPTPROV> contexts;  // obtained and not yet released
    std::vector<HCRYPTHASH> hashes;    // created and not yet destroyed
    // This counts successful acquisitions only, unlike `contexts`, which shrinks again on release.
    int contextsObtained = 0;
    int hashesCreated = 0;
    bool releasedWhileHashLived = false;
    bool unknownHandleGivenBack = false;
};

// This is null outside a DigestSteps test, and the Fake functions dereference it unchecked.
FakeCrypto* fake = nullptr;

template <class Handle>
bool Remove(std::vector<Handle>& handles, Handle handle) {
    for (auto it = handles.begin(); it != handles.end(); ++it) {
        if (*it == handle) {
            handles.erase(it);
            return true;
        }
    }
    return false;
}

BOOL WINAPI FakeAcquire(HCRYPTPROV* context, LPCSTR container, LPCSTR provider, DWORD type, DWORD flags) {
    fake->acquireFlags.push_back(flags);
    // Null or non-empty container and provider names, or a type other than PROV_RSA_FULL, are only
    // recorded. The call still goes ahead.
    if (!container || !provider || container[0] || provider[0] || type != PROV_RSA_FULL)
        fake->acquireArgumentsAsExpected = false;
    // Flags equal to exactly CRYPT_VERIFYCONTEXT count as the verify step. Any other flags, such
    // as 0, count as the plain step.
    if (fake->failing & (flags == CRYPT_VERIFYCONTEXT ? kVerifyAcquire : kPlainAcquire)) return FALSE;
    // A verify-only context whatever was asked: a default key container may not exist here.
    if (!CryptAcquireContextA(context, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return FALSE;
    fake->contexts.push_back(*context);
    ++fake->contextsObtained;
    return TRUE;
}

BOOL WINAPI FakeCreate(HCRYPTPROV context, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash) {
    // A refusal from the real CryptCreateHash also returns FALSE without recording a handle.
    if ((fake->failing & kCreate) || !CryptCreateHash(context, algorithm, key, flags, hash)) return FALSE;
    fake->hashes.push_back(*hash);
    ++fake->hashesCreated;
    return TRUE;
}

BOOL WINAPI FakeHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags) {
    return !(fake->failing & kHashData) && CryptHashData(hash, data, length, flags);
}

BOOL WINAPI FakeGetParam(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD flags) {
    if (fake->failing & kGetParam) return FALSE;
    if (!fake->reportedValue.empty()) {
        // The copy ignores the buffer size passed in `length`. This lets the provider report fewer
        // bytes than the 16 that were asked for.
        std::copy(fake->reportedValue.begin(), fake->reportedValue.end(), data);
        *length = static_cast<DWORD>(fake->reportedValue.size());
        return TRUE;
    }
    return CryptGetHashParam(hash, parameter, data, length, flags);
}

BOOL WINAPI FakeDestroy(HCRYPTHASH hash) {
    if (!Remove(fake->hashes, hash)) fake->unknownHandleGivenBack = true;
    return CryptDestroyHash(hash);
}

BOOL WINAPI FakeRelease(HCRYPTPROV context, DWORD flags) {
    // This is checked before the context is removed, so any hash still listed marks a release made
    // out of order.
    if (!fake->hashes.empty()) fake->releasedWhileHashLived = true;
    if (!Remove(fake->contexts, context)) fake->unknownHandleGivenBack = true;
    return CryptReleaseContext(context, flags);
}

// Aggregate initialization fills CryptoApi's members in their declared order, so the functions
// must be listed in that order.
const CryptoApi kFakeApi{FakeAcquire, FakeCreate, FakeHashData, FakeGetParam, FakeDestroy, FakeRelease};

class DigestSteps : public ::testing::Test {
protected:
    void SetUp() override { fake = &state; }
    void TearDown() override { fake = nullptr; }

    // Everything obtained was given back, the hash object before its context.
    void ExpectAllGivenBack() {
        EXPECT_TRUE(state.contexts.empty()) << "context not released";
        EXPECT_TRUE(state.hashes.empty()) << "hash object not destroyed";
        EXPECT_FALSE(state.releasedWhileHashLived);
        EXPECT_FALSE(state.unknownHandleGivenBack);
        EXPECT_TRUE(state.acquireArgumentsAsExpected);
    }

    FakeCrypto state;
};

TEST_F(DigestSteps, EachFailingStepGivesTheEmptyTextAndGivesEverythingBack) {
    const DWORD verify = CRYPT_VERIFYCONTEXT;
    const struct {
        const char* name;
        unsigned failing;
        std::vector<DWORD> acquireFlags;
        int contexts;
        int hashes;
        const char* digest;
    } cases[] = {
        {"nothing fails", kNone, {verify}, 1, 1, "900150983cd24fb0d6963f7d28e17f72"},
        {"verify-only context refused", kVerifyAcquire, {verify, 0}, 1, 1, "900150983cd24fb0d6963f7d28e17f72"},
        {"both acquisitions fail", kVerifyAcquire | kPlainAcquire, {verify, 0}, 0, 0, ""},
        {"creating the hash fails", kCreate, {verify}, 1, 0, ""},
        {"hashing fails", kHashData, {verify}, 1, 1, ""},
        {"reading the value fails", kGetParam, {verify}, 1, 1, ""},
        {"second context, then reading fails", kVerifyAcquire | kGetParam, {verify, 0}, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh FakeCrypto clears the previous case's logs, while `fake` keeps
        // pointing at `state`.
        state = FakeCrypto{};
        state.failing = c.failing;
        EXPECT_EQ(DigestHex("abc", kFakeApi), c.digest);
        EXPECT_EQ(state.acquireFlags, c.acquireFlags);
        EXPECT_EQ(state.contextsObtained, c.contexts);
        EXPECT_EQ(state.hashesCreated, c.hashes);
        ExpectAllGivenBack();
    }
}

TEST_F(DigestSteps, WritesAsManyBytesAsTheProviderReports) {
    state.reportedValue = {0x0A, 0xF0, 0x01};
    // With 3 reported bytes the hex is 6 characters long, showing that the output length follows
    // the provider and not the 16 passed in.
    EXPECT_EQ(HashToHex("abc", CALG_MD5, 16, kFakeApi), "0AF001");
    EXPECT_EQ(DigestHex("abc", kFakeApi), "0af001");
    ExpectAllGivenBack();
}

}  // namespace
