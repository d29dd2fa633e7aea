#pragma once

// Resource ids of the program.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_BOARD_DIALOG = 102;
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDD_TILE_FIRST = 129; // tile k is built from template 129 + k
inline constexpr int IDC_UPDATE_SCREEN = 1003;
inline constexpr int IDC_EXIT = 1004;
