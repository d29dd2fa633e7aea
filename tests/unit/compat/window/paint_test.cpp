// A paint asked to erase shows the window's face wherever it draws nothing, and one that is not
// keeps what the window showed before; the erase waits for the paint's first drawing.
#include "CDC.h"
#include "CPaintDC.h"
#include "CWnd.h"
#include "DibImage.h"
#include "RecordingBackend.h"
#include "WindowMessages.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr std::uint32_t kBefore = 0xFF102030u;
constexpr std::uint32_t kPicture = 0xFF405060u;

struct EraseCase {
    const char* name;
    bool erase;
    // Draws with the picture selected into the memory context, as a tile's paint does.
    std::function<void(CPaintDC& dc, CDC& picture)> draw;
    std::uint32_t left, right; // what the window's left and right halves show after the paint
};

const EraseCase kEraseCases[] = {
    {"NothingDrawn", true, [](CPaintDC&, CDC&) {}, kDialogFaceColour, kDialogFaceColour},
    {"NothingDrawnWithoutErase", false, [](CPaintDC&, CDC&) {}, kBefore, kBefore},
    {"LeftHalfPictured", true,
     [](CPaintDC& dc, CDC& picture) { dc.StretchBlt(0, 0, 2, 4, &picture, 0, 0, 4, 4, SRCCOPY); },
     kPicture, kDialogFaceColour},
    {"LeftHalfPicturedWithoutErase", false,
     [](CPaintDC& dc, CDC& picture) { dc.StretchBlt(0, 0, 2, 4, &picture, 0, 0, 4, 4, SRCCOPY); },
     kPicture, kBefore},
    {"WholePictured", true,
     [](CPaintDC& dc, CDC& picture) { dc.StretchBlt(0, 0, 4, 4, &picture, 0, 0, 4, 4, SRCCOPY); },
     kPicture, kPicture},
};

class Erase : public ::testing::TestWithParam<EraseCase> {
protected:
    RecordingBackend screen;
};

TEST_P(Erase, ShowsTheFaceWhereThePaintDrewNothing) {
    const EraseCase& c = GetParam();
    CWnd window;
    WindowRecord initial;
    initial.style = WS_POPUP;
    initial.rect = CRect(0, 0, 4, 4);
    window.m_hWnd = WindowSystem::Instance().Create(nullptr, initial);
    {
        CPaintDC dc(&window);
        dc.FillSolidRect(CRect(0, 0, 4, 4), kBefore);
    }
    DibImage picture(PixelImage(4, 4, kPicture), 24);
    WindowSystem::Instance().Invalidate(window.m_hWnd, c.erase);
    {
        CPaintDC dc(&window);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        memory.SelectObject(&picture);
        c.draw(dc, memory);
    }
    const PixelImage& shown = *window.m_hWnd->surface;
    ASSERT_EQ(shown.width, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(shown.at(x, y), x < 2 ? c.left : c.right) << "at " << x << ", " << y;
    EXPECT_EQ(picture.image().at(3, 3), kPicture) << "the paint drew on the picture";
}

INSTANTIATE_TEST_SUITE_P(Cases, Erase, ::testing::ValuesIn(kEraseCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
