// The spool-side processor's built-in colour tables (Standard, Graphics, Photo), generated at
// build time from the printer colour model (devicedata/builtin_colour_table_generator.cpp).
// Each holds a 14,739-byte colour table followed by five zero bytes.
#pragma once

#include "platform/types.h"

inline constexpr DWORD BUILTIN_COLOR_TABLE_SIZE = 14744;
extern const BYTE std_rdt[BUILTIN_COLOR_TABLE_SIZE];
extern const BYTE ext_rdt[BUILTIN_COLOR_TABLE_SIZE];
extern const BYTE pho_rdt[BUILTIN_COLOR_TABLE_SIZE];
