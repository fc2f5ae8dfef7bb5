/*
 * Describes two records as tables of named fields, so that one dialog can edit either without
 * knowing its type. Each entry gives a byte offset, a stored width, a permitted range and whether
 * it applies to colour only. ReadField and WriteField use the offset and width to move a value
 * between raw record bytes and a LONG. They check neither the range nor the record size, so
 * callers must clamp values and pair each table with its own record type.
 */
#include "adjustment_fields.h"

#include <cstring>
#include <iterator>

#include "platform/halftone.h"
#include "platform/winddi_records.h"

namespace {

// As an example, 3127 stands for 0.3127.
constexpr LONG kChromaticity = 10000;  // x, y and Y in units of 1/10000
constexpr LONG kLeastGamma = 100;
constexpr LONG kMostGamma = 65000;
constexpr LONG kMostDye = 9000;
constexpr LONG kMostPatternSize = 17;  // the 16 x 16 modified pattern
constexpr LONG kMostDeviceDpi = 2400;

// Adds the offset of ColorInfo within DEVHTINFO to that of a member inside it, giving one offset
// from the start of the record. The expansion is a bare sum, which works here because it stands
// alone between commas.
#define QD_COLOR(field) offsetof(DEVHTINFO, ColorInfo) + offsetof(COLORINFO, field)
// Goes one level deeper, to x, y or Y inside a CIECHROMA member. It builds on QD_COLOR, so the two
// must be defined and removed together.
#define QD_CHROMA(colour, part) QD_COLOR(colour) + offsetof(CIECHROMA, part)

// The order here is the order in which the dialog adds the names to its list. Of the 32 entries,
// 24 are colour-only: the x, y and Y of six colours and the six dye mixes. A monochrome device is
// left with 8: pattern size, resolution, the three white values and the three gammas. A new entry
// needs the FieldWidth that matches its member's type, because nothing checks the two against each
// other.
constexpr AdjustmentField kDeviceFields[] = {
    {u"Pattern size", offsetof(DEVHTINFO, HTPatternSize), FieldWidth::Long, 0, kMostPatternSize,
     false},
    {u"Device resolution (dpi)", offsetof(DEVHTINFO, DevPelsDPI), FieldWidth::Long, 0,
     kMostDeviceDpi, false},
    {u"Red x", QD_CHROMA(Red, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Red y", QD_CHROMA(Red, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Red Y", QD_CHROMA(Red, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Green x", QD_CHROMA(Green, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Green y", QD_CHROMA(Green, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Green Y", QD_CHROMA(Green, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Blue x", QD_CHROMA(Blue, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Blue y", QD_CHROMA(Blue, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Blue Y", QD_CHROMA(Blue, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Cyan x", QD_CHROMA(Cyan, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Cyan y", QD_CHROMA(Cyan, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Cyan Y", QD_CHROMA(Cyan, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Magenta x", QD_CHROMA(Magenta, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Magenta y", QD_CHROMA(Magenta, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Magenta Y", QD_CHROMA(Magenta, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Yellow x", QD_CHROMA(Yellow, x), FieldWidth::Long, 0, kChromaticity, true},
    {u"Yellow y", QD_CHROMA(Yellow, y), FieldWidth::Long, 0, kChromaticity, true},
    {u"Yellow Y", QD_CHROMA(Yellow, Y), FieldWidth::Long, 0, kChromaticity, true},
    {u"White x", QD_CHROMA(AlignmentWhite, x), FieldWidth::Long, 0, kChromaticity, false},
    {u"White y", QD_CHROMA(AlignmentWhite, y), FieldWidth::Long, 0, kChromaticity, false},
    {u"White Y", QD_CHROMA(AlignmentWhite, Y), FieldWidth::Long, 0, kChromaticity, false},
    {u"Red gamma", QD_COLOR(RedGamma), FieldWidth::Long, kLeastGamma, kMostGamma, false},
    {u"Green gamma", QD_COLOR(GreenGamma), FieldWidth::Long, kLeastGamma, kMostGamma, false},
    {u"Blue gamma", QD_COLOR(BlueGamma), FieldWidth::Long, kLeastGamma, kMostGamma, false},
    {u"Magenta in cyan dye", QD_COLOR(MagentaInCyanDye), FieldWidth::Long, 0, kMostDye, true},
    {u"Yellow in cyan dye", QD_COLOR(YellowInCyanDye), FieldWidth::Long, 0, kMostDye, true},
    {u"Cyan in magenta dye", QD_COLOR(CyanInMagentaDye), FieldWidth::Long, 0, kMostDye, true},
    {u"Yellow in magenta dye", QD_COLOR(YellowInMagentaDye), FieldWidth::Long, 0, kMostDye, true},
    {u"Cyan in yellow dye", QD_COLOR(CyanInYellowDye), FieldWidth::Long, 0, kMostDye, true},
    {u"Magenta in yellow dye", QD_COLOR(MagentaInYellowDye), FieldWidth::Long, 0, kMostDye, true},
};

#undef QD_CHROMA
#undef QD_COLOR

// Gamma in units of 1/10000 (2500 = 0.25 ... 65000 = 6.5), reference levels in 1/10000 of full
// scale, the four picture adjustments in steps of -100 to 100.
constexpr AdjustmentField kColourFields[] = {
    {u"Flags", offsetof(COLORADJUSTMENT, caFlags), FieldWidth::Word, 0, 3, false},
    {u"Illuminant", offsetof(COLORADJUSTMENT, caIlluminantIndex), FieldWidth::Word, 0, 8, false},
    {u"Red gamma", offsetof(COLORADJUSTMENT, caRedGamma), FieldWidth::Word, 2500, 65000, false},
    {u"Green gamma", offsetof(COLORADJUSTMENT, caGreenGamma), FieldWidth::Word, 2500, 65000, false},
    {u"Blue gamma", offsetof(COLORADJUSTMENT, caBlueGamma), FieldWidth::Word, 2500, 65000, false},
    {u"Reference black", offsetof(COLORADJUSTMENT, caReferenceBlack), FieldWidth::Word, 0, 4000,
     false},
    {u"Reference white", offsetof(COLORADJUSTMENT, caReferenceWhite), FieldWidth::Word, 6000, 10000,
     false},
    {u"Contrast", offsetof(COLORADJUSTMENT, caContrast), FieldWidth::Short, -100, 100, false},
    {u"Brightness", offsetof(COLORADJUSTMENT, caBrightness), FieldWidth::Short, -100, 100, false},
    {u"Colourfulness", offsetof(COLORADJUSTMENT, caColorfulness), FieldWidth::Short, -100, 100,
     true},
    {u"Red-green tint", offsetof(COLORADJUSTMENT, caRedGreenTint), FieldWidth::Short, -100, 100,
     true},
};

}  // namespace

// The table is a constant with static lifetime, so the returned pointer, and pointers to its
// entries such as those the dialog keeps, stay valid. The count comes from the array itself and
// follows when entries are added.
FieldTable DeviceHalftoneFields() { return {kDeviceFields, std::size(kDeviceFields)}; }
FieldTable ColourAdjustmentFields() { return {kColourFields, std::size(kColourFields)}; }

// The record must be at least as large as the structure the field's table describes, since the
// offset is used unchecked. Bytes are copied with memcpy because a BYTE pointer promises neither
// the alignment nor the type needed for a direct read.
LONG ReadField(const BYTE* record, const AdjustmentField& field) {
  switch (field.width) {
    // Widened without sign, so a stored gamma of 65000 comes back as 65000. Read as a SHORT it
    // would be -536.
    case FieldWidth::Word: {
      WORD v;
      std::memcpy(&v, record + field.offset, sizeof v);
      return v;
    }
    // Widened with sign, so the stored bits 0xFF9C come back as -100 and not 65436.
    case FieldWidth::Short: {
      SHORT v;
      std::memcpy(&v, record + field.offset, sizeof v);
      return v;
    }
    case FieldWidth::Long:
    // Shares the Long case so that every path returns a value, even for a width outside the
    // enumeration.
    default: {
      LONG v;
      std::memcpy(&v, record + field.offset, sizeof v);
      return v;
    }
  }
}

// The inverse of ReadField, with the same demands on the record. Only the field's own bytes
// change. A width outside the enumeration writes nothing, unlike ReadField, which treats it as
// Long.
void WriteField(BYTE* record, const AdjustmentField& field, LONG value) {
  switch (field.width) {
    case FieldWidth::Word: {
      // The cast keeps the low 16 bits, so 70000 would be stored as 4464. The limits in the tables
      // fit their widths, which is why clamping to them first is enough.
      const WORD v = static_cast<WORD>(value);
      std::memcpy(record + field.offset, &v, sizeof v);
      break;
    }
    case FieldWidth::Short: {
      const SHORT v = static_cast<SHORT>(value);
      std::memcpy(record + field.offset, &v, sizeof v);
      break;
    }
    case FieldWidth::Long: std::memcpy(record + field.offset, &value, sizeof value); break;
  }
}
