#pragma once

#include <string>
#include <string_view>

// Narrow text is Windows-1251 where it is Russian; the screen speaks UTF-8.
std::string Cp1251ToUtf8(std::string_view text);
