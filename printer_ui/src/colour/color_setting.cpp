/*
 * Copies the thirteen adjustment values one by one between the edited form and the stored entry,
 * with one function for each direction. A value added to both structures must be added to both
 * functions, or the target keeps its former content for it.
 */
#include "colour/color_setting.h"

void SetColorCorect(ColorSetting* setting, const CustomColorData* data) {
  setting->Preview = data->Preview;
  setting->BaseColor = data->BaseColor;
  setting->Lightness = data->Lightness;
  setting->Satruration = data->Satruration;
  setting->Contrast = data->Contrast;
  setting->Red = data->Red;
  setting->Green = data->Green;
  setting->Blue = data->Blue;
  setting->GammaEnable = data->GammaEnable;
  setting->GammaStep = data->GammaStep;
  setting->Cyan = data->Cyan;
  setting->Magenta = data->Magenta;
  setting->Yellow = data->Yellow;
}

// The reverse of SetColorCorect: the entry is written, the setting only read.
void StoreCustromColor(CustomColorData* data, const ColorSetting* setting) {
  data->Preview = setting->Preview;
  data->BaseColor = setting->BaseColor;
  data->Lightness = setting->Lightness;
  data->Satruration = setting->Satruration;
  data->Contrast = setting->Contrast;
  data->Red = setting->Red;
  data->Green = setting->Green;
  data->Blue = setting->Blue;
  data->GammaEnable = setting->GammaEnable;
  data->GammaStep = setting->GammaStep;
  data->Cyan = setting->Cyan;
  data->Magenta = setting->Magenta;
  data->Yellow = setting->Yellow;
}
