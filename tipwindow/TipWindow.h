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

// The pending tip. ShowTip keeps its own copies of the texts until the next tip or the
// end of the program.
struct TipRequest {
    std::string title;
    std::string message;
    std::string detail;
    int icon = 0;
    int withCancel = 0;
    int withClose = 0;
};

// The program's tips: the pending request, the answer and the window while it shows.
class Tips {
public:
    int ShowTip(const std::string& title, const std::string& message, const std::string& detail, int icon,
                int withCancel, int withClose);

    // The program's exit routine: lets go of the texts of the last tip.
    void ReleaseTipTexts();

    const TipRequest& PendingTipRequest() const { return request_; }

    // TipWindow's handlers.
    void OnTipWindowCreated(skinkit::SkinWindow& window);
    void OnTipOkSmall();
    void OnTipOkLarge();
    void OnTipCancel();
    void OnTipCloseClick();
    void OnTipDragArea();

private:
    void BindHandlers(skinkit::SkinWindow& window);
    void CloseTip();

    TipRequest request_;
    int result_ = kTipNoAnswer;
    skinkit::SkinWindow* window_ = nullptr;  // while the tip shows; every tip creates it afresh
};

}  // namespace tipwindow
