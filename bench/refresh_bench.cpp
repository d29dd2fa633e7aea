// One press of Update Screen without a display, beside the bare cost of reading and decoding the
// 42 picture files that the press loads. The press should cost no more than twice the bare loads:
// everything else it does (the grid file, the names, the window passes) must stay small.
#include "board/BoardSlot.h"
#include "board/RefreshCycle.h"

#include "support/BmpWriter.h"
#include "support/TempWorkingFolder.h"

#include "BitmapLoader.h"
#include "CPaintDC.h"
#include "CWnd.h"
#include "DibImage.h"
#include "WindowSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr char kGrid[] = "housing\r\nability\r\ndynamos\r\npickled\r\nfjordic\r\nquizbox\r\n";

// The grid file, the start picture and all 26 letter pictures at 60 by 60 and 24 bits, in a
// temporary working folder. No "Tarm.exe" is there, so starting the generator fails at once and
// silently, as it does on a machine without it.
class PictureFolder {
public:
    explicit PictureFolder(int side = 60) {
        WriteBytesToFile("StartN.bmp", MakeSolidBmp(side, side, 0x808080));
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            WriteBytesToFile(
                std::string(1, letter) + "_buk.bmp",
                MakeSolidBmp(side, side, 0x200000u + static_cast<unsigned char>(letter)));
        m_folder.Write("outfile05.txt", kGrid);
    }

private:
    TempWorkingFolder m_folder;
};

// The control window and 42 hidden tiles it owns, in the layer's headless window system.
struct HeadlessWindows {
    HeadlessWindows() {
        WindowRecord control;
        control.visible = true;
        WindowSystem::Instance().Create(&m_control, control);
        for (std::size_t k = 0; k < m_tileObjects.size(); ++k) {
            WindowRecord tile;
            tile.owner = m_control.m_hWnd;
            WindowSystem::Instance().Create(&m_tileObjects[k], tile);
            tiles[k] = &m_tileObjects[k];
        }
    }

    CWnd m_control;
    std::array<CWnd, kTileCount> m_tileObjects;
    std::array<CWnd*, kTileCount> tiles{};
};

void BM_RefreshCycle(benchmark::State& state) {
    PictureFolder folder;
    HeadlessWindows windows;
    std::array<BoardSlot, kTileCount> slots;
    ShowStartBoard(slots, windows.tiles);
    for (auto _ : state)
        RunRefreshCycle(windows.m_control, slots, windows.tiles);
}
BENCHMARK(BM_RefreshCycle)->Unit(benchmark::kMicrosecond);

// The same 42 files in slot order, read and decoded by the loader that the board uses; the
// pictures' side in pixels, 120 as made for a screen scaled by 2.
void BM_Decode42Pictures(benchmark::State& state) {
    PictureFolder folder(static_cast<int>(state.range(0)));
    std::array<std::string, kTileCount> names;
    const std::string words = "housingabilitydynamospickledfjordicquizbox";
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = std::string(1, static_cast<char>(words[k] - 'a' + 'A')) + "_buk.bmp";
    for (auto _ : state) {
        for (const std::string& name : names) {
            BitmapLoadResult loaded = LoadBitmapFile(name);
            benchmark::DoNotOptimize(loaded.image);
        }
    }
}
BENCHMARK(BM_Decode42Pictures)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// The 42 tiles painting a picture made for the screen's scale, at the screen's pixels, as a
// press's paints do: the scale in hundredths.
void BM_Paint42TilesAtScale(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100;
    const int side = static_cast<int>(std::lround(60 * scale));
    HeadlessWindows windows;
    for (CWnd* tile : windows.tiles) {
        WindowSystem::Instance().SetDeviceScale(tile->m_hWnd, scale);
        WindowSystem::Instance().SetRect(tile->m_hWnd, CRect(0, 0, 60, 60));
    }
    DibImage picture(PixelImage(side, side, 0xFF336699u), 24);
    for (auto _ : state)
        for (CWnd* tile : windows.tiles) {
            CPaintDC dc(tile);
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(&picture);
            dc.StretchBlt(0, 0, 60, 60, &memory, 0, 0, side, side, SRCCOPY);
        }
}
BENCHMARK(BM_Paint42TilesAtScale)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
