#pragma once

#include <string>
#include <vector>

// The 27 picture files the board reads, spelled out independently of the board's own mapping:
// "A_buk.bmp" to "Z_buk.bmp", then "StartN.bmp".
inline std::vector<std::string> BoardPictureNames() {
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.push_back(std::string(1, letter) + "_buk.bmp");
    names.emplace_back("StartN.bmp");
    return names;
}
