// The output buffer in front of the spooler's WritePrinter: printer data is collected in
// OUTPUT_BUFFER_SIZE bytes and handed over in large pieces.
#pragma once

#include "hooks/spl_context.h"

// Appends count bytes to the output buffer. When they do not fit behind the pending bytes,
// the pending bytes go to WritePrinter first; data larger than the whole buffer is then
// written through. *written (when given) is what WritePrinter reported during this call: 0
// unless the call emptied the buffer. FALSE only without a context or its buffer.
BOOL WritePrinterBuffer(SplContext* context, const void* data, DWORD count, DWORD* written);

// Appends the pending command bytes to the output buffer; *written is what that append
// reported. Returns TRUE.
BOOL FlushOutputBuffer(SplContext* context, DWORD* written);

// Hands all pending output to WritePrinter; *count is the number of bytes handed over.
// Returns what WritePrinter returned, or FALSE (count 0) when nothing was pending.
BOOL FlushPrinterBuffer(SplContext* context, DWORD* count);
