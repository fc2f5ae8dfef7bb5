// The values of the two records the halftone dialogs edit, one table each: the name the
// dialog lists, where the value lives in the record, its width and the range it may take.
#pragma once

#include <cstddef>

#include "platform/types.h"

enum class FieldWidth { Word, Short, Long };

struct AdjustmentField {
  const char16_t* name;
  size_t offset;  // in the record
  FieldWidth width;
  LONG minimum;
  LONG maximum;
  bool colourOnly;  // left out of a monochrome adjustment
};

struct FieldTable {
  const AdjustmentField* fields;
  size_t count;
};

// DEVHTINFO: pattern size, resolution, the chromaticities, gammas and dye mixes.
FieldTable DeviceHalftoneFields();
// COLORADJUSTMENT: everything but its size.
FieldTable ColourAdjustmentFields();

LONG ReadField(const BYTE* record, const AdjustmentField& field);
void WriteField(BYTE* record, const AdjustmentField& field, LONG value);
