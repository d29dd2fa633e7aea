// The icons in the desktop's icon theme are the program's own icon, painted at each size.
#include "InstalledTree.h"

#include "res/VestrelIcon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ThemeIcons, AreTheProgramsIconAtEverySize) {
    for (int size : {16, 32, 48, 128}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(folder);
        // The suffix is added as text: replace_extension would cut an app id at its last dot.
        const QImage png(
            QString::fromStdString((kIconTheme / folder / "apps" / kAppId).string() + ".png"));
        ASSERT_FALSE(png.isNull());
        const QImage image = png.convertToFormat(QImage::Format_ARGB32);
        const PixelImage icon = PaintVestrelIcon(size);
        // Fatal checks, so that the loops below never read a pixel outside the image.
        ASSERT_EQ(image.width(), size);
        ASSERT_EQ(image.height(), size);
        // Counting gives one failure with a total instead of one for each differing pixel.
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += image.pixel(x, y) != icon.at(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
