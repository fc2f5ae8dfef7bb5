// Files over POSIX descriptors. The read-only attribute is the file's write permission.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "platform/kernel32.h"
#include "platform/text.h"

namespace {

// A HANDLE from CreateFileW is the address of one of these. It is created there and deleted in
// CloseHandle.
struct FileObject {
  int fd = -1;
};

// Open files; a handle that is not in here (closed, or never a file) is refused.
std::mutex g_mutex;
std::unordered_set<FileObject*> g_open;

// Several errno values share one code, and those not listed, such as EXDEV from a rename across
// file systems, become ERROR_INVALID_PARAMETER.
DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

// The handle is compared only by address and not read, so null, INVALID_HANDLE_VALUE or a closed
// handle gives nullptr. The lock covers the lookup alone.
FileObject* AsFile(HANDLE h) {
  std::lock_guard lock(g_mutex);
  auto* f = static_cast<FileObject*>(h);
  return g_open.count(f) != 0 ? f : nullptr;
}

}  // namespace

// Translates access and creation into open flags and registers the new descriptor. The share mode,
// security, flags and template arguments have no effect.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*share*/, void* /*security*/, DWORD creation,
                   DWORD /*flags*/, HANDLE /*templateFile*/) {
  if (path == nullptr || path[0] == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int mode = 0;
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  if (read && write) {
    mode = O_RDWR;
  } else if (write) {
    mode = O_WRONLY;
  } else {
    // Also taken when neither read nor write access is asked for.
    mode = O_RDONLY;
  }
  switch (creation) {
    // O_EXCL makes open fail if the file exists, which is reported as ERROR_FILE_EXISTS.
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  std::string p = platform::ToUtf8(path);
  // The umask narrows 0666 for a new file, and O_CLOEXEC keeps the descriptor out of programs
  // started with exec.
  int fd = ::open(p.c_str(), mode | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat st {};
  // open accepts a directory for reading, so it has to be turned away here. Opening one for
  // writing already fails with EISDIR, which maps to the same error.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto* f = new FileObject;
  f->fd = fd;
  {
    std::lock_guard lock(g_mutex);
    g_open.insert(f);
  }
  SetLastError(ERROR_SUCCESS);
  return f;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* bytesRead, void*) {
  FileObject* f = AsFile(file);
  // Zeroed before the checks so that a refused call also reports a count of 0.
  if (bytesRead != nullptr) *bytesRead = 0;
  if (f == nullptr || (buffer == nullptr && bytes > 0)) {
    SetLastError(f == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  // read may return fewer bytes than asked, so the loop goes on until the request is met or the
  // file ends. End of file is a success with a smaller count: asking for 100 bytes with 30 left
  // returns TRUE and 30.
  while (total < bytes) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + total, bytes - total);
    if (n < 0) {
      // A signal interrupted the call before any data moved, so it is simply repeated.
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      if (bytesRead != nullptr) *bytesRead = total;
      return FALSE;
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (bytesRead != nullptr) *bytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytes, DWORD* bytesWritten, void*) {
  FileObject* f = AsFile(file);
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (f == nullptr || (buffer == nullptr && bytes > 0)) {
    SetLastError(f == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  // write may accept only part of the data, so each pass continues after what was taken. On an
  // error the count still tells how much was written.
  while (total < bytes) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + total, bytes - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      if (bytesWritten != nullptr) *bytesWritten = total;
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  if (bytesWritten != nullptr) *bytesWritten = total;
  return TRUE;
}

// Returns the low 32 bits of the new position and puts the high 32 bits in distanceHigh when that
// is given.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  FileObject* f = AsFile(file);
  if (f == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t offset = distance;
  if (distanceHigh != nullptr) {
    // The low half must be taken as unsigned. With high 0 and low 0xFFFFFFFF the offset is
    // 4294967295, while without distanceHigh the same low value means -1.
    offset = (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance);
  }
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  // An unknown method has been given SEEK_END above, so it must be refused before lseek moves the
  // position.
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = ::lseek(f->fd, offset, whence);
  if (pos < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(pos >> 32);
  // A valid position can have low bits equal to INVALID_SET_FILE_POINTER. The cleared last error
  // lets a caller tell that from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos);
}

BOOL FlushFileBuffers(HANDLE file) {
  FileObject* f = AsFile(file);
  if (f == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return ::fsync(f->fd) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE object) {
  auto* f = static_cast<FileObject*>(object);
  {
    std::lock_guard lock(g_mutex);
    // Erasing under the lock decides which caller owns the close: a second close of the handle
    // finds nothing and is refused. The object is read only after this succeeds.
    if (g_open.erase(f) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  ::close(f->fd);
  delete f;
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string p = platform::ToUtf8(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only means that nobody has write permission: 0444 counts, while 0644 does not.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is reported only when no other attribute applies.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string p = platform::ToUtf8(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  // Drops the file type bits and keeps the permissions with the set-id and sticky bits, so chmod
  // leaves those as they were.
  mode_t mode = st.st_mode & 07777;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    // Gives write permission back to the owner alone. A file of mode 0664 made read-only becomes
    // 0444, and clearing the attribute then gives 0644. Other attribute bits are ignored.
    mode |= S_IWUSR;
  }
  if (::chmod(p.c_str(), mode) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // unlink removes the name only; descriptors already open on the file keep working until they are
  // closed.
  if (::unlink(platform::ToUtf8(path).c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string a = platform::ToUtf8(from);
  std::string b = platform::ToUtf8(to);
  // rename silently replaces an existing file, so without the replace flag the target has to be
  // checked for first.
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && ::access(b.c_str(), F_OK) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(a.c_str(), b.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
