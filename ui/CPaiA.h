#pragma once

#include "CPaintDC.h"
#include "CDialog.h"
#include "res/resource.h"

#include <array>
#include <utility>

// The letter tile of slot k: a borderless popup that paints slot k's picture of its owner, the
// control window, stretched over its whole client area. The 42 tile classes differ only in k.
template <int k>
class CPaiA : public CDialog {
    static_assert(k >= 0 && k < 42);

public:
    static constexpr int kSlot = k;
    static constexpr UINT IDD = IDD_TILE_FIRST + k;
    // "CPaiA" and k in decimal, each digit d written as the letter 'a' + d.
    static constexpr char kClassName[] = {'C', 'P', 'a', 'i', 'A', char('a' + k / 10), char('a' + k % 10), '\0'};

    explicit CPaiA(CWnd* pParentWnd = nullptr) : CDialog(IDD, pParentWnd) {}

    static const CRuntimeClass* GetThisClass() {
        static const CRuntimeClass record = {kClassName, int(sizeof(CDialog)), 0xFFFF, nullptr,
                                             &CDialog::GetThisClass};
        return &record;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }

    void OnPaint();
    void DrawLetter(CDC* pDC);

protected:
    void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(template <int k>, CPaiA<k>, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The 42 names of the tile classes, by word (row) and cell (column) of the board.
using CPaiAaa = CPaiA<0>;  using CPaiAab = CPaiA<1>;  using CPaiAac = CPaiA<2>;  using CPaiAad = CPaiA<3>;
using CPaiAae = CPaiA<4>;  using CPaiAaf = CPaiA<5>;  using CPaiAag = CPaiA<6>;  using CPaiAah = CPaiA<7>;
using CPaiAai = CPaiA<8>;  using CPaiAaj = CPaiA<9>;  using CPaiAba = CPaiA<10>; using CPaiAbb = CPaiA<11>;
using CPaiAbc = CPaiA<12>; using CPaiAbd = CPaiA<13>; using CPaiAbe = CPaiA<14>; using CPaiAbf = CPaiA<15>;
using CPaiAbg = CPaiA<16>; using CPaiAbh = CPaiA<17>; using CPaiAbi = CPaiA<18>; using CPaiAbj = CPaiA<19>;
using CPaiAca = CPaiA<20>; using CPaiAcb = CPaiA<21>; using CPaiAcc = CPaiA<22>; using CPaiAcd = CPaiA<23>;
using CPaiAce = CPaiA<24>; using CPaiAcf = CPaiA<25>; using CPaiAcg = CPaiA<26>; using CPaiAch = CPaiA<27>;
using CPaiAci = CPaiA<28>; using CPaiAcj = CPaiA<29>; using CPaiAda = CPaiA<30>; using CPaiAdb = CPaiA<31>;
using CPaiAdc = CPaiA<32>; using CPaiAdd = CPaiA<33>; using CPaiAde = CPaiA<34>; using CPaiAdf = CPaiA<35>;
using CPaiAdg = CPaiA<36>; using CPaiAdh = CPaiA<37>; using CPaiAdi = CPaiA<38>; using CPaiAdj = CPaiA<39>;
using CPaiAea = CPaiA<40>; using CPaiAeb = CPaiA<41>;

// The 42 tile objects as members of one object, tile 0 first: bases are constructed in the order
// they are listed and destroyed in reverse, which a std::tuple does not promise.
template <int k>
struct TileMember {
    CPaiA<k> tile;
};

template <class Indices>
struct TileSetOf;

template <int... k>
struct TileSetOf<std::integer_sequence<int, k...>> : TileMember<k>... {
    template <int i>
    CPaiA<i>& Get() { return static_cast<TileMember<i>&>(*this).tile; }
    std::array<CWnd*, sizeof...(k)> Windows() { return {&Get<k>()...}; }
    // Calls f(tile, k) for every tile, tile 0 first.
    template <class F>
    void ForEach(F&& f) { (f(static_cast<CDialog&>(Get<k>()), k), ...); }
};

using TileSet = TileSetOf<std::make_integer_sequence<int, 42>>;
