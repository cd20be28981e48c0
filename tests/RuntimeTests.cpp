/*
 * Tests the runtime layer against real Windows calls: bytes cut at their first zero, text put on
 * and read back from the clipboard, whole-file reads, safe replacing writes, cleanup of new files
 * left by ended writers, draining of the message queue, and the accounting of background work at
 * the program's end. The file tests share TempFile, which deletes the target and every file
 * FilesBeside reports next to it, both when built and when destroyed, so each test's beside()
 * checks see only its own files. One test swaps the file API with UseFileApi and puts the Windows
 * one back before its expectations run.
 */
#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/Clipboard.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/PendingEvents.h"
#include "platform/runtime/Texts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/FilesBeside.h"

namespace {

// Appends name to the user's temp folder directly, since GetTempPathA's result already ends in a
// backslash.
std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// Owns one temp path for a test: the constructor clears what an earlier run may have left, and the
// destructor clears what this test made.
class TempFile {
public:
    explicit TempFile(const char* name) : path(TempPath(name)) { Remove(); }
    ~TempFile() { Remove(); }
    void Remove() {
        // Clears a read-only flag that a test may have set, so DeleteFileA can remove the file.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        // Also deletes the files beside the path, so leftover new files or kept copies do not leak
        // into the next test's beside() checks.
        for (const std::string& name : beside()) DeleteFileA((folder() + name).c_str());
    }
    // The +1 keeps the last backslash: C:\Temp\a.bin gives C:\Temp\, so a name can be appended as
    // it is.
    std::string folder() const { return path.substr(0, path.find_last_of('\\') + 1); }
    // The names of the files beside it: new files of writes, kept copies.
    std::vector<std::string> beside() const { return testfiles::FilesBeside(path); }
    const std::string path;
};

TEST(Texts, BytesEndBeforeTheFirstZero) {
    const struct {
        std::string bytes, text;
    } cases[] = {{std::string("ab\0cd", 5), "ab"}, {std::string("\0a", 2), ""}, {"", ""}, {"\xD5\xCA", "\xD5\xCA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(runtime::BytesToText(c.bytes), c.text);
        const std::string_view view = runtime::TextOfBytes(c.bytes);
        EXPECT_EQ(view, c.text);
        EXPECT_EQ(view.data(), c.bytes.data());  // a view of the bytes, not a copy
    }
}

// The clipboard's formats in the order they were put there (the system's synthesized ones
// follow them), and the locale it was told.
struct ClipboardFormats {
    // In enumeration order, so the formats the caller put on come before any the system
    // synthesized.
    std::vector<UINT> formats;
    // Stays 0 when the clipboard could not be opened or holds no CF_LOCALE data.
    LCID locale = 0;
};

// Opens the clipboard with no owner window; if it cannot be opened, the result is empty and the
// caller's size assertion fails rather than reading stale data.
ClipboardFormats FormatsOnClipboard() {
    ClipboardFormats found;
    if (!OpenClipboard(nullptr)) return found;
    // EnumClipboardFormats returns 0 after the last format, which ends the loop.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        found.formats.push_back(format);
    if (HANDLE data = GetClipboardData(CF_LOCALE)) {
        // CF_LOCALE data holds an LCID; it is read through GlobalLock and unlocked straight away.
        found.locale = *static_cast<const LCID*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    // Closed before returning, so the runtime calls that follow in the test can open it
    // themselves.
    CloseClipboard();
    return found;
}

// Runs once without and once with the caller's UTF-16 text, and checks the leading formats, the
// locale and what reads back in both cases.
TEST(Clipboard, TextGoesOnAsChineseBytesAndAsUnicodeWhenTheCopierHasIt) {
    const std::string text = "帐号a";  // code page 936
    const std::wstring unicodeText = L"帐号a";
    const struct {
        bool withUnicode;
        std::vector<UINT> formats;
    } cases[] = {{false, {CF_TEXT, CF_LOCALE}}, {true, {CF_UNICODETEXT, CF_TEXT, CF_LOCALE}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.withUnicode ? runtime::PutTextOnClipboard(text, unicodeText, nullptr)
                                  : runtime::PutTextOnClipboard(text, nullptr));
        ClipboardFormats found = FormatsOnClipboard();
        // Only the leading formats are compared: once the list is known to be at least as long as
        // expected, it is cut to that length, dropping what the system appended.
        ASSERT_GE(found.formats.size(), c.formats.size());
        found.formats.resize(c.formats.size());
        EXPECT_EQ(found.formats, c.formats) << c.withUnicode;
        // Both cases expect the same locale value, so it is attached whether or not UTF-16 was
        // given.
        EXPECT_EQ(found.locale, 0x0804u) << c.withUnicode;
        EXPECT_EQ(runtime::ClipboardText(), text) << c.withUnicode;
        // Without our own UTF-16 the system makes it from the bytes, through the locale.
        runtime::PastedText pasted = runtime::ClipboardTextToPaste(nullptr);
        EXPECT_EQ(pasted.unicodeText, unicodeText) << c.withUnicode;
        // The paste prefers UTF-16: whenever unicodeText is filled, pasted.text tests false.
        EXPECT_FALSE(pasted.text) << c.withUnicode;
    }
}

// The HeldWriter command line below appends a backslash to this directory, so a trailing one would
// double it.
TEST(Files, ExecutableDirectoryHasNoTrailingBackslash) {
    std::string dir = runtime::ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '\\');
    EXPECT_NE(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A missing file and an empty path both read as an empty string, not as an error.
TEST(Files, ReadingMissingOrLockedFilesGivesEmptyBytes) {
    EXPECT_EQ(runtime::ReadWholeFile(TempPath("no-such-file.bin")), "");
    EXPECT_EQ(runtime::ReadWholeFile(""), "");

    TempFile file("locked.bin");
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "content"));
    // Share mode 0 refuses every other open while held; the same read succeeding after CloseHandle
    // shows that the empty result came from the lock.
    HANDLE held = CreateFileA(file.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "");
    CloseHandle(held);
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "content");
}

// The buffer read gives what the byte read gives, with the same problems.
TEST(Files, ABufferReadGivesTheFileOrItsProblem) {
    TempFile file("buffer.bin");
    // 3 << 20 is 3,145,728 bytes.
    std::string large(3 << 20, '\0');
    // The value changes from byte to byte and shifts with each 4096-byte block, so a misplaced or
    // repeated block would compare unequal.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
    // Each content is written over the one before: zero bytes, a short file, then the large one.
    for (const std::string& content : {std::string(), std::string("content"), large}) {
        ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, content));
        const runtime::FileBuffer read = runtime::ReadFileBuffer(file.path);
        EXPECT_EQ(read.problem, runtime::FileProblem::None);
        // Compared with == rather than EXPECT_EQ, so a mismatch prints only the size and not 3 MiB
        // of bytes.
        EXPECT_TRUE(read.bytes() == content) << content.size() << " bytes";
    }
    HANDLE held = CreateFileA(file.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        std::string path;
        runtime::FileProblem problem;
    } failures[] = {{file.path, runtime::FileProblem::InUse},
                    {TempPath("no-such-file.bin"), runtime::FileProblem::NotFound},
                    {"", runtime::FileProblem::NotFound}};
    // Each failure needs its named problem, a size of 0, and the same problem from ReadFileBytes.
    for (const auto& f : failures) {
        const runtime::FileBuffer read = runtime::ReadFileBuffer(f.path);
        EXPECT_EQ(read.problem, f.problem) << f.path;
        EXPECT_EQ(read.size, 0u) << f.path;
        EXPECT_EQ(runtime::ReadFileBytes(f.path).problem, f.problem) << f.path;
    }
    CloseHandle(held);
}

TEST(Files, SafeWriteReplacesTheWholeFile) {
    TempFile file("replace.bin");
    // Writing 100000 bytes and then 5 checks that the old tail is gone and that no new file is
    // left beside the target.
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, std::string(100000, 'x')));
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "short"));
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "short");
    EXPECT_TRUE(file.beside().empty());
}

// Three refusals in turn, an empty path, a read-only target and a target held open, each returning
// false with "old" still in place.
TEST(Files, SafeWriteRefusesAndKeepsTheOldFile) {
    TempFile file("refused.bin");
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "old"));

    EXPECT_FALSE(runtime::WriteWholeFileSafely("", "new"));

    SetFileAttributesA(file.path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(runtime::WriteWholeFileSafely(file.path, "new"));
    // The attribute is reset before reading, so the later steps and TempFile can still write and
    // delete the file.
    SetFileAttributesA(file.path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "old");

    // Held with FILE_SHARE_READ only: reads still succeed, but the safe write is expected to fail.
    HANDLE held = CreateFileA(file.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(runtime::WriteWholeFileSafely(file.path, "new"));
    CloseHandle(held);
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "old");
    EXPECT_TRUE(file.beside().empty());
}

// A writer killed while it writes its new file: the file stays whole, its new file stays
// while the writer runs, and the next replacement removes it once the writer is gone.
TEST(Files, ANewFileLeftByAKilledWriterIsRemovedByTheNextWrite) {
    TempFile file("killed.txt");
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "old"));
    // The process id in the event name keeps concurrent test runs from sharing one event.
    const std::string eventName = "HeldWriterWriting-" + std::to_string(GetCurrentProcessId());
    // Manual reset and initially unsignalled; the test goes on only after the writer signals it.
    HANDLE writing = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION writer{};
    // The target path and the event name are HeldWriter.exe's arguments, with each path quoted in
    // case it holds spaces.
    std::string command = "\"" + runtime::ExecutableDirectory() + "\\HeldWriter.exe\" \"" + file.path + "\" " + eventName;
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &writer));
    ASSERT_EQ(WaitForSingleObject(writing, 10000), WAIT_OBJECT_0);
    // Expected name: the target's name, a dot, the writer's process id and -1.new.
    const std::vector<std::string> writersFile = {"killed.txt." + std::to_string(writer.dwProcessId) + "-1.new"};
    EXPECT_EQ(file.beside(), writersFile);

    // Must leave the file, because a live process still has that id.
    runtime::RemoveLeftoverNewFiles(file.path);
    EXPECT_EQ(file.beside(), writersFile) << "removed while its writer runs";

    // Waiting on the process handle makes sure the id belongs to no running process before the
    // next write looks at the file.
    TerminateProcess(writer.hProcess, 9);
    ASSERT_EQ(WaitForSingleObject(writer.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(writer.hProcess);
    CloseHandle(writer.hThread);
    CloseHandle(writing);
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "old");
    EXPECT_EQ(file.beside(), writersFile);

    // The replacement itself removes the ended writer's file, with no separate cleanup call.
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "new"));
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "new");
    EXPECT_TRUE(file.beside().empty());
}

// CREATE_ALWAYS truncates an existing file; lastWrite, when given, backdates it so the file looks
// older than this process.
void MakeFile(const std::string& path, const FILETIME* lastWrite = nullptr) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    if (lastWrite) SetFileTime(file, nullptr, nullptr, lastWrite);
    CloseHandle(file);
}

// Which files beside a file count as new files that a writer left: only names of the new
// files' pattern, and only when no process with that id can still be writing them.
TEST(Files, OnlyNewFilesOfWritersThatEndedAreRemoved) {
    TempFile file("leftovers.txt");
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "content"));
    const std::string ownId = std::to_string(GetCurrentProcessId());
    // A fixed time long before any running test process began.
    SYSTEMTIME longAgo{2001, 1, 1, 1, 0, 0, 0, 0};
    FILETIME beforeThisProcess;
    SystemTimeToFileTime(&longAgo, &beforeThisProcess);
    const struct {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {"leftovers.txt.4000000000-1.new", false, true},  // no process has that id
        {"leftovers.txt." + ownId + "-901.new", true, true},  // written before this process began
        {"leftovers.txt." + ownId + "-902.new", false, false},  // this process may be writing it
        {"leftovers.txt.unreadable-1", true, false},
        {"leftovers.txt.changed-1", true, false},
        {"leftovers.txt.x-1.new", true, false},
        {"leftovers.txt.4000000000.new", true, false},
        {"leftovers.txt.4000000000-1-2.new", true, false},
        {"leftovers.txt.4000000000-.new", true, false},
        {"leftovers.txt.4000000000-1.new.txt", true, false},
    };
    // Old names are backdated; the others keep the current time, which is after this process
    // began.
    for (const auto& c : cases) MakeFile(file.folder() + c.name, c.old ? &beforeThisProcess : nullptr);
    // Of all the names, only the first two fit the new-file pattern and belong to no possible
    // running writer; the rest differ in id, in the number of parts or in suffix, and must stay.
    runtime::RemoveLeftoverNewFiles(file.path);
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesA((file.folder() + c.name).c_str()) == INVALID_FILE_ATTRIBUTES, c.removed) << c.name;
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "content");
}

// A new file of this process's id that is still there (it looks like a running write) is
// passed over: the write takes the next free name.
TEST(Files, AWriteTakesTheNextNameWhenItsOwnIsTaken) {
    TempFile file("taken.txt");
    // Both are static so the lambda below can use them without a capture.
    static std::string created;
    static runtime::FileApi recording = runtime::WindowsFileApi();
    // Records each path it is asked to create, then creates that path through the real Windows
    // API.
    recording.createNew = [](const char* path) {
        created = path;
        return runtime::WindowsFileApi().createNew(path);
    };
    runtime::UseFileApi(recording);
    ASSERT_TRUE(runtime::WriteWholeFileSafely(file.path, "first"));
    // Cuts after the last '-': a recorded name taken.txt.1234-1.new gives the stem taken.txt.1234-
    // and used 1, since stoi stops at the '.'.
    const std::string stem = created.substr(0, created.find_last_of('-') + 1);
    const int used = std::stoi(created.substr(stem.size()));
    // Files for used+1 and used+2 now exist with this process's id and a fresh time, so they look
    // like running writes and the next write must take used+3.
    MakeFile(stem + std::to_string(used + 1) + ".new");
    MakeFile(stem + std::to_string(used + 2) + ".new");
    const bool written = runtime::WriteWholeFileSafely(file.path, "second");
    // Puts the real API back before the expectations, so later tests write through it.
    runtime::UseFileApi(runtime::WindowsFileApi());
    EXPECT_TRUE(written);
    EXPECT_EQ(created, stem + std::to_string(used + 3) + ".new");
    EXPECT_EQ(runtime::ReadWholeFile(file.path), "second");
}

TEST(PendingEvents, DispatchesWaitingMessagesAndLeavesQuitWaiting) {
    // Static so the window procedure, a captureless lambda, can count the WM_APP messages.
    static int handled = 0;
    WNDCLASSA cls{};
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_APP) ++handled;
        return DefWindowProcA(h, m, w, l);
    };
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "PendingEventsProbe";
    RegisterClassA(&cls);
    // A message-only window (HWND_MESSAGE), so nothing appears on screen.
    HWND window = CreateWindowA("PendingEventsProbe", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_APP, 0, 0);
    // Both posted messages must be dispatched before this call returns.
    runtime::ProcessPendingEventsNow();
    EXPECT_EQ(handled, 2);

    // PeekMessageA returns WM_QUIT only when no other posted message waits, so getting it first
    // shows that the WM_APP posted after it was dispatched and the quit was left in place;
    // removing it here keeps it from ending a later loop on this thread.
    PostQuitMessage(7);
    PostMessageA(window, WM_APP, 0, 0);
    runtime::ProcessPendingEventsNow();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    DestroyWindow(window);
}

}  // namespace

// The end of the program waits for saves and for the reports of saves, never for a load;
// the tests wait for loads and saves, never for a report that waits for the user.
TEST(BackgroundWork, TheEndWaitsForSavesAndTheirReportsButNotForLoads) {
    // Static so the captureless lambda can set it; -1 tells "not called" apart from the codes
    // passed.
    static int endedWith;
    endedWith = -1;
    auto end = [](int code) { endedWith = code; };
    {
        runtime::BackgroundWork report(runtime::WorkKind::SaveReport);
        {
            runtime::BackgroundWork save(runtime::WorkKind::Save);
            runtime::BackgroundWork load(runtime::WorkKind::Load);
            // Registered while a save runs, so the call is held back.
            runtime::WhenNoSaveRuns(end, 7);
            EXPECT_TRUE(runtime::BackgroundWorkRunning());
        }
        EXPECT_EQ(endedWith, -1);
        // With only the report left, BackgroundWorkRunning is false and a zero wait succeeds, yet
        // SaveRunning stays true, which keeps the held-back call waiting.
        EXPECT_FALSE(runtime::BackgroundWorkRunning());
        EXPECT_TRUE(runtime::WaitForBackgroundWork(0));
        EXPECT_TRUE(runtime::SaveRunning());
    }
    // The report's end releases the held-back call with its code.
    EXPECT_EQ(endedWith, 7);

    runtime::BackgroundWork load(runtime::WorkKind::Load);
    runtime::WhenNoSaveRuns(end, 8);
    // With only a load running, the call comes at once.
    EXPECT_EQ(endedWith, 8);
    // A zero wait fails while a load runs; this load lives until the test ends.
    EXPECT_FALSE(runtime::WaitForBackgroundWork(0));
}
