// Which file: device URIs a printer may have. A file device writes the printer data of every
// job into the file or directory it names, with the server's rights; whoever may add a
// printer (every local user, without an authorising service) could otherwise have the server
// overwrite any file it may write. File devices are therefore kept below one directory.
#pragma once

#include <string>

namespace qdpappl {

// True for a URI that is not a file: URI, and for a file: URI whose path, with "." and ".."
// resolved and symbolic links followed as far as they exist, lies below directory. False for
// every file: URI when directory is empty.
bool FileDeviceAllowed(const std::string& uri, const std::string& directory);

}  // namespace qdpappl
