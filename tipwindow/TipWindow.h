#pragma once
// The tip window: the program's only way of telling the user something or asking a
// yes-or-no question. ShowTip stores the request, shows TipWindow modally and returns
// which button closed it.
#include <string>

#include "platform/skinkit/SkinWindow.h"

namespace tipwindow {

// Which picture the icon box shows; any other value shows none.
enum TipIcon : int { kTipIconInformation = 0, kTipIconSuccess = 1, kTipIconWarning = 2 };

// What ShowTip returns: 5 for an OK button, 6 for Cancel, 0 for any other way of closing.
enum TipResultValue : int { kTipNoAnswer = 0, kTipOk = 5, kTipCancel = 6 };

// What a tip shows. ShowTip keeps its own copies of the texts of the last tip until the next
// tip or the end of the program.
struct TipRequest {
    std::string title;
    std::string message;
    std::string detail;
    int icon = 0;
    int withCancel = 0;
    int withClose = 0;
};

// One tip while it shows: its own request, answer and window. A tip asked for while another
// shows (by a command that runs inside the other's wait) opens on top of it; each answer
// closes its own tip and goes to the one who asked for it.
class TipWindow {
public:
    explicit TipWindow(const TipRequest& request) : request_(request) {}
    TipWindow(const TipWindow&) = delete;
    TipWindow& operator=(const TipWindow&) = delete;

    // Shows the tip modally and returns its answer once it has closed.
    int Show();

    // Its handlers.
    void OnTipWindowCreated(skinkit::SkinWindow& window);
    void OnTipOkSmall();
    void OnTipOkLarge();
    void OnTipCancel();
    void OnTipCloseClick();
    void OnTipDragArea();

private:
    void BindHandlers(skinkit::SkinWindow& window);
    void CloseTip();

    const TipRequest request_;
    int result_ = kTipNoAnswer;
    skinkit::SkinWindow* window_ = nullptr;  // while the tip shows
};

// The program's tips.
class Tips {
public:
    int ShowTip(const std::string& title, const std::string& message, const std::string& detail, int icon,
                int withCancel, int withClose);

    // The program's exit routine: lets go of the texts of the last tip.
    void ReleaseTipTexts();

    // The request of the last tip asked for.
    const TipRequest& PendingTipRequest() const { return request_; }

private:
    TipRequest request_;
};

}  // namespace tipwindow
