/*
 * Tests the record codec, which writes each record-text byte XORed with ScrambleByte as two hex
 * digits and ends the file text with a nine-character tag cut from the key text's digest. BodyOf
 * builds bodies by hand so expectations never come from the codec itself. Decode runs the lenient
 * decoder and, whenever the exact reader accepts the text, checks that both agree. ReadExactly
 * puts guard bytes after the promised room to catch overruns. Substitute CryptoApi tables stand
 * for a machine without a digest, or share one context so the randomised round trips stay fast.
 */
#include "recordfile/Digest.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace recordfile;

// Computed once, before any test runs; every expectation about the end of a file text compares
// against it.
const std::string kTag = RecordFileTag(TagKeyText);

// The body as the format defines it, written independently of the codec.
std::string BodyOf(std::string_view recordText) {
    std::string body;
    for (char c : recordText) {
        char pair[3];
        // The unsigned cast keeps a byte such as 0xFF at 255, so exactly two upper-case digits
        // come out; a buffer of 3 holds them and the terminator.
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c) ^ ScrambleByte);
        body += pair;
    }
    return body;
}

std::string Encode(std::string_view recordText) {
    std::optional<std::string> fileText = EncodeRecordText(recordText, TagKeyText);
    EXPECT_TRUE(fileText.has_value());
    // A failed encode is recorded by the EXPECT and turned into an empty string, so the calling
    // test goes on.
    return fileText.value_or("");
}

// Decodes leniently; where the exact reading reads the file text, the two must agree.
std::string Decode(std::string_view fileText, const CryptoApi& api = WindowsCryptoApi()) {
    const std::string decoded = DecodeRecordText(fileText, TagKeyText, api);
    // (size + 1) / 2 bytes, filled with '#', are enough for any reading: a 95-character file text
    // gives 48. The buffer is only compared when the exact reader reports a record text.
    std::string memory((fileText.size() + 1) / 2, '#');
    const FileTextRead read = ReadFileTextInto(fileText, TagKeyText, memory.data(), api);
    if (read.reading == FileTextReading::RecordText) {
        EXPECT_EQ(memory.substr(0, read.length), decoded) << "read exactly";
    }
    return decoded;
}

// What the exact reading makes of a file text, and the record text when it reads one. It
// must stay within the room it was promised.
struct ExactRead {
    FileTextReading reading;
    std::string recordText;
    bool operator==(const ExactRead&) const = default;
};
ExactRead ReadExactly(std::string_view fileText, const CryptoApi& api = WindowsCryptoApi()) {
    // For the tag alone (9 characters) room is 5, and memory holds 21 bytes: the 16 '#' after the
    // room must come back untouched.
    const size_t room = (fileText.size() + 1) / 2;
    std::string memory(room + 16, '#');
    const FileTextRead read = ReadFileTextInto(fileText, TagKeyText, memory.data(), api);
    EXPECT_EQ(memory.substr(room), std::string(16, '#')) << "written past the room";
    // Outcomes other than RecordText carry an empty text, so equality then compares only the
    // reading.
    return {read.reading, read.reading == FileTextReading::RecordText ? memory.substr(0, read.length) : ""};
}
// Lets gtest print an ExactRead in failure messages; it sits in ExactRead's namespace so
// argument-dependent lookup finds it.
void PrintTo(const ExactRead& read, std::ostream* out) {
    *out << static_cast<int>(read.reading) << " \"" << read.recordText << "\"";
}

// Fails every time and fills in no context; together with the null entries it stands for a machine
// where no digest can be had.
BOOL WINAPI RefuseContext(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD) { return FALSE; }
const CryptoApi kNoDigest{RefuseContext, nullptr, nullptr, nullptr, nullptr, nullptr};

// Acquiring a context takes milliseconds under Wine; the randomised tests, which run the codec
// hundreds of times, share one context and otherwise use the real CryptoAPI.
BOOL WINAPI SharedContext(HCRYPTPROV* context, LPCSTR, LPCSTR, DWORD, DWORD) {
    // Function-local statics: the context is acquired on the first call only, and every later call
    // returns that handle and that first result.
    static HCRYPTPROV shared = 0;
    static const BOOL acquired = CryptAcquireContextA(&shared, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
    *context = shared;
    return acquired;
}
// Succeeds without releasing, so the shared context lives for every test that uses kSharedContext.
BOOL WINAPI KeepContext(HCRYPTPROV, DWORD) { return TRUE; }
const CryptoApi kSharedContext{SharedContext,    CryptCreateHash,  CryptHashData,
                               CryptGetHashParam, CryptDestroyHash, KeepContext};

TEST(RecordFileTag, IsNineUpperCaseDigitsCutFromTheKeyDigest) {
    // MD5("Kbook") = 0db5f7e1227325dcb9cb42a0a57cf8f1: characters 3 to 11, upper-cased.
    EXPECT_EQ(RecordFileTag("Kbook"), "B5F7E1227");
    ASSERT_EQ(kTag.size(), 9u);
    EXPECT_EQ(kTag.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // With no digest there is no tag at all.
    EXPECT_EQ(RecordFileTag(TagKeyText, kNoDigest), "");
}

TEST(RecordCodec, EncodesAsBodyThenTagAndDecodesBack) {
    std::string everyByte;
    // Bytes 1 to 255: the zero byte is left out because a zero ends the decoded record text.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::string nineLetters = "a----b----c----d----e----f----g----h----i\r\n";
    const std::string nineEmpty = "--------------------------------\r\n";
    // Nine one-letter fields, eight four-dash separators and CR LF: 9 + 32 + 2 = 43; nine empty
    // fields leave 32 dashes + 2 = 34.
    ASSERT_EQ(nineLetters.size(), 43u);
    ASSERT_EQ(nineEmpty.size(), 34u);

    for (std::string recordText : {std::string(), std::string("x"), nineLetters, nineEmpty,
                                   std::string("帐号----密码\r\n"), everyByte}) {
        SCOPED_TRACE(recordText);
        std::string fileText = Encode(recordText);
        // Two digits per byte plus the nine tag characters; the empty text encodes to the tag
        // alone.
        EXPECT_EQ(fileText.size(), 2 * recordText.size() + 9);
        EXPECT_EQ(fileText, BodyOf(recordText) + kTag);
        EXPECT_EQ(Decode(fileText), recordText);
    }
    EXPECT_EQ(Encode(""), kTag);
    // 2 × 43 + 9 = 95 and 2 × 34 + 9 = 77.
    EXPECT_EQ(Encode(nineLetters).size(), 95u);
    EXPECT_EQ(Encode(nineEmpty).size(), 77u);
}

TEST(RecordCodec, ReadsBodyDigitsInEitherCase) {
    const std::string recordText = "帐号----ZZ----\xFF\r\n";
    std::string body = BodyOf(recordText);
    for (char& c : body) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Makes sure lower-casing changed at least one digit, so the case really is exercised.
    ASSERT_NE(body, BodyOf(recordText));
    EXPECT_EQ(Decode(body + kTag), recordText);
}

TEST(RecordCodec, FileTextsWithoutTheTagAtTheEndHoldNothing) {
    const std::string valid = Encode("a----b\r\n");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"line break after the tag", valid + "\r\n"},
        {"digit after the tag", valid + "0"},
        {"tag cut short", valid.substr(0, valid.size() - 1)},
        {"tag of another key text", BodyOf("a----b\r\n") + RecordFileTag("Other")},
        {"body alone", BodyOf("a----b\r\n")},
    };
    // The last n characters of the tag, n from 1 to 8: every one is shorter than a whole tag.
    for (size_t n = 1; n <= 8; ++n) cases.push_back({"short text of " + std::to_string(n), kTag.substr(9 - n)});
    // Body digits may be either case, but the tag must match exactly; this case is only added when
    // the tag holds a letter to lower.
    size_t letter = kTag.find_first_of("ABCDEF");
    if (letter != std::string::npos) {
        std::string lowerTag = kTag;
        lowerTag[letter] = static_cast<char>(lowerTag[letter] - 'A' + 'a');
        cases.push_back({"tag with a lower-case letter", BodyOf("a----b\r\n") + lowerTag});
    }
    ASSERT_NE(RecordFileTag("Other"), kTag);
    for (const auto& [name, fileText] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Decode(fileText), "");
    }
    // The tag with no body decodes to an empty text, like the texts without a tag.
    EXPECT_EQ(Decode(kTag), "");
}

TEST(RecordCodec, DecodesUnusualBodies) {
    // The byte the decoder gets from a digit pair of value v, so expectations need not know
    // ScrambleByte.
    auto unscrambled = [](int value) { return std::string(1, static_cast<char>(value ^ ScrambleByte)); };
    const struct {
        const char* name;
        std::string body;
        std::string bytes;  // the unscrambled bytes; the record text ends before a zero among them
    } cases[] = {
        {"odd length: the last digit is a byte of its own", BodyOf("ab") + "7", "ab" + unscrambled(7)},
        {"zero byte among the bytes", BodyOf(std::string("ab\0cd", 5)), std::string("ab\0cd", 5)},
        {"zero byte first", BodyOf(std::string("\0cd", 3)), std::string("\0cd", 3)},
        // The program never writes other characters; they count as the digit 0.
        {"characters outside the digit table", "G5zz" + BodyOf("y"), unscrambled(0x05) + unscrambled(0) + "y"},
    };
    // In the last case "G5" reads as the pair 0x05 and "zz" as 0x00; the expectation keeps the
    // bytes only up to the first zero, or all of them when there is none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.body + kTag), c.bytes.substr(0, c.bytes.find('\0')));
    }
}

// A file is read exactly or not at all: hand-made and damaged file texts that end with the
// tag, decided from their characters, never from what came out.
TEST(RecordCodec, ReadsAFileTextExactlyOrCallsItDamaged) {
    const std::string text = "a----b\r\n帐号----密码\r\n";
    const std::string body = BodyOf(text);
    std::string lowerCase = body;
    for (char& c : lowerCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string zeroFirst = body;
    // The digits of ScrambleByte itself unscramble to a zero byte.
    zeroFirst.replace(0, 2, ByteToHex(ScrambleByte));  // scrambles to a zero byte
    std::string zeroLast = body;
    zeroLast.replace(body.size() - 2, 2, ByteToHex(ScrambleByte));
    const auto read = [](const std::string& recordText) { return ExactRead{FileTextReading::RecordText, recordText}; };
    // The exact reader either returns the whole record text or a reading with no text; there is no
    // partial result.
    const ExactRead damaged{FileTextReading::Damaged, ""};
    const struct {
        const char* name;
        std::string fileText;
        ExactRead expected;
    } cases[] = {
        {"as the saver writes it", body + kTag, read(text)},
        {"lower-case digits", lowerCase + kTag, read(text)},
        {"the tag alone", kTag, read("")},
        {"a UTF-8 byte order mark first", "\xEF\xBB\xBF" + body + kTag, damaged},
        {"one digit more", body + "7" + kTag, damaged},
        {"one digit less", body.substr(1) + kTag, damaged},
        {"a zero byte first", zeroFirst + kTag, damaged},
        {"a zero byte last", zeroLast + kTag, damaged},
        {"CR LF inside the digits", body.substr(0, 6) + "\r\n" + body.substr(6) + kTag, damaged},
        {"a space inside the digits", body.substr(0, 6) + " " + body.substr(7) + kTag, damaged},
        {"a letter outside the digits", "G5" + body + kTag, damaged},
        {"a zero byte in the file", std::string("\0\0", 2) + body + kTag, damaged},
        {"no tag", body, {FileTextReading::NoTag, ""}},
        {"CR LF after the tag", body + kTag + "\r\n", {FileTextReading::NoTag, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadExactly(c.fileText), c.expected) << c.name;
    // Even a well-formed file text gives NoDigest when no digest can be computed.
    EXPECT_EQ(ReadExactly(body + kTag, kNoDigest).reading, FileTextReading::NoDigest);
}

TEST(RecordCodec, WithoutDigestEncodesNothingAndDecodesNothing) {
    // Without a digest nothing is encoded, not even the empty text, and a valid file text decodes
    // to empty.
    EXPECT_EQ(EncodeRecordText("a----b\r\n", TagKeyText, kNoDigest), std::nullopt);
    EXPECT_EQ(EncodeRecordText("", TagKeyText, kNoDigest), std::nullopt);
    EXPECT_EQ(Decode(Encode("a----b\r\n"), kNoDigest), "");
    EXPECT_EQ(Decode("", kNoDigest), "");
}

TEST(HexText, ConvertsBytesAndIntegers) {
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(255), "FF");
    // Wider values are padded to an even number of digits: 0xABC gives "0ABC".
    EXPECT_EQ(ByteToHex(0x1234), "1234");
    EXPECT_EQ(ByteToHex(0xABC), "0ABC");

    EXPECT_EQ(HexToInt("ff"), 255);
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("0a"), 10);
    EXPECT_EQ(HexToInt("7"), 7);
    // An empty string reads as 0.
    EXPECT_EQ(HexToInt(""), 0);

    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHex(std::string("\x00\x0A\xFF\x80", 4)), "000AFF80");
    EXPECT_EQ(HexToBytes(""), "");
    EXPECT_EQ(HexToBytes("000aFF80"), std::string("\x00\x0A\xFF\x80", 4));
    // A trailing single digit becomes a byte of its own: "41F" gives 0x41 then 0x0F, matching the
    // odd-length rule for bodies.
    EXPECT_EQ(HexToBytes("41F"), "A\x0F");
}

// True when a WM_APP posted to this thread is still waiting in its queue. A thread message
// needs no window: creating one can stall for seconds under Wine while the desktop starts.
bool AppMessageWaiting() {
    MSG message;
    // PM_NOREMOVE leaves the message queued, so looking does not consume it; the first PeekMessage
    // also creates the thread's queue.
    return PeekMessageA(&message, nullptr, WM_APP, WM_APP, PM_NOREMOVE);
}

TEST(RecordCodec, LetsTheThreadsPendingMessagesRunWhileItWorks) {
    // Two million bytes keep the codec working long enough to run pending messages.
    const std::string recordText(2'000'000, 'x');
    AppMessageWaiting();  // gives the thread its message queue

    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0));
    ASSERT_TRUE(AppMessageWaiting());
    std::string fileText = Encode(recordText);
    // The message posted before Encode has left the queue, so the codec took it while it worked.
    EXPECT_FALSE(AppMessageWaiting()) << "while encoding";

    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0));
    EXPECT_EQ(DecodeRecordText(fileText, TagKeyText).size(), recordText.size());
    EXPECT_FALSE(AppMessageWaiting()) << "while decoding";

    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0));
    // Exactly (size + 1) / 2 bytes, the room the exact reader is promised.
    std::string memory((fileText.size() + 1) / 2, '\0');
    EXPECT_EQ(ReadFileTextInto(fileText, TagKeyText, memory.data()).length, recordText.size());
    EXPECT_FALSE(AppMessageWaiting()) << "while reading exactly into the caller's memory";
}

// Random rows of nine fields that the record file keeps whole: no separator, no line break,
// no closing '-' but in the ninth field; ASCII and code page 936 characters mixed.
std::vector<std::vector<std::string>> RandomRows(std::mt19937& random) {
    const std::string plain = "abcXYZ019@._ /:?=";
    const std::vector<std::string> wide = {"帐号", "密码", "游戏", "邮箱", "张三", "备注", "网址"};
    auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };

    // Between 0 and 5 rows; each field gets 0 to 5 tokens.
    std::vector<std::vector<std::string>> rows(pick(6));
    for (auto& row : rows) {
        for (size_t f = 0; f < 9; ++f) {
            std::string field;
            for (size_t tokens = pick(6); tokens > 0; --tokens) {
                switch (pick(4)) {
                case 0: field += plain[pick(plain.size())]; break;
                case 1: field += wide[pick(wide.size())]; break;
                case 2:  // any double-byte character of code page 936
                    // Lead byte 0x81 to 0xFE, trail byte 0x80 to 0xFE.
                    field += static_cast<char>(0x81 + pick(0x7E));
                    field += static_cast<char>(0x80 + pick(0x7F));
                    break;
                // A run of 1 to 3 dashes is always followed by a character from plain, which holds
                // no dash, so such a token never ends with '-'.
                default: field += std::string(1 + pick(3), '-') + plain[pick(plain.size())]; break;
                }
            }
            // About one ninth field in three ends with 1 to 5 dashes.
            if (f == 8 && pick(3) == 0) field += std::string(1 + pick(5), '-');
            row.push_back(field);
        }
    }
    return rows;
}

TEST(RecordFileRoundTrip, RandomRowsComeBackAsTheyWere) {
    // A fixed seed makes any failing case repeat with the same rows; the case number is printed on
    // failure.
    std::mt19937 random(20240611);
    for (int i = 0; i < 400; ++i) {
        auto rows = RandomRows(random);
        std::string recordText = JoinRecordText(rows, FieldSeparator);
        std::optional<std::string> fileText = EncodeRecordText(recordText, TagKeyText, kSharedContext);
        ASSERT_TRUE(fileText.has_value());
        std::string decoded = DecodeRecordText(*fileText, TagKeyText, kSharedContext);
        ASSERT_EQ(decoded, recordText);

        std::vector<std::vector<std::string>> readBack;
        // An empty row list can only be matched when HoldsAccounts rejects the decoded text,
        // leaving readBack empty.
        if (HoldsAccounts(decoded)) {
            for (const auto& line : SplitRecordLines(decoded)) {
                auto fields = AccountFieldsOfLine(line);
                readBack.emplace_back(fields.begin(), fields.end());
            }
        }
        ASSERT_EQ(readBack, rows) << "case " << i << ": " << recordText;
    }
}

TEST(RecordFileRoundTrip, GarbageFileTextsAlwaysGiveATextWithoutZeroBytes) {
    std::mt19937 random(7);
    const std::string digits = "0123456789ABCDEFabcdef";
    for (int i = 0; i < 500; ++i) {
        size_t length = std::uniform_int_distribution<size_t>(0, 300)(random);
        std::string fileText;
        for (size_t k = 0; k < length; ++k) {
            // About a third of the characters are arbitrary bytes, the rest hex digits of either
            // case.
            fileText += random() % 3 == 0 ? static_cast<char>(random() % 256) : digits[random() % digits.size()];
        }
        // Even-numbered cases end with the real tag, so the decoder reaches their bodies.
        if (i % 2 == 0) fileText += kTag;

        std::string recordText = Decode(fileText, kSharedContext);
        EXPECT_EQ(recordText.find('\0'), std::string::npos);
        if (i % 2 == 0) {
            // The digits before the tag give at most (length + 1) / 2 bytes.
            EXPECT_LE(recordText.size(), (length + 1) / 2);
        } else if (fileText.size() < 9 || fileText.substr(fileText.size() - 9) != kTag) {
            EXPECT_EQ(recordText, "");
        }
        // Splitting and field reading run on every decoded text only to show they cope with it;
        // their results are not checked.
        for (const auto& line : SplitRecordLines(recordText)) AccountFieldsOfLine(line);
    }
}

}  // namespace
