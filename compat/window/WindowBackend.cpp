/*
 * Answers a message box without waiting, as no user sees it.
 */
#include "WindowBackend.h"

#include "MessageBox.h"

int WindowBackend::ShowMessageBox(HWND, const std::string&, const std::string&, UINT) { return IDOK; }
