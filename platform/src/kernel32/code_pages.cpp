// Code-page conversion through iconv. The ANSI code page is the home's "codepage" setting.
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/home.h"
#include "platform/kernel32.h"

namespace {

// Other pages follow the pattern "CP" plus number, so 1252 gives "CP1252". A name iconv does not
// know makes iconv_open fail, and the conversion calls then report ERROR_INVALID_PARAMETER.
std::string CharsetOf(UINT codePage) {
  if (codePage == CP_UTF8) return "UTF-8";
  if (codePage == 20127) return "ASCII";
  if (codePage == 28591) return "ISO-8859-1";
  return "CP" + std::to_string(codePage);
}

// One converter per thread, code page and direction; iconv descriptors are not thread-safe.
// They are closed when their thread ends.
struct ConverterCache {
  std::map<std::pair<UINT, bool>, iconv_t> converters;
  ~ConverterCache() {
    for (auto& [key, cd] : converters) {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  }
};

// A failed open is cached as well, so the same thread does not try it again; the cache's
// destructor skips such entries. The descriptor belongs to the cache and must not be closed by the
// caller.
iconv_t Converter(UINT codePage, bool toWide) {
  thread_local ConverterCache cache;
  auto key = std::make_pair(codePage, toWide);
  if (auto it = cache.converters.find(key); it != cache.converters.end()) return it->second;
  std::string charset = CharsetOf(codePage);
  iconv_t cd =
      toWide ? iconv_open("UTF-16LE", charset.c_str()) : iconv_open(charset.c_str(), "UTF-16LE");
  cache.converters[key] = cd;
  return cd;
}

UINT Resolve(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

}  // namespace

UINT GetACP() {
  std::string value = platform::HomeSetting("codepage", "1252");
  char* end = nullptr;
  unsigned long cp = std::strtoul(value.c_str(), &end, 10);
  // Text without a leading number, zero and anything above 65535 fall back to 1252. Characters
  // after the digits are ignored.
  if (end == value.c_str() || cp == 0 || cp > 65535) return 1252;
  return static_cast<UINT>(cp);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide,
                        int wideUnits) {
  if (text == nullptr || bytes == 0 || bytes < -1 || wideUnits < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is converted and counted too; with an explicit length nothing is added.
  size_t inLeft = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
  iconv_t cd = Converter(Resolve(codePage), true);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Returns the cached descriptor to its initial state, since an earlier call may have stopped in
  // the middle of a sequence.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Scratch space, so the full length is known before the caller's buffer is touched.
  std::vector<char16_t> out(inLeft * 2 + 4);
  char* in = const_cast<char*>(text);
  char* outPtr = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * sizeof(char16_t);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    // EILSEQ is an invalid sequence and EINVAL one cut off at the end of the input. iconv has
    // already advanced the pointers past what it converted, so earlier output is kept.
    if (errno == EILSEQ || errno == EINVAL) {
      if ((flags & MB_ERR_INVALID_CHARS) != 0) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      char16_t replacement = u'\xFFFD';
      std::memcpy(outPtr, &replacement, sizeof replacement);
      outPtr += sizeof replacement;
      outLeft -= sizeof replacement;
      // Skips a single byte and tries again from the next. In UTF-8, 'A', 0xFF, 'B' gives 'A',
      // U+FFFD, 'B', which is 3 units.
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  int units = static_cast<int>((outPtr - reinterpret_cast<char*>(out.data())) / 2);
  // A zero size asks only for the length needed, so wide may be null here.
  if (wideUnits == 0) return units;
  // Nothing is written when the result does not fit; there is no partial copy.
  if (wide == nullptr || units > wideUnits) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, out.data(), static_cast<size_t>(units) * sizeof(char16_t));
  return units;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int units, LPSTR text, int bytes,
                        LPCSTR defaultChar, BOOL* usedDefault) {
  if (wide == nullptr || units == 0 || units < -1 || bytes < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t count = 0;
  if (units == -1) {
    while (wide[count] != 0) ++count;
    ++count;
  } else {
    count = static_cast<size_t>(units);
  }
  // Cleared up front, so it ends up TRUE only if a fallback was written.
  if (usedDefault != nullptr) *usedDefault = FALSE;
  iconv_t cd = Converter(Resolve(codePage), false);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::vector<char> out(count * 4 + 8);
  char* in = reinterpret_cast<char*>(const_cast<WCHAR*>(wide));
  size_t inLeft = count * sizeof(WCHAR);
  char* outPtr = out.data();
  size_t outLeft = out.size();
  // Only the first byte of defaultChar is used, and null or an empty string gives '?'.
  const char fallback = defaultChar != nullptr && *defaultChar != 0 ? *defaultChar : '?';
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      *outPtr++ = fallback;
      --outLeft;
      if (usedDefault != nullptr) *usedDefault = TRUE;
      char16_t unit;
      std::memcpy(&unit, in, sizeof unit);
      // A surrogate pair is skipped as a whole, so a character outside the code page yields one
      // fallback and not two. The inLeft test keeps the skip inside the input when a high
      // surrogate comes last.
      size_t skip = (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) ? 4 : 2;
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  int produced = static_cast<int>(outPtr - out.data());
  if (bytes == 0) return produced;
  // The same contract as MultiByteToWideChar: zero bytes asks for the length, and a short buffer
  // fails with nothing written.
  if (text == nullptr || produced > bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(text, out.data(), static_cast<size_t>(produced));
  return produced;
}
