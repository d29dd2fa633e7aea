#pragma once

#include <string>
#include <string_view>

// Narrow text is Windows-1251 where it is Russian; the screen speaks UTF-8.
std::string Cp1251ToUtf8(std::string_view text);

// Narrow text as the screen shows it. The program's own texts are Windows-1251, but names from
// the file system (the executable's, a folder in a file's path) are UTF-8 on Linux: a text that
// is valid UTF-8 stays as it is. Russian text in Windows-1251 is never valid UTF-8 in practice,
// since its letters (0xC0 to 0xFF) follow one another where UTF-8 wants continuation bytes.
std::string NarrowTextToUtf8(std::string_view text);
