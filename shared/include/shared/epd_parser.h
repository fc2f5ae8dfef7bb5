// The EPD file parser: its state, keyword tables and reading primitives.
#pragma once

#include "platform/types.h"

inline constexpr size_t EPD_TOKEN_SIZE = 64;          // 63 characters and a terminator
inline constexpr size_t EPD_MODULE_TOKEN_SIZE = 260;  // in the "Module:" section

struct EpdKeyword {
  char name[EPD_TOKEN_SIZE];
  LONG id;
};

struct EpdDefine {
  EpdDefine* next;
  char name[EPD_TOKEN_SIZE];
  LONG value;
};

struct EpdFileInfo {
  DWORD size;
  char* data;
  DWORD position;
  EpdDefine* defines;
  EpdKeyword endMarker;
  EpdKeyword* sectionTable;
  EpdKeyword* moduleTable;
  EpdKeyword* subBlockTable;
  EpdKeyword* logicalTable;
  EpdKeyword* defaultTable;
  EpdKeyword* physicalTable;
};

// Section ids of AnalyzeFile; the section flags of CreateEpdInfo are 1 << (id - 1).
inline constexpr LONG EPD_SECTION_MODULE = 1;
inline constexpr LONG EPD_SECTION_LOGICAL = 2;
inline constexpr LONG EPD_SECTION_DEFAULT = 3;
inline constexpr LONG EPD_SECTION_PHYSICAL = 4;
inline constexpr LONG EPD_SUBBLOCK_LIST = 1;
inline constexpr LONG EPD_SUBBLOCK_EDIT = 2;

// Keyword table builders: with no buffer they return the bytes needed for every record and
// the end record; with a buffer of that size they fill it and return the same count.
DWORD CreateSectionTable(EpdKeyword* table);
DWORD CreateModuleTable(EpdKeyword* table);
DWORD CreateSubBlockTable(EpdKeyword* table);
DWORD CreateLogicalTable(EpdKeyword* table);
DWORD CreateDefaultTable(EpdKeyword* table);
DWORD CreatePhysicalTable(EpdKeyword* table);
// Id of a keyword in a table, or 0.
LONG LookupKeyword(const EpdKeyword* table, const char* keyword);

// Reads the whole open text file; null when no memory. A file that cannot be read gives an
// empty text.
EpdFileInfo* CreateEpdFileInfo(HANDLE textFile);
void DestoryEpdFileInfo(EpdFileInfo* state);

// Next section label: 1..4, or 0 at the end of the text.
LONG AnalyzeFile(EpdFileInfo* state);

// Reads one token into buffer (bufferSize bytes, cleared by the caller; a longer token is cut
// to bufferSize - 1 bytes and the rest of it skipped). Returns 0 when the token ended at the
// line end (the CR LF is consumed), 1 when it ended at a delimiter or at the end of the text.
LONG GetParameter(EpdFileInfo* state, char* buffer, size_t bufferSize);
// Reads a sub-block prefix up to and including "::" (1), or finds "End:" or the end (0).
LONG GetSection(EpdFileInfo* state, char* buffer, size_t bufferSize);
LONG GetValue(const EpdFileInfo* state, const char* token);
LONG ConvertValue(const char* token);
void SkipLine(EpdFileInfo* state);
void SkipSpace(EpdFileInfo* state);
void SkipComment(EpdFileInfo* state);
LONG SkipInvalidString(EpdFileInfo* state);
void CreateDefine(EpdFileInfo* state);

// True when the byte at the position begins a CR LF pair.
bool AtLineEnd(const EpdFileInfo* state);
