// The platform's home directory: everything the platform keeps (printer store, the Windows
// directory with WIN.INI, the configured ANSI code page) lives below it. It is $QD5293_HOME,
// else $XDG_DATA_HOME/qd5293, else ~/.local/share/qd5293; it is created on first use.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

QD_PLATFORM_API std::string HomeDirectory();
// Subdirectory of the home (created on demand).
QD_PLATFORM_API std::string HomeSubdirectory(const std::string& name);
// Value of a key in <home>/platform.conf ("key=value" lines), or the fallback.
QD_PLATFORM_API std::string HomeSetting(const std::string& key, const std::string& fallback);
// Drops cached settings, so that a changed $QD5293_HOME or platform.conf is read again.
QD_PLATFORM_API void ReloadHome();

}  // namespace platform
