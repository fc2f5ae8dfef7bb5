// Which file: device URIs a printer may have. A file device writes the printer data of every
// job into the directory it names, with the server's rights; whoever may add a printer (every
// local user, without an authorising service) could otherwise have the server overwrite any
// file it may write. File devices are therefore kept below one directory.
#pragma once

#include <string>

namespace qdpappl {

// The local path of a file: URI (file:///PATH or file:/PATH, an optional ?OPTIONS part
// left off); empty for any other URI and for a file: URI with a host part or an escape.
std::string FileDevicePath(const std::string& uri);

// Empty for a URI that is not a file: URI, and for a file: URI naming a directory that, with
// "." and ".." resolved and symbolic links followed, lies below directory (or is it);
// otherwise why the device is refused. Every file: URI is refused when directory is empty.
std::string FileDeviceRefusal(const std::string& uri, const std::string& directory);

}  // namespace qdpappl
