#pragma once

#include <cstddef>
#include <cstdint>

// Bitmap files store every number little-endian, whatever the machine. The caller has checked
// that the bytes lie inside the file.
inline std::uint32_t ReadLittleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return value;
}
