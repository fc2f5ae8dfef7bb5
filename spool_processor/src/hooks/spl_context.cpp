// Creation and release of a job's context, with the binding of the printer command module.
#include "hooks/spl_context.h"

#include "coders/ordered_work.h"
#include "hooks/module_state.h"
#include "platform/kernel32.h"
#include "shared/driver_services.h"
#include "stamp/watermark.h"

namespace {

// Looks up one export and stores it in the typed slot. The template takes the function type from
// the slot, so the cast always matches the field, but nothing checks that the export really has
// that signature.
template <typename Proc>
bool Bind(HMODULE module, const char* name, Proc* slot) {
  *slot = reinterpret_cast<Proc>(GetProcAddress(module, name));
  return *slot != nullptr;
}

// The command module named by the device description, loaded beside this module.
bool LoadCommandModule(SplContext* context) {
  // The device description must already be in the context, as it supplies the file name.
  const WCHAR* name = EpdModuleFileName(context->epd, EpdModule::CommandModule);
  if (name == nullptr || name[0] == 0 || hModule == nullptr) return false;
  LoadTarvoModule(hModule, &context->commandModule, name);
  return context->commandModule != nullptr;
}

// Stops at the first export that is not found. All seven are required, which is why the builders
// call these pointers without testing them.
bool BindCommandFunctions(SplContext* context) {
  HMODULE m = context->commandModule;
  return Bind(m, "QueryStartDocCommand", &context->pfnQueryStartDocCommand) &&
         Bind(m, "QueryStartPageCommand", &context->pfnQueryStartPageCommand) &&
         Bind(m, "QueryImageCommand", &context->pfnQueryImageCommand) &&
         Bind(m, "QueryEndPageCommand", &context->pfnQueryEndPageCommand) &&
         Bind(m, "QueryEndDocCommand", &context->pfnQueryEndDocCommand) &&
         Bind(m, "QueryAbortDocCommand", &context->pfnQueryAbortDocCommand) &&
         Bind(m, "QuerySpecialCommand", &context->pfnQuerySpecialCommand);
}

// Tries every allocation and judges them together at the end. Nothing is freed here on failure:
// the pointers stay in the context, and DestroySplContext releases those that were obtained.
bool AllocateBuffers(SplContext* context) {
  context->commandBuffer = static_cast<BYTE*>(AllocateGlobalMemory(COMMAND_BUFFER_SIZE));
  context->compressionBuffer = static_cast<BYTE*>(AllocateGlobalMemory(COMPRESSION_BUFFER_SIZE));
  context->workBuffer = static_cast<BYTE*>(AllocateGlobalMemory(WORK_BUFFER_SIZE));
  context->imageBuffer = static_cast<BYTE*>(AllocateGlobalMemory(IMAGE_BUFFER_SIZE));
  context->outputBuffer = static_cast<BYTE*>(AllocateGlobalMemory(OUTPUT_BUFFER_SIZE));
  // Two slots for each thread that codes: one being coded, one waiting to be sent. Without
  // them the job is slower, not refused.
  const size_t coders = OrderedWorkWidth();
  // With 4 coding threads this asks for 8 slots; with one thread there are none. A failed
  // allocation sets the count to 0, so the count never promises slots that do not exist.
  if (coders > 1) {
    context->groupSlots = static_cast<BYTE*>(AllocateGlobalMemory(2 * coders * GROUP_SLOT_SIZE));
    context->groupSlotCount = context->groupSlots != nullptr ? static_cast<DWORD>(2 * coders) : 0;
  }
  return context->commandBuffer != nullptr && context->compressionBuffer != nullptr &&
         context->workBuffer != nullptr && context->imageBuffer != nullptr &&
         context->outputBuffer != nullptr;
}

void DestroyCommand(SplContext* context) {
  FreeGlobalMemory(context->commandBuffer);
  context->commandBuffer = nullptr;
  context->commandLength = 0;
}

}  // namespace

// Turns a job handle back into its context. Both signatures must match, which rejects a context
// that is still being built or already being torn down.
SplContext* SplContextFromHandle(HANDLE job) {
  auto* context = static_cast<SplContext*>(job);
  if (context == nullptr || context->signature != SPL_CONTEXT_SIGNATURE ||
      context->signatureEnd != SPL_CONTEXT_SIGNATURE) {
    return nullptr;
  }
  return context;
}

SplContext* CreateSplContext(HANDLE printer, DWORD jobId) {
  auto* context = static_cast<SplContext*>(AllocateGlobalMemory(sizeof(SplContext)));
  if (context == nullptr) return nullptr;
  context->signature = SPL_CONTEXT_SIGNATURE;
  context->stateFlags = SPL_DOCUMENT_OPEN;
  context->printer = printer;
  context->epd = CreateEpdInfo(printer, nullptr, EPD_READ_MODULE);
  context->jobId = jobId;
  // The order matters: the module's name comes from the device description, and its functions can
  // only be bound once it is loaded. The end signature is written after all of this has succeeded.
  if (context->epd == nullptr || !LoadCommandModule(context) || !AllocateBuffers(context) ||
      !BindCommandFunctions(context)) {
    DestroySplContext(context);
    return nullptr;
  }
  context->signatureEnd = SPL_CONTEXT_SIGNATURE;
  return context;
}

// Also serves as the cleanup of a half-built context from CreateSplContext, so it must cope with
// steps that were never reached.
void DestroySplContext(SplContext* context) {
  if (context == nullptr) return;
  // Cleared before anything is released, so SplContextFromHandle no longer accepts the context
  // while its parts are going away.
  context->signature = 0;
  context->signatureEnd = 0;
  // After this the bound command functions point into an unloaded module, so no command may be
  // built any more.
  if (context->commandModule != nullptr) FreeLibrary(context->commandModule);
  context->commandModule = nullptr;
  FreeGlobalMemory(context->jobName);
  FreeGlobalMemory(context->compressionBuffer);
  FreeGlobalMemory(context->workBuffer);
  FreeGlobalMemory(context->imageBuffer);
  FreeGlobalMemory(context->blockFlags);
  FreeGlobalMemory(context->outputBuffer);
  context->outputLength = 0;
  FreeGlobalMemory(context->colorTable);
  FreeGlobalMemory(context->groupSlots);
  context->groupSlots = nullptr;
  context->groupSlotCount = 0;
  DestroyEpdInfo(context->epd);
  DestoryWatermark(context);
  DestroyCommand(context);
  // Comes last, because the releases above still reach their buffers through the context.
  FreeGlobalMemory(context);
}
