#pragma once

#include <string>
#include <vector>

// Pictures made for a scaled screen stand beside the picture they stand in for, named by the
// scale: "A_buk@2x.bmp" is A_buk.bmp made for a screen scaled by 2, "A_buk@1.5x.bmp" for 1.5.
// These are the scales desktops offer, smallest first.
inline constexpr double kPictureScales[] = {1.25, 1.5, 1.75, 2, 3};

// The scale of the screen the loaded pictures are shown on: 1 until the window layer knows it.
void SetPictureScale(double scale);
double PictureScale();

// The name of the picture made for that scale: the scale before the name's extension.
std::string ScaledPictureName(const std::string& name, double scale);

// The pictures that may stand in for a picture on a screen of that scale, best first: the one
// made for that scale, then those made for larger scales, which shrink well. None at a scale of 1
// or less. Each stands in only where it loads and is not older than the picture itself, so that a
// picture a user puts in the folder takes over from those made for the one it replaces; the
// loader sees that as it loads them, a file at a time, the first that does ending the search.
std::vector<std::string> ScaledPictureNames(const std::string& name, double scale);
