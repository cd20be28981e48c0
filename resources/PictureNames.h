// Written by tools/make_pictures.py; edit the table there, not this file.
// Names of the embedded pictures (RCDATA resources): PNG unless the name says
// otherwise, SPRITE_GIF an animated GIF, CURSOR the bytes of a .cur file.
#pragma once

namespace resources {

inline constexpr const char* kTipSkin = "TIP_SKIN";
// The tip window's button skins come in pairs: A is the small OK button (确定小), B the small cancel
// button (取消小) and C the wide OK button (确定大).
inline constexpr const char* kTipButtonANormal = "TIP_BUTTON_A_NORMAL";
inline constexpr const char* kTipButtonAHot = "TIP_BUTTON_A_HOT";
inline constexpr const char* kTipButtonBNormal = "TIP_BUTTON_B_NORMAL";
inline constexpr const char* kTipButtonBHot = "TIP_BUTTON_B_HOT";
inline constexpr const char* kTipButtonCNormal = "TIP_BUTTON_C_NORMAL";
inline constexpr const char* kTipButtonCHot = "TIP_BUTTON_C_HOT";
// The skin of the tip window's close button, in its normal and hot states.
inline constexpr const char* kTipCloseNormal = "TIP_CLOSE_NORMAL";
inline constexpr const char* kTipCloseHot = "TIP_CLOSE_HOT";
// The tip icons are reached through kTipIcons by icon number, 0 to 2.
inline constexpr const char* kTipIcon0 = "TIP_ICON_0";
inline constexpr const char* kTipIcon1 = "TIP_ICON_1";
inline constexpr const char* kTipIcon2 = "TIP_ICON_2";
// The frame skin of the main window; its Frame element is named 窗口EX1, as is the tip window's.
inline constexpr const char* kMainSkin = "MAIN_SKIN";
inline constexpr const char* kSidePanel = "SIDE_PANEL";
// These ten names are reached through the two arrays below, which SideButton indexes by its
// number.
inline constexpr const char* kSideButton0Normal = "SIDE_BUTTON_0_NORMAL";
inline constexpr const char* kSideButton0Hot = "SIDE_BUTTON_0_HOT";
inline constexpr const char* kSideButton1Normal = "SIDE_BUTTON_1_NORMAL";
inline constexpr const char* kSideButton1Hot = "SIDE_BUTTON_1_HOT";
inline constexpr const char* kSideButton2Normal = "SIDE_BUTTON_2_NORMAL";
inline constexpr const char* kSideButton2Hot = "SIDE_BUTTON_2_HOT";
inline constexpr const char* kSideButton3Normal = "SIDE_BUTTON_3_NORMAL";
inline constexpr const char* kSideButton3Hot = "SIDE_BUTTON_3_HOT";
inline constexpr const char* kSideButton4Normal = "SIDE_BUTTON_4_NORMAL";
inline constexpr const char* kSideButton4Hot = "SIDE_BUTTON_4_HOT";
// The picture for the main window's 图片框EX2 element, 10 by 42, placed beside the side panel.
inline constexpr const char* kPageMarker = "PAGE_MARKER";
// Drawn by the 4 by 4 element named msg, at 41, 107 over the side panel.
inline constexpr const char* kRedDot = "RED_DOT";
// The minimize, maximize and close buttons of the main window, each with a normal and a hot
// picture.
inline constexpr const char* kWindowMinNormal = "WINDOW_MIN_NORMAL";
inline constexpr const char* kWindowMinHot = "WINDOW_MIN_HOT";
inline constexpr const char* kWindowMaxNormal = "WINDOW_MAX_NORMAL";
inline constexpr const char* kWindowMaxHot = "WINDOW_MAX_HOT";
inline constexpr const char* kWindowCloseNormal = "WINDOW_CLOSE_NORMAL";
inline constexpr const char* kWindowCloseHot = "WINDOW_CLOSE_HOT";
inline constexpr const char* kTitleLine = "TITLE_LINE";
inline constexpr const char* kPageBackground = "PAGE_BACKGROUND";
inline constexpr const char* kPageTitleBar = "PAGE_TITLE_BAR";
// The skin shared by the entry form's two buttons, 添加 and 清空.
inline constexpr const char* kEntryButtonNormal = "ENTRY_BUTTON_NORMAL";
inline constexpr const char* kEntryButtonHot = "ENTRY_BUTTON_HOT";
inline constexpr const char* kSpriteGif = "SPRITE_GIF";
inline constexpr const char* kAboutFigure = "ABOUT_FIGURE";
inline constexpr const char* kCursor = "CURSOR";

// Indexed by the tip's icon number.
inline constexpr const char* kTipIcons[] = {kTipIcon0, kTipIcon1, kTipIcon2};
// Indexed by the side button's number, 0 to 4.
inline constexpr const char* kSideButtonsNormal[] = {
    kSideButton0Normal, kSideButton1Normal, kSideButton2Normal, kSideButton3Normal,
    kSideButton4Normal};
// This array must keep the same order and length as kSideButtonsNormal, since SideButton reads
// both with the same number.
inline constexpr const char* kSideButtonsHot[] = {
    kSideButton0Hot, kSideButton1Hot, kSideButton2Hot, kSideButton3Hot, kSideButton4Hot};

}  // namespace resources
