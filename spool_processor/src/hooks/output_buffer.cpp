/*
 * Collects printer data in the context's output buffer so that WritePrinter gets few, large
 * pieces. Command bytes from the command buffer and raw data both pass through WritePrinterBuffer,
 * which keeps them in order, and FlushPrinterBuffer empties what remains.
 */
#include "hooks/output_buffer.h"

#include <cstring>

#include "platform/print_job.h"

namespace {

DWORD HandToPrinter(SplContext* context, const void* data, DWORD count) {
  DWORD reported = 0;
  WritePrinter(context->printer, const_cast<void*>(data), count, &reported);
  return reported;
}

}  // namespace

BOOL WritePrinterBuffer(SplContext* context, const void* data, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (context == nullptr || context->outputBuffer == nullptr) return FALSE;
  if (data == nullptr || count == 0) return TRUE;
  DWORD reported = 0;
  // Compares with the free room instead of adding the two lengths, which could wrap for a very
  // large count. outputLength never exceeds the buffer size, so the subtraction cannot wrap.
  if (count > OUTPUT_BUFFER_SIZE - context->outputLength) {
    if (context->outputLength > 0) {
      reported = HandToPrinter(context, context->outputBuffer, context->outputLength);
    }
    context->outputLength = 0;
  }
  // Data of exactly the buffer size is still copied, as the buffer is empty by now; only larger
  // data is written straight through.
  if (count > OUTPUT_BUFFER_SIZE) {
    reported += HandToPrinter(context, data, count);
  } else {
    std::memcpy(context->outputBuffer + context->outputLength, data, count);
    context->outputLength += count;
  }
  if (written != nullptr) *written = reported;
  return TRUE;
}

BOOL FlushOutputBuffer(SplContext* context, DWORD* written) {
  DWORD reported = 0;
  if (context != nullptr && context->commandLength != 0) {
    WritePrinterBuffer(context, context->commandBuffer, context->commandLength, &reported);
    // Reset so that the next flush, which follows nearly every record, does not append the same
    // commands again.
    context->commandLength = 0;
  }
  if (written != nullptr) *written = reported;
  return TRUE;
}

BOOL FlushPrinterBuffer(SplContext* context, DWORD* count) {
  if (count != nullptr) *count = 0;
  if (context == nullptr || context->outputBuffer == nullptr || context->outputLength == 0) {
    return FALSE;
  }
  DWORD pending = context->outputLength;
  DWORD reported = 0;
  BOOL result = WritePrinter(context->printer, context->outputBuffer, pending, &reported);
  context->outputLength = 0;
  if (count != nullptr) *count = pending;
  return result;
}
