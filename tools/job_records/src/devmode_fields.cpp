/*
 * Builds one table that maps field names to an offset, a size and a kind inside the settings
 * record, and uses it to read and write values as raw bytes. The macros take offsets, sizes and
 * mostly kinds from the struct declarations, so the table follows the layout the compiler uses. A
 * caller finds an entry by name, then passes it with the record to ReadNumber, ReadText or
 * WriteField, which trust its offset and size without checking them against the record. The table
 * is built on first use and then shared.
 */
#include "job_records/devmode_fields.h"

#include <charconv>
#include <cstring>
#include <type_traits>

#include "platform/text.h"

namespace qd5293 {
namespace {

// Only an exact type match gives a number kind. A member of another type, such as a nested struct,
// becomes Bytes, which ReadNumber reads as 0 and WriteField refuses.
template <typename T>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<T, BYTE>) return FieldKind::UInt8;
  if constexpr (std::is_same_v<T, SHORT>) return FieldKind::Int16;
  if constexpr (std::is_same_v<T, WORD>) return FieldKind::UInt16;
  if constexpr (std::is_same_v<T, LONG>) return FieldKind::Int32;
  if constexpr (std::is_same_v<T, DWORD>) return FieldKind::UInt32;
  return FieldKind::Bytes;
}

// The element type decides: an array of WCHAR is text, while an array of BYTE stays raw bytes and
// is not taken for a UInt8 number.
template <typename T>
constexpr FieldKind KindOfArray() {
  if constexpr (std::is_same_v<std::remove_extent_t<T>, WCHAR>) return FieldKind::Text;
  return FieldKind::Bytes;
}

// Arrays have to be split off first, because KindOf compares the whole type: WCHAR[32] matches
// none of its cases and would come out as Bytes instead of Text.
template <typename T>
constexpr FieldKind Kind() {
  if constexpr (std::is_array_v<T>) return KindOfArray<T>();
  return KindOf<T>();
}

// clang-format off
#define PUBLIC(f) \
  {#f, offsetof(DEVMODEW, f), sizeof(DEVMODEW::f), Kind<decltype(DEVMODEW::f)>()}
// The private part begins DRIVER_PUBLIC_SIZE bytes into the record, so that is added to the
// member's own offset; without it the entry would point into the public part.
#define PRIVATE(f)                                                         \
  {#f, DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, f), sizeof(PrivateDevmode::f), \
   Kind<decltype(PrivateDevmode::f)>()}
// clang-format on

void AddStamp(std::vector<DevmodeField>& out) {
  const size_t base = DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, StampData);
// Adjacent string literals join, so STAMP(Angle) is named "StampData.Angle". Its offset is the
// nested struct's place in the record plus the member's place in that struct.
#define STAMP(f)                                                                       \
  out.push_back({"StampData." #f, base + offsetof(StampInfo, f), sizeof(StampInfo::f), \
                 Kind<decltype(StampInfo::f)>()})
  STAMP(Number);
  STAMP(Text);
  STAMP(FaceName);
  STAMP(FontSize);
  STAMP(Bold);
  STAMP(Italic);
  STAMP(Density);
  STAMP(Angle);
  STAMP(Position);
  STAMP(ColorBlue);
  STAMP(ColorGreen);
  STAMP(ColorRed);
#undef STAMP
}

// The CustomColor blocks share one layout, so only the prefix and the base differ between calls; a
// member added here appears under each prefix.
void AddColor(std::vector<DevmodeField>& out, const char* prefix, size_t base) {
  std::string p = prefix;
#define COLOR(f)                                                                              \
  out.push_back({p + "." #f, base + offsetof(CustomColorData, f), sizeof(CustomColorData::f), \
                 Kind<decltype(CustomColorData::f)>()})
  COLOR(Number);
  COLOR(Name);
  COLOR(BaseColor);
  COLOR(Preview);
  COLOR(Lightness);
  COLOR(Satruration);
  COLOR(Contrast);
  COLOR(Red);
  COLOR(Green);
  COLOR(Blue);
  COLOR(GammaEnable);
  COLOR(GammaStep);
  COLOR(Cyan);
  COLOR(Magenta);
  COLOR(Yellow);
#undef COLOR
}

// The names ".y" and ".Y" differ only in case, so lookups must stay case-sensitive. Size and kind
// are written out here, not derived from the member.
void AddChroma(std::vector<DevmodeField>& out, const std::string& name, size_t at) {
  out.push_back({name + ".x", at + offsetof(CIECHROMA, x), sizeof(LONG), FieldKind::Int32});
  out.push_back({name + ".y", at + offsetof(CIECHROMA, y), sizeof(LONG), FieldKind::Int32});
  out.push_back({name + ".Y", at + offsetof(CIECHROMA, Y), sizeof(LONG), FieldKind::Int32});
}

// The 30 values of the halftone colour description, as DevHTInfo.ColorInfo.Red.x and so on.
void AddColorInfo(std::vector<DevmodeField>& out, size_t base) {
  const std::string p = "DevHTInfo.ColorInfo.";
#define CHROMA(c) AddChroma(out, p + #c, base + offsetof(COLORINFO, c))
  CHROMA(Red);
  CHROMA(Green);
  CHROMA(Blue);
  CHROMA(Cyan);
  CHROMA(Magenta);
  CHROMA(Yellow);
  CHROMA(AlignmentWhite);
#undef CHROMA
// Seven colours with three coordinates each, and these nine single values, make up the 30.
#define VALUE(v) \
  out.push_back({p + #v, base + offsetof(COLORINFO, v), sizeof(LONG), FieldKind::Int32})
  VALUE(RedGamma);
  VALUE(GreenGamma);
  VALUE(BlueGamma);
  VALUE(MagentaInCyanDye);
  VALUE(YellowInCyanDye);
  VALUE(CyanInMagentaDye);
  VALUE(YellowInMagentaDye);
  VALUE(CyanInYellowDye);
  VALUE(MagentaInYellowDye);
#undef VALUE
}

// The order here is the order in which a walk over DevmodeFields() meets the fields. It has no
// effect on where a value lies, since each entry carries its own offset.
std::vector<DevmodeField> BuildFields() {
  // clang-format off
  std::vector<DevmodeField> f = {
      PUBLIC(dmDeviceName),   PUBLIC(dmSpecVersion),    PUBLIC(dmDriverVersion),
      PUBLIC(dmSize),         PUBLIC(dmDriverExtra),    PUBLIC(dmFields),
      PUBLIC(dmOrientation),  PUBLIC(dmPaperSize),      PUBLIC(dmPaperLength),
      PUBLIC(dmPaperWidth),   PUBLIC(dmScale),          PUBLIC(dmCopies),
      PUBLIC(dmDefaultSource), PUBLIC(dmPrintQuality),  PUBLIC(dmColor),
      PUBLIC(dmDuplex),       PUBLIC(dmYResolution),    PUBLIC(dmTTOption),
      PUBLIC(dmCollate),      PUBLIC(dmFormName),       PUBLIC(dmLogPixels),
      PUBLIC(dmBitsPerPel),   PUBLIC(dmPelsWidth),      PUBLIC(dmPelsHeight),
      PUBLIC(dmDisplayFlags), PUBLIC(dmDisplayFrequency), PUBLIC(dmICMMethod),
      PUBLIC(dmICMIntent),    PUBLIC(dmMediaType),      PUBLIC(dmDitherType),
      PUBLIC(dmReserved1),    PUBLIC(dmReserved2),      PUBLIC(dmPanningWidth),
      PUBLIC(dmPanningHeight), PRIVATE(Signature)};
  // clang-format on
  AddStamp(f);
  AddColor(f, "CustomColor1", DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, CustomColor1));
  // These entries give their size as a plain 4, which has to match the DEVHTINFO members:
  // WriteField copies exactly that many bytes.
  const size_t ht = DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, DevHTInfo);
  f.push_back({"DevHTInfo.HTFlags", ht + offsetof(DEVHTINFO, HTFlags), 4, FieldKind::UInt32});
  f.push_back(
      {"DevHTInfo.HTPatternSize", ht + offsetof(DEVHTINFO, HTPatternSize), 4, FieldKind::UInt32});
  f.push_back({"DevHTInfo.DevPelsDPI", ht + offsetof(DEVHTINFO, DevPelsDPI), 4, FieldKind::UInt32});
  AddColorInfo(f, ht + offsetof(DEVHTINFO, ColorInfo));
  AddColor(f, "CustomColor2", DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, CustomColor2));
  AddColor(f, "CustomColor3", DRIVER_PUBLIC_SIZE + offsetof(PrivateDevmode, CustomColor3));
  // clang-format off
  std::vector<DevmodeField> rest = {
      PRIVATE(PaperSize),          PRIVATE(PrintPaper),          PRIVATE(Resolution),
      PRIVATE(PaperMedia),         PRIVATE(SizeUnit),            PRIVATE(CustomPaperWidthMm),
      PRIVATE(CustomPaperLengthMm), PRIVATE(CustomPaperWidthInch), PRIVATE(CustomPaperLengthInch),
      PRIVATE(Layout),             PRIVATE(Layout2Order),        PRIVATE(Layout4Order),
      PRIVATE(LayoutFrame),        PRIVATE(Binding),             PRIVATE(BindingValue),
      PRIVATE(ColorMode),          PRIVATE(CustomColorMode),     PRIVATE(ColorLevel),
      PRIVATE(BGUCR),              PRIVATE(Stamp),               PRIVATE(StampText),
      PRIVATE(StampBaseNumber),    PRIVATE(Smoothing),           PRIVATE(TonerSave),
      PRIVATE(WhitePaper),         PRIVATE(WakeUp),              PRIVATE(EMFSpool),
      PRIVATE(SpecialText),        PRIVATE(TagPaper),            PRIVATE(TagPaperSource),
      PRIVATE(PaperChange),        PRIVATE(PaperChangeMessage),  PRIVATE(UserInfomation),
      PRIVATE(UserInfomationMessage), PRIVATE(Fine),             PRIVATE(DuplexUnit),
      PRIVATE(Compress),           PRIVATE(DuplexMemoryDisplay), PRIVATE(SignatureEnd)};
  // clang-format on
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

#undef PUBLIC
#undef PRIVATE

const BYTE* Bytes(const DriverDevmode& r) { return reinterpret_cast<const BYTE*>(&r); }

}  // namespace

// The static is initialised once, even when threads race to the first call, and is not changed
// afterwards, so pointers into it from FindDevmodeField stay valid while the program runs.
const std::vector<DevmodeField>& DevmodeFields() {
  static const std::vector<DevmodeField> fields = BuildFields();
  return fields;
}

// Compares whole names in table order and gives nullptr for an unknown one, so callers must test
// the result before using it.
const DevmodeField* FindDevmodeField(const std::string& name) {
  for (const DevmodeField& f : DevmodeFields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The kind decides the sign: bytes FF FF read as -1 for Int16 and 65535 for UInt16. Copying with
// memcpy works at any alignment. Text and Bytes fields give 0, which looks the same as a stored
// zero.
long long ReadNumber(const DriverDevmode& record, const DevmodeField& field) {
  const BYTE* p = Bytes(record) + field.offset;
  switch (field.kind) {
    // clang-format off
    case FieldKind::Int8: return static_cast<int8_t>(p[0]);
    case FieldKind::UInt8: return p[0];
    case FieldKind::Int16: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case FieldKind::UInt16: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case FieldKind::Int32: { int32_t v; std::memcpy(&v, p, 4); return v; }
    case FieldKind::UInt32: { uint32_t v; std::memcpy(&v, p, 4); return v; }
    // clang-format on
    default: return 0;
  }
}

std::string ReadText(const DriverDevmode& record, const DevmodeField& field) {
  const BYTE* p = Bytes(record) + field.offset;
  std::u16string text;
  // Stops at the first zero unit or at the field's end, so a text that fills the field without a
  // terminator is still read in bounds.
  for (size_t i = 0; i + 1 < field.size; i += 2) {
    char16_t unit;
    std::memcpy(&unit, p + i, 2);
    if (unit == 0) break;
    text += unit;
  }
  return platform::ToUtf8(text);
}

// Each check comes before the first write to the record, so a returned error means that the record
// is unchanged.
std::optional<std::string> WriteField(DriverDevmode& record, const DevmodeField& field,
                                      const std::string& value) {
  BYTE* p = reinterpret_cast<BYTE*>(&record) + field.offset;
  if (field.kind == FieldKind::Text) {
    std::u16string wide = platform::ToUtf16(value);
    size_t units = field.size / 2;
    // Counts UTF-16 units, one of them kept for the terminator: a 64-byte field has 32 units and
    // takes 31. A character outside the basic plane uses two.
    if (wide.size() + 1 > units) {
      return field.name + ": the text holds at most " + std::to_string(units - 1) + " characters";
    }
    // Clearing the whole field supplies the terminator and removes the tail of a longer earlier
    // text.
    std::memset(p, 0, field.size);
    std::memcpy(p, wide.data(), wide.size() * 2);
    return std::nullopt;
  }
  if (field.kind == FieldKind::Bytes) return field.name + ": this field cannot be set";
  long long v = 0;
  const char* begin = value.data();
  const char* end = begin + value.size();
  int base = 10;
  // from_chars does not accept a 0x prefix, so it is skipped here: "0x1F" gives 31. A bare "0x"
  // stays decimal, stops at the x and is refused below. A leading zero does not mean octal: "010"
  // is 10.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    begin += 2;
    base = 16;
  }
  auto [ptr, ec] = std::from_chars(begin, end, v, base);
  // The parse must consume the whole text: "12a" stops at the a and is refused, as is an empty
  // value.
  if (ec != std::errc() || ptr != end || begin == end) {
    return field.name + ": \"" + value + "\" is not a number";
  }
  long long lo = 0;
  long long hi = 0;
  switch (field.kind) {
    // clang-format off
    case FieldKind::Int8: lo = -128; hi = 127; break;
    case FieldKind::UInt8: lo = 0; hi = 255; break;
    case FieldKind::Int16: lo = -32768; hi = 32767; break;
    case FieldKind::UInt16: lo = 0; hi = 65535; break;
    case FieldKind::Int32: lo = INT32_MIN; hi = INT32_MAX; break;
    case FieldKind::UInt32: lo = 0; hi = UINT32_MAX; break;
    // clang-format on
    default: break;
  }
  // Hex is taken as a value, not a bit pattern: "0xFFFF" is 65535 and does not fit an Int16, whose
  // -1 has to be written "-1".
  if (v < lo || v > hi) {
    return field.name + ": " + value + " does not fit (" + std::to_string(lo) + ".." +
           std::to_string(hi) + ")";
  }
  auto u = static_cast<uint64_t>(v);
  // The cast keeps two's complement, so the low bytes are right for negatives too: -2 in a 2-byte
  // field is stored as FE FF, which ReadNumber turns back into -2.
  std::memcpy(p, &u, field.size);  // little-endian: the low bytes come first
  return std::nullopt;
}

}  // namespace qd5293
