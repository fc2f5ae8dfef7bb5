// The field rules of the document, page and colour commands. Positions count from the escape
// byte at 0; a field starts as the template's "0" or blank.
#include "command_parameters.h"

#include <iterator>

#include "command_fields.h"
#include "command_tables.h"
#include "shared/job_settings_values.h"

namespace {

// One row of a value-to-character look-up. The target is a raw byte, so a table may also yield
// something that is not a digit, as the 0xFF in PAPER_CODES.
struct Mapping {
  LONG from;
  BYTE to;
};

// The character for a value from a mapping, or fallback for a value it does not list.
template <size_t N>
BYTE Map(const Mapping (&mapping)[N], LONG value, BYTE fallback = '0') {
  // The first matching row wins. The row count comes from the array's type, so a table needs no
  // end row and can be extended freely.
  for (const Mapping& m : mapping) {
    if (m.from == value) return m.to;
  }
  return fallback;
}

constexpr Mapping PAPER_CODES[] = {{1, '6'},  {4, '1'},    {5, '4'},  {7, '7'},  {8, '2'},
                                   {9, '5'},  {12, '3'},   {13, '8'}, {20, '?'}, {27, '>'},
                                   {43, '<'}, {256, 0xFF}, {280, ':'}};
// Shared by the document's source and the tag paper's source. Values 2 and 3 cross over: 2 becomes
// '3' and 3 becomes '2'.
constexpr Mapping PAPER_SOURCES[] = {{1, '1'}, {2, '3'}, {3, '2'}};
constexpr Mapping TAG_PAPERS[] = {{2, '1'}, {3, '2'}, {4, '3'}};
constexpr Mapping LAYOUT_ORDERS[] = {{5, '2'}, {6, '1'}, {7, '3'}};
constexpr Mapping PRESET_COLOUR_MODES[] = {{1, '0'}, {2, '2'}, {3, '3'}, {4, '1'}};
// Base colour 1 has no row and falls back to '0', the same character PRESET_COLOUR_MODES gives for
// 1.
constexpr Mapping BASE_COLOUR_MODES[] = {{2, '2'}, {3, '3'}, {4, '1'}};

// "\eO": the plane and screen digits of each print mode.
struct PrintModeDigits {
  LONG mode;
  // Must hold at least three characters, since FillPrintMode copies three without checking the
  // length.
  const char* digits;
};
constexpr PrintModeDigits PRINT_MODE_DIGITS[] = {
    {PrintModes::Color300, "110"},     {PrintModes::Color300Text, "011"},
    {PrintModes::Color300Fine, "120"}, {PrintModes::Color300FineText, "021"},
    {PrintModes::Color600, "140"},     {PrintModes::Color600Text, "042"},
    {PrintModes::Mono300, "201"},      {PrintModes::Gray300Fine, "201"},
    {PrintModes::Mono, "202"},         {PrintModes::Gray600, "202"}};

// "\eT": the binding edge character for a positive and a negative margin.
struct BindingEdge {
  LONG binding;
  BYTE positive;
  BYTE negative;
};
constexpr BindingEdge BINDING_EDGES[] = {
    {1, '0', '2'}, {2, '2', '0'}, {3, '3', '1'}, {4, '1', '3'}};

// Rounds up to the next multiple: 4961 with 32 gives (4961 + 31) / 32 = 156, times 32 = 4992. The
// sum is taken in 64 bits so that a value near the top of LONG cannot overflow. Zero and negative
// values pass through, and PutDigits then writes zeros.
LONGLONG RoundUp(LONG value, LONG multiple) {
  if (value <= 0) return value;
  return (static_cast<LONGLONG>(value) + multiple - 1) / multiple * multiple;
}

void FillPrintMode(BYTE* command, LONG printMode) {
  // A mode missing from the table is sent as "110", the digits of Color300.
  const char* digits = "110";
  for (const PrintModeDigits& m : PRINT_MODE_DIGITS) {
    if (m.mode == printMode) digits = m.digits;
  }
  for (int i = 0; i < 3; ++i) command[2 + i] = static_cast<BYTE>(digits[i]);
}

void FillLayoutSize(BYTE* command, const PrivateDevmode& p, const PaperInfo* paper) {
  // Any other layout keeps the template's '0'.
  if (p.Layout == 2 || p.Layout == 3) {
    command[2] = '1';
  } else if (p.Layout >= 4 && p.Layout <= 7) {
    command[2] = '2';
  }
  // Width fills positions 4 to 8 and length 10 to 14, with the template's commas between them. The
  // two are padded differently: a length of 7014 is sent as 7016.
  PutDigits(command + 4, 5, RoundUp(paper->ImageWidthPixels, 32));
  PutDigits(command + 10, 5, RoundUp(paper->ImageLengthPixels, 8));
}

void FillBinding(BYTE* command, const PrivateDevmode& p) {
  LONGLONG value = p.BindingValue;
  for (const BindingEdge& edge : BINDING_EDGES) {
    if (edge.binding != p.Binding) continue;
    // The sign travels in the edge character and the digits carry only the magnitude: binding 1
    // with -15 gives '2' and "015". For a binding without a row the value keeps its sign, so a
    // negative one ends as "000".
    command[2] = value < 0 ? edge.negative : edge.positive;
    if (value < 0) value = -value;
  }
  PutDigits(command + 4, 3, value);
}

void FillLayoutOrder(BYTE* command, const DriverDevmode* settings) {
  BYTE layout = settings->dmPrivate.Layout;
  if (layout == 3) {
    // Layout 3 is the one layout whose order also depends on the page orientation, so it cannot
    // come from LAYOUT_ORDERS.
    command[2] = settings->dmPublic.dmOrientation == 1 ? '2' : '0';
  } else {
    command[2] = Map(LAYOUT_ORDERS, layout);
  }
}

// The colour record whose density steps the colour balance sends.
const CustomColorData& BalanceRecord(const PrivateDevmode& p) {
  // The colour modes that fail this test use CustomColor2 whatever CustomColorMode says.
  if (p.ColorMode == COLOR_MODE_FIRST_PRESET || p.ColorMode >= COLOR_MODE_MONOCHROME) {
    return p.CustomColorMode == CUSTOM_COLOR_MODE_UNREGISTERED ? p.CustomColor3 : p.CustomColor1;
  }
  return p.CustomColor2;
}

void FillColourBalance(BYTE* command, const PrivateDevmode& p) {
  const CustomColorData& record = BalanceRecord(p);
  // With gamma off, all four fields keep the template's "00".
  if (record.GammaEnable != 1) return;
  // The template is four commands of five bytes each, so the two-digit fields lie five apart,
  // behind each command's own index digit. Adding 11 makes signed steps printable: -10 becomes
  // "01", 0 becomes "11" and 10 becomes "21".
  PutDigits(command + 3, 2, record.Yellow + 11);
  PutDigits(command + 8, 2, record.Magenta + 11);
  PutDigits(command + 13, 2, record.Cyan + 11);
  PutDigits(command + 18, 2, record.GammaStep + 11);
}

void FillColourMode(BYTE* command, const PrivateDevmode& p) {
  // A preset decides the character alone; the custom records are consulted only for the other
  // modes.
  if (IsColourPreset(p.ColorMode)) {
    command[2] = Map(PRESET_COLOUR_MODES, p.ColorMode);
    return;
  }
  const CustomColorData& custom =
      p.CustomColorMode == CUSTOM_COLOR_MODE_UNREGISTERED ? p.CustomColor3 : p.CustomColor1;
  command[2] = Map(BASE_COLOUR_MODES, custom.BaseColor);
}

void FillColourLevel(BYTE* command, BYTE colourLevel) {
  // Levels other than 4 and 5 leave the template unchanged. Only the first of the four three-digit
  // fields is ever written.
  if (colourLevel == 4) {
    command[2] = '1';
    PutDigits(command + 4, 3, 1);
  } else if (colourLevel == 5) {
    command[2] = '1';
    PutDigits(command + 4, 3, 255);
  }
}

void FillLayoutFrame(BYTE* command, BYTE layoutFrame, LONG printMode) {
  // The 600-dpi modes, and the 1-bit mode 10.
  if (Is600DpiMode(printMode) || printMode == PrintModes::Mono) command[2] = '1';
  // Position 6 is the third field, behind "0,2,". Frame values other than 2 and 3 keep what the
  // template has there.
  if (layoutFrame == 2) command[6] = '0';
  if (layoutFrame == 3) command[6] = '1';
}

BYTE Flag(bool on) { return on ? '1' : '0'; }

}  // namespace

// The command must point to a writable copy of the template matching the type, because the
// positions below are fixed and unchecked. Settings must not be null, and paper is read for the
// print mode, layout size and layout frame.
void SetCommandParamter(BYTE* command, DWORD type, const DriverDevmode* settings,
                        const PaperInfo* paper) {
  const DEVMODEW& d = settings->dmPublic;
  const PrivateDevmode& p = settings->dmPrivate;
  switch (type & 0xFF) {
    case CommandType::TonerSave:
      // Toner saving is reported as off in monochrome mode even when the setting is on.
      command[2] = Flag(p.TonerSave != 0 && p.ColorMode != COLOR_MODE_MONOCHROME);
      break;
    case CommandType::WakeUp:
      // Cases that write only '1' rely on a freshly copied template for their '0'.
      if (p.WakeUp != 0) command[2] = '1';
      break;
    case CommandType::Copies: PutDigits(command + 2, 3, d.dmCopies); break;
    case CommandType::WhitePaper:
      if (p.WhitePaper != 0) command[2] = '1';
      break;
    case CommandType::PaperSize: command[2] = Map(PAPER_CODES, p.PrintPaper); break;
    case CommandType::PaperChange:
      command[2] = Flag(p.PaperChange != 0);
      if (p.PaperChange != 0) {
        // The text is written only with the flag set; otherwise the field stays blank. Passing the
        // array's size bounds the read even if the message has no terminating zero.
        PutAnsiText(command + 4, 4, p.PaperChangeMessage,
                    static_cast<int>(std::size(p.PaperChangeMessage)));
      }
      break;
    case CommandType::UserInformation:
      command[2] = Flag(p.UserInfomation != 0);
      if (p.UserInfomation != 0) {
        PutAnsiText(command + 4, 16, p.UserInfomationMessage,
                    static_cast<int>(std::size(p.UserInfomationMessage)));
      }
      break;
    case CommandType::PaperSource: command[2] = Map(PAPER_SOURCES, d.dmDefaultSource); break;
    case CommandType::Orientation: command[2] = Flag(d.dmOrientation == 2); break;
    case CommandType::Media:
      command[2] =
          p.PaperMedia >= 1 && p.PaperMedia <= 5 ? static_cast<BYTE>('0' + p.PaperMedia) : '0';
      break;
    case CommandType::PrintMode: FillPrintMode(command, paper->PrintMode); break;
    case CommandType::LayoutSize: FillLayoutSize(command, p, paper); break;
    case CommandType::Binding: FillBinding(command, p); break;
    case CommandType::LayoutOrder: FillLayoutOrder(command, settings); break;
    case CommandType::TagPaper:
      command[2] = Map(TAG_PAPERS, p.TagPaper);
      command[4] = Map(PAPER_SOURCES, p.TagPaperSource);
      break;
    // SkipStartDoc already drops this command for simplex jobs, so in that walk the digit is '1'.
    case CommandType::Duplex: command[2] = Flag(d.dmDuplex != 1); break;
    case CommandType::ColourBalance: FillColourBalance(command, p); break;
    case CommandType::ColourMode: FillColourMode(command, p); break;
    case CommandType::ColourJ: command[2] = '1'; break;
    // Inverted: '1' is sent when BGUCR is 0, the value FillPlanesUsed treats as no black
    // generation.
    case CommandType::BlackGeneration: command[2] = Flag(p.BGUCR == 0); break;
    // Only the value 1 gives '0'; every other value, 0 included, gives '1'.
    case CommandType::Smoothing: command[2] = Flag(p.Smoothing != 1); break;
    case CommandType::Fine:
      if (p.Fine != 0) command[2] = '1';
      break;
    case CommandType::ColourLevel: FillColourLevel(command, p.ColorLevel); break;
    case CommandType::LayoutFrame: FillLayoutFrame(command, p.LayoutFrame, paper->PrintMode); break;
    default:  // no fields: identification, end of job, form feed, download; 23 and 24
      break;
  }
}
