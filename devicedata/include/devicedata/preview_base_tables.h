// The colour preview's built-in screen tables: for each base colour, the screen colour of
// every node of a CIELAB grid. Node (i, j, k) holds red, green and blue at byte offset
// 3 × (289 i + 17 j + k) for L = L_tbl[i], a = a_tbl[j], b = b_tbl[k]. The tables are
// generated at build time (devicedata/preview_table_generator.cpp tells how).
#pragma once

#include "platform/types.h"

inline constexpr int PREVIEW_GRID_POINTS = 17;
inline constexpr DWORD PREVIEW_TABLE_SIZE =
    PREVIEW_GRID_POINTS * PREVIEW_GRID_POINTS * PREVIEW_GRID_POINTS * 3;
static_assert(PREVIEW_TABLE_SIZE == 14739);

inline constexpr double L_tbl[PREVIEW_GRID_POINTS] = {0,  10, 16, 22, 28, 34, 40, 46, 52,
                                                      58, 64, 70, 76, 82, 88, 94, 100};
inline constexpr double a_tbl[PREVIEW_GRID_POINTS] = {-120, -90, -60, -40, -30, -20, -10, -5, 0,
                                                      5,    10,  20,  30,  40,  60,  90,  120};
inline constexpr double b_tbl[PREVIEW_GRID_POINTS] = {-120, -90, -60, -40, -30, -20, -10, -5, 0,
                                                      5,    10,  20,  30,  40,  60,  90,  120};

// Base colours 1 Normal, 2 Standard, 3 Photo, 4 Graphics.
extern const BYTE LutNormal[PREVIEW_TABLE_SIZE];
extern const BYTE LutStd[PREVIEW_TABLE_SIZE];
extern const BYTE LutPhoto[PREVIEW_TABLE_SIZE];
extern const BYTE LutGraph[PREVIEW_TABLE_SIZE];
