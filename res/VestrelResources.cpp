/*
 * Supplies the program's resources as data built in code. The first request for the module builds
 * the dialog templates and paints the icons, then joins them with the string table; later requests
 * get the same object. Version details and the manifest are handed out separately and take no part
 * in the module.
 */
#include "res/VestrelResources.h"

#include "MessageBox.h"
#include "WindowMessages.h"
#include "res/VestrelIcon.h"
#include "res/resource.h"

#include <vector>

namespace {

constexpr WORD kLangEnglishUS = 0x0409;
constexpr WORD kLangRussian = 0x0419;
constexpr DWORD kStaticIconStyle = WS_CHILD | WS_VISIBLE | SS_ICON;
// SS_NOPREFIX shows an ampersand in the text as it is, instead of taking it as an access-key mark.
constexpr DWORD kStaticTextStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;

// The tile templates take the ids from 129 to 170 (k = 41), so a new dialog needs an id outside
// that range.
std::vector<DialogTemplate> MakeDialogs() {
    std::vector<DialogTemplate> dialogs;
    dialogs.push_back(DialogTemplate{
        IDD_ABOUTBOX, kLangEnglishUS, 0, 0, 235, 55, 0x80C800C8, 0, "About Vestrel", 8, 0, 0, 1,
        "MS Shell Dlg",
        {
            {"STATIC", -1, "", IDR_MAINFRAME, 11, 17, 20, 20, kStaticIconStyle, 0},
            {"STATIC", -1, "Vestrel Version 1.0", 0, 40, 10, 119, 8, kStaticTextStyle, 0},
            {"BUTTON", IDOK, "OK", 0, 178, 7, 50, 16, kDefButtonStyle, 0},
        }});
    dialogs.push_back(DialogTemplate{
        IDD_BOARD_DIALOG, kLangEnglishUS, 350, 350, 320, 90, 0x90C800C8, WS_EX_APPWINDOW, "Vestrel",
        8, 0, 0, 1, "MS Shell Dlg",
        {
            {"BUTTON", IDC_EXIT, "E&xit", 0, 243, 47, 57, 16, kButtonStyle, 0},
            {"BUTTON", IDC_UPDATE_SCREEN, "&Update Screen", 0, 29, 21, 192, 43, kButtonStyle, 0},
        }});
    // The 42 letter tiles share one borderless, hidden popup template.
    for (UINT k = 0; k < 42; ++k)
        dialogs.push_back(DialogTemplate{IDD_TILE_FIRST + k, kLangRussian, 0, 0, 186, 95, 0x80000048, 0,
                                         "", 8, 400, 0, 1, "MS Shell Dlg", {}});
    return dialogs;
}

constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About Vestrel..."},
};

// The XML declaration must be the very first characters, so no line break may follow the opening
// parenthesis of the raw string.
constexpr std::string_view kManifest =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
<assemblyIdentity version="1.0.0.0" processorArchitecture="X86" name="Microsoft.Windows.Vestrel" type="win32"/>
<description>Your app description here</description>
<dependency>
    <dependentAssembly>
        <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="X86" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
</dependency>
</assembly>
)";

} // namespace

const ResourceModule& VestrelResourceModule() {
    static const std::vector<DialogTemplate> dialogs = MakeDialogs();
    // The same id stands in the about box's icon control, so the two must change together.
    static const std::vector<IconResource> icons = {IconResource{IDR_MAINFRAME, MakeVestrelIcon()}};
    // Must come after the two lists it is built from; being static, they are also destroyed after
    // it.
    static const ResourceModule module{dialogs, kStrings, icons};
    return module;
}

const VersionInfo& VestrelVersionInfo() {
    static const VersionInfo info{{1, 0, 0, 1}, {1, 0, 0, 1}, "Vestrel.exe", "Vestrel.exe"};
    return info;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view VestrelManifest() { return kManifest; }
