// The stamp table, UiInfo's image of the stamp registration file: finding an entry by its
// number, copying between an entry and the stamp fields of UiInfo, and the changes the
// stamp dialog makes to the user's entries.
//
// Entry i carries Number i; entries 0..9 are supplied with the driver and never changed,
// 10..19 are the user's. An entry is in use when its text is not empty.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "state/ui_info.h"

inline constexpr BYTE EDITED_STAMP = 255;  // StampNumber of a stamp not in the table
inline constexpr BYTE NO_BASE_STAMP = 255;
inline constexpr BYTE FIRST_USER_STAMP = 10;
inline constexpr BYTE LAST_USER_STAMP = 19;

bool IsUserStamp(BYTE number);
bool IsStampEntryInUse(const StampInfo& entry);

// The entry in use whose Number is number, or null (always for EDITED_STAMP). builtIn, when
// given, is 1 for the supplied entries 0..9, else 0.
StampInfo* SearchWatermarkFile(StampInfo* table, BYTE number, BOOL* builtIn);
const StampInfo* SearchWatermarkFile(const StampInfo* table, BYTE number, BOOL* builtIn);

// The stamp fields of ui (text, face, style, size, colour, position, density, angle) from
// the entry in use with that number; 0, leaving them, when there is none. StampNumber is not
// touched.
BOOL WatermarkToStampInfo(UiInfo* ui, const StampInfo* table, BYTE number);
// The stamp fields into the entry with that number (the entry in use, else the free entry
// of that index). Its Number is kept; 0 when there is no such entry.
BOOL StampInfoToWatermark(StampInfo* table, const UiInfo* ui, BYTE number);

// The first user entry that is not in use (-1 when all ten are). Entries from there on are
// free or in use in any order: a registration takes the first free one.
int FirstFreeUserStamp(const StampInfo* table);

// Removes the user entry in use with that number: each later entry up to the first free one
// (or entry 19) moves up a place, and the last one moved from becomes free; the Numbers stay
// with their places. False, changing nothing, when no user entry has that number.
bool RemoveUserStamp(StampInfo* table, BYTE number);
