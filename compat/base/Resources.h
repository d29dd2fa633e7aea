#pragma once

#include "PixelImage.h"
#include "WinTypes.h"

#include <span>
#include <string_view>
#include <vector>

// The program's resources as data: what a resource script and the linker would put into the
// executable. The program hands its module to the layer once at start-up.

struct DialogItemTemplate {
    std::string_view windowClass; // "BUTTON" or "STATIC"
    int id;                       // -1 for none
    std::string_view text;        // for an SS_ICON static: empty, the icon comes from iconId
    UINT iconId;
    short x, y, cx, cy;           // dialog units
    DWORD style;
    DWORD exStyle;
};

struct DialogTemplate {
    UINT id;
    WORD language;
    short x, y, cx, cy; // dialog units
    DWORD style;
    DWORD exStyle;
    std::string_view caption;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::string_view typeface;
    std::vector<DialogItemTemplate> items;
};

struct StringResource {
    UINT id;
    std::string_view text; // Windows-1251 bytes
};

struct IconResource {
    UINT id;
    std::vector<PixelImage> images; // one per size, ARGB with alpha
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
};

void AfxSetResourceModule(const ResourceModule* module);
const DialogTemplate* AfxFindDialogTemplate(UINT id);
// The program's string, else the framework's own; null when neither has it.
const char* AfxFindString(UINT id);
const IconResource* AfxFindIcon(UINT id);

// Framework string ids that the layer uses.
inline constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 0xF107;
inline constexpr UINT AFX_IDS_MEMORY_EXCEPTION = 0xF071;
inline constexpr UINT AFX_IDP_FILE_NONE = 61856; // + cause gives the file-error text

// Dialog units to pixels with the base units of the classic 8-point dialog font at 96 DPI.
inline constexpr int DialogUnitsToPixelsX(int du) { return MulDiv(du, 6, 4); }
inline constexpr int DialogUnitsToPixelsY(int du) { return MulDiv(du, 13, 8); }
