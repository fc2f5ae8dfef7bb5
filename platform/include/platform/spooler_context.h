// The security context of a thread as the spooler sees it. A spooler thread normally acts for
// the client that called it; between RevertToPrinterSelf and ImpersonatePrinterClient (the
// spooler library's entries) it acts as the spooler itself. A printer opened without an
// access request in the spooler's own context gets what the spooler may do with it: use, and
// administer when this process may change the printer's place in the store.
#pragma once

#include "platform/types.h"

namespace platform {

// Switches the calling thread to the spooler's own context and returns the token that
// switches it back (never null).
QD_PLATFORM_API HANDLE EnterSpoolerContext();
// Gives back a token of the calling thread: the thread returns to the context it had when
// the token was made. False for a token that is not one of this thread's.
QD_PLATFORM_API bool LeaveSpoolerContext(HANDLE token);
QD_PLATFORM_API bool InSpoolerContext();

}  // namespace platform
