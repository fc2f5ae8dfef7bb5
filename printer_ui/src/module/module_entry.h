// The module's load entry and the instance handle it keeps.
#pragma once

#include "platform/types.h"

// The module's own instance, kept at process attach.
extern HINSTANCE hModule;
