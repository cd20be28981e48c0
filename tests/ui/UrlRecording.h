#pragma once
// Makes the test's UrlRecorder.exe the handler of http and https addresses for as long as
// it lives, and reads back what the shell asked it to open.
#include <string>
#include <vector>

namespace uitest {

// The mutex that the browser stand-ins and the test hold while they append to or read the
// log of opened addresses, so that none of them ever finds it in use.
inline constexpr wchar_t kUrlLogLock[] = L"AccountKeeperTestUrlLog";

class UrlRecording {
public:
    UrlRecording();
    ~UrlRecording();
    // The addresses opened so far, waiting up to a few seconds for `count` of them.
    std::vector<std::string> waitForOpened(size_t count);
    // Every address opened, once no browser stand-in runs any more: nothing opened so far
    // can still be on its way.
    std::vector<std::string> waitUntilEveryBrowserHasEnded();

private:
    std::string log_;
};

}  // namespace uitest
