/*
 * Finds dialogs, strings and icons by id with a linear search of the module the program
 * registered. Until one is set, dialogs and icons are not found, while strings still come from the
 * framework's table. Results point into the tables themselves, so callers own nothing.
 */
#include "Resources.h"

namespace {

// Only the pointer is kept, so the module and the arrays its spans refer to must outlive every
// lookup and every result still in use.
const ResourceModule* g_module = nullptr;

// The framework's own strings, in the framework's English.
constexpr StringResource kFrameworkStrings[] = {
    {AFX_IDP_FILE_NONE + 1, "An unknown error occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 2, "%1 was not found."},
    {AFX_IDP_FILE_NONE + 3, "%1 contains an invalid path."},
    {AFX_IDP_FILE_NONE + 4, "%1 could not be opened because there are too many open files."},
    {AFX_IDP_FILE_NONE + 5, "Access to %1 was denied."},
    {AFX_IDP_FILE_NONE + 6, "An invalid file handle was associated with %1."},
    {AFX_IDP_FILE_NONE + 7, "%1 could not be removed because it is the current directory."},
    {AFX_IDP_FILE_NONE + 8, "%1 could not be created because the directory is full."},
    {AFX_IDP_FILE_NONE + 9, "Seek failed on %1"},
    {AFX_IDP_FILE_NONE + 10, "A hardware I/O error was reported while accessing %1."},
    {AFX_IDP_FILE_NONE + 11, "A sharing violation occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 12, "A locking violation occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 13, "Disk full while accessing %1."},
    {AFX_IDP_FILE_NONE + 14, "An attempt was made to access %1 past its end."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDS_MEMORY_EXCEPTION, "Out of memory."},
};

} // namespace

void AfxSetResourceModule(const ResourceModule* module) { g_module = module; }

const DialogTemplate* AfxFindDialogTemplate(UINT id) {
    if (g_module == nullptr)
        return nullptr;
    for (const DialogTemplate& t : g_module->dialogs)
        if (t.id == id)
            return &t;
    return nullptr;
}

const char* AfxFindString(UINT id) {
    // The program's table is searched first, so a program string with a framework id replaces the
    // framework's text.
    if (g_module != nullptr)
        for (const StringResource& s : g_module->strings)
            if (s.id == id)
                return s.text.data();
    for (const StringResource& s : kFrameworkStrings)
        if (s.id == id)
            return s.text.data();
    return nullptr;
}

const IconResource* AfxFindIcon(UINT id) {
    if (g_module == nullptr)
        return nullptr;
    for (const IconResource& icon : g_module->icons)
        if (icon.id == id)
            return &icon;
    return nullptr;
}
