// The printer command module's exports, as the spool-side processor binds them by name. Every
// function writes its commands from the start of the caller's buffer, stores the byte count
// in *outLength (set to 0 first) and returns it; with a null buffer it only computes the
// count. The buffer size is not checked: callers pass buffers large enough for the command
// (the colour-table download is the largest, COLOR_DOWNLOAD_COMMAND_SIZE bytes).
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/spool_records.h"

inline constexpr DWORD IMAGE_COMMAND_SIZE = 28;
inline constexpr DWORD COLOR_DOWNLOAD_COMMAND_SIZE = 2 + 14739;

// QuerySpecialCommand kinds.
inline constexpr LONG SPECIAL_COLOR_DOWNLOAD = 0;
inline constexpr LONG SPECIAL_LAYOUT_FRAME = 1;

using QueryStartDocCommandProc = DWORD (*)(const DriverDevmode* settings, PaperInfo* paper,
                                           BYTE* buffer, DWORD bufferSize, DWORD* outLength);
using QueryStartPageCommandProc = DWORD (*)(const DriverDevmode* settings, PaperInfo* paper,
                                            LONG pageNumber, BYTE* buffer, DWORD bufferSize,
                                            DWORD* outLength);
using QueryImageCommandProc = DWORD (*)(const DriverDevmode* settings, PaperInfo* paper,
                                        DWORD compressed, DWORD planeFlag, DWORD firstLine,
                                        DWORD bytesPerBlockRow, DWORD blockRows, DWORD dataLength,
                                        BYTE* buffer, DWORD bufferSize, DWORD* outLength);
using QueryEndPageCommandProc = DWORD (*)(const DriverDevmode* settings, PaperInfo* paper,
                                          BYTE* buffer, DWORD bufferSize, DWORD* outLength);
using QueryEndDocCommandProc = DWORD (*)(const DriverDevmode* settings, PaperInfo* paper,
                                         BYTE* buffer, DWORD bufferSize, DWORD* outLength);
using QueryAbortDocCommandProc = QueryEndDocCommandProc;
using QuerySpecialCommandProc = DWORD (*)(HANDLE printer, const DriverDevmode* settings,
                                          PaperInfo* paper, const EpdInfo* epd, LONG kind,
                                          BYTE* buffer, DWORD bufferSize, DWORD* outLength);

// Start of document: the document commands, then the colour commands.
QD_EXPORT DWORD QueryStartDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                     DWORD bufferSize, DWORD* outLength);
// Start of a page after a settings change: the page commands, then the colour commands.
QD_EXPORT DWORD QueryStartPageCommand(const DriverDevmode* settings, PaperInfo* paper,
                                      LONG pageNumber, BYTE* buffer, DWORD bufferSize,
                                      DWORD* outLength);
// The image command in front of one run of coded block rows; each number is taken as an
// unsigned 16-bit value.
QD_EXPORT DWORD QueryImageCommand(const DriverDevmode* settings, PaperInfo* paper, DWORD compressed,
                                  DWORD planeFlag, DWORD firstLine, DWORD bytesPerBlockRow,
                                  DWORD blockRows, DWORD dataLength, BYTE* buffer, DWORD bufferSize,
                                  DWORD* outLength);
// End of page: the planes used (may reset paper->PlaneFlags) and the form feed.
QD_EXPORT DWORD QueryEndPageCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                    DWORD bufferSize, DWORD* outLength);
QD_EXPORT DWORD QueryEndDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                   DWORD bufferSize, DWORD* outLength);
QD_EXPORT DWORD QueryAbortDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                     DWORD bufferSize, DWORD* outLength);
// Kind 0: the colour-table download; kind 1: the layout-frame command, only when LayoutFrame
// is 2 or 3 (else 0 and *outLength untouched); any other kind: 0.
QD_EXPORT DWORD QuerySpecialCommand(HANDLE printer, const DriverDevmode* settings, PaperInfo* paper,
                                    const EpdInfo* epd, LONG kind, BYTE* buffer, DWORD bufferSize,
                                    DWORD* outLength);
