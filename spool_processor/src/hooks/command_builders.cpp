/*
 * Builds the command bytes that open and close a document or page, or abort the job, by asking the
 * printer command module for them. Each builder empties the context's command buffer, lets the
 * module write into it through a bound function pointer, and accepts the reported length; the
 * record dispatcher then moves those bytes to the output with FlushOutputBuffer. The start of the
 * document also prepares the colour table, which stays in the context until the document ends.
 */
#include "hooks/command_builders.h"

#include <cstring>

#include "hooks/colour_table.h"
#include "shared/colour_math.h"
#include "shared/driver_services.h"
#include "shared/job_settings_values.h"
#include "stamp/watermark.h"

namespace {

constexpr BYTE ALL_PLANES_UNUSED = 0xFF;

void ClearCommandBuffer(SplContext* context) {
  std::memset(context->commandBuffer, 0, COMMAND_BUFFER_SIZE);
  context->commandLength = 0;
}

// The command module writes its commands from the start of the buffer it is given; a count
// beyond the room it was given is never believed, and nothing of that answer is sent.
BOOL TakeCommandLength(SplContext* context, DWORD length, DWORD room = COMMAND_BUFFER_SIZE) {
  // A refusal empties the whole buffer, so a layout-frame command accepted just before goes too,
  // and FlushOutputBuffer then finds nothing to append.
  if (length > room) {
    ClearCommandBuffer(context);
    return FALSE;
  }
  // The length is added, not assigned, because the end of a page takes two answers: a 40-byte
  // frame command and 60 bytes of end commands leave 100.
  context->commandLength += length;
  return TRUE;
}

void FreeColourTable(SplContext* context) {
  FreeGlobalMemory(context->colorTable);
  // Cleared because DestroySplContext frees the same field again later.
  context->colorTable = nullptr;
  context->colorTableValid = 0;
}

// Drops the table of an earlier start of document first, so a mode without a table, a failed
// allocation or a result of 0 leaves the context with no table at all.
void MakeJobColourTable(SplContext* context) {
  FreeColourTable(context);
  BYTE mode = context->settings.dmPrivate.ColorMode;
  if (mode == COLOR_MODE_AUTOMATIC || mode == COLOR_MODE_MONOCHROME) return;
  context->colorTable = static_cast<BYTE*>(AllocateGlobalMemory(COLOR_TABLE_SIZE));
  if (context->colorTable == nullptr) return;
  LONG result = MakeDownloadColCorTbl(context->printer, &context->settings, context->epd,
                                      context->colorTable);
  if (result == 0) {
    FreeColourTable(context);
    return;
  }
  // Keeps the kind of table, not just a yes: 1 applies it to every colour, 5 spares the pure
  // primaries and secondaries.
  context->colorTableValid = static_cast<DWORD>(result);
}

}  // namespace

BOOL CreateStartDocCommand(SplContext* context) {
  context->paper.PlaneFlags = ALL_PLANES_UNUSED;
  ClearCommandBuffer(context);
  DWORD length = 0;
  context->pfnQueryStartDocCommand(&context->settings, &context->paper, context->commandBuffer, 0,
                                   &length);
  BOOL ok = TakeCommandLength(context, length);
  // A job without a colour table prints uncorrected.
  MakeJobColourTable(context);
  return ok;
}

BOOL CreateStartPageCommand(SplContext* context) {
  context->paper.PlaneFlags = ALL_PLANES_UNUSED;
  ClearCommandBuffer(context);
  // Without a settings change the command length stays 0, and the page starts with no command of
  // its own.
  if ((context->stateFlags & SPL_RESET_PENDING) == 0) return TRUE;
  // The settings changed: the stamp is rendered anew for this page's geometry.
  if (context->settings.dmPrivate.Stamp == 1) CreateWatermark(context);
  DWORD length = 0;
  context->pfnQueryStartPageCommand(&context->settings, &context->paper, context->paper.PageCounter,
                                    context->commandBuffer, COMMAND_BUFFER_SIZE, &length);
  // Cleared only after the module has been asked. From here on the next settings record replaces
  // the whole copy again instead of being merged by SaveDevmode.
  context->stateFlags &= ~SPL_RESET_PENDING;
  return TakeCommandLength(context, length);
}

BOOL CreateEndPageCommand(SplContext* context) {
  ClearCommandBuffer(context);
  if (context->settings.dmPrivate.LayoutFrame != 1) {
    DWORD frameLength = 0;
    context->pfnQuerySpecialCommand(context->printer, &context->settings, &context->paper,
                                    context->epd, SPECIAL_LAYOUT_FRAME, context->commandBuffer,
                                    COMMAND_BUFFER_SIZE, &frameLength);
    if (!TakeCommandLength(context, frameLength)) return FALSE;
  }
  // The end commands go behind the frame command, so the module is offered only what is left of
  // the buffer, and the same figure is the limit its answer is checked against.
  DWORD room = COMMAND_BUFFER_SIZE - context->commandLength;
  DWORD endLength = 0;
  context->pfnQueryEndPageCommand(&context->settings, &context->paper,
                                  context->commandBuffer + context->commandLength, room,
                                  &endLength);
  return TakeCommandLength(context, endLength, room);
}

BOOL CreateEndDocCommand(SplContext* context) {
  ClearCommandBuffer(context);
  DWORD length = 0;
  context->pfnQueryEndDocCommand(&context->settings, &context->paper, context->commandBuffer,
                                 COMMAND_BUFFER_SIZE, &length);
  FreeColourTable(context);
  return TakeCommandLength(context, length);
}

// Leaves the colour table in place; a later start of document or DestroySplContext frees it.
BOOL CreateAbortDocCommand(SplContext* context) {
  ClearCommandBuffer(context);
  DWORD length = 0;
  context->pfnQueryAbortDocCommand(&context->settings, &context->paper, context->commandBuffer,
                                   COMMAND_BUFFER_SIZE, &length);
  return TakeCommandLength(context, length);
}
