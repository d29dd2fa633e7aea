#include "ScaledPictures.h"

#include <cstdio>

namespace {

double g_pictureScale = 1;

// Scales come from a screen's DPI divided by 96, which need not be exact in binary.
constexpr double kScaleTolerance = 0.01;

} // namespace

void SetPictureScale(double scale) {
    g_pictureScale = scale;
}

double PictureScale() {
    return g_pictureScale;
}

std::string ScaledPictureName(const std::string& name, double scale) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "@%gx", scale);
    const std::size_t fileStart = name.find_last_of('/') + 1; // npos + 1 is 0
    const std::size_t dot = name.find_last_of('.');
    // A dot in a folder's name is no extension: "a.b/pic" at scale 2 becomes "a.b/pic@2x".
    const std::size_t at = dot == std::string::npos || dot < fileStart ? name.size() : dot;
    return name.substr(0, at) + suffix + name.substr(at);
}

std::vector<std::string> ScaledPictureNames(const std::string& name, double scale) {
    std::vector<std::string> names;
    if (scale <= 1 + kScaleTolerance)
        return names;
    // The table's rising order gives best first: 1.5 yields 1.5, 1.75, 2 and 3, while 4 yields no
    // names.
    for (const double offered : kPictureScales)
        if (offered >= scale - kScaleTolerance)
            names.push_back(ScaledPictureName(name, offered));
    return names;
}
