// The start-of-document and start-of-page commands: the whole answer for a plain job, then
// every field rule as a table of settings and the command they give.
#include <gtest/gtest.h>

#include "command_module_support.h"

namespace {

using qdtest::BasePaper;
using qdtest::BaseSettings;
using qdtest::Esc;

// googletest builds a new fixture for each test, so each one loads the module afresh and frees it
// afterwards. Both helpers go through Commands, which makes the call twice, once with a buffer and
// once without, so an answer must be repeatable. The paper is taken by value, and the export gets
// the address of that copy.
class DocumentCommands : public ::testing::Test {
 protected:
  std::string StartDoc(const DriverDevmode& s, PaperInfo paper) {
    return qdtest::Commands(
        [&](BYTE* buffer, DWORD* length) { return cm.StartDoc(&s, &paper, buffer, 0, length); });
  }
  std::string StartPage(const DriverDevmode& s, PaperInfo paper) {
    return qdtest::Commands([&](BYTE* buffer, DWORD* length) {
      // The fixed 3 leaves no trace in the expected bytes: the start-of-page test builds its
      // expectation from the document answer alone.
      return cm.StartPage(&s, &paper, 3, buffer, 0, length);
    });
  }
  qdtest::LoadedCommandModule cm;
};

// Compares the answer in one piece, which pins the order and the fixed text of the commands; the
// table tests below look at single commands. The image of 4961 x 7014 goes out as 04992 and 07016,
// both rounded up. A simplex job has no "~j" command, so "~h" is followed directly by "~H".
TEST_F(DocumentCommands, StartOfDocumentForAPlainColourJob) {
  EXPECT_EQ(StartDoc(BaseSettings(), BasePaper()),
            Esc("~VQD5293~Z0~a0~E001~F0~A5~Q0,    ,~R0,                ,~B0~C0~D1~O140"
                "~S0,04992,07016,~T0,000,~b0~h0,1,0,255,255,255,"
                "~H000~H100~H200~H300~I0~J1~K0~L0~i0~Y0,000,000,000,000,"));
}

struct FieldCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; a row may
  // change only the two records it is handed.
  void (*set)(DriverDevmode& s, PaperInfo& paper);
  // The command to look at, numbered as in the order table of SplitStartCommands.
  DWORD type;
  const char* expected;
};

// Each row starts from fresh base settings, and both table tests below run it. A new row therefore
// has to give its expected command and also leave the unrelated commands as they were. For the
// binding rows a negative margin moves to the opposite edge and loses its sign: binding 1 gives
// "~T0,025," for 25 and "~T2,025," for -25, and binding 4 goes from "~T1" to "~T3" in the same
// way.
const FieldCase kFieldCases[] = {
    {"toner save", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.TonerSave = 1; }, 4, "~Z1"},
    {"toner save in monochrome",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.TonerSave = 1, s.dmPrivate.ColorMode = 5; }, 4,
     "~Z0"},
    {"wake up", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.WakeUp = 2; }, 5, "~a1"},
    {"999 copies", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmCopies = 999; }, 6, "~E999"},
    {"42 copies", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmCopies = 42; }, 6, "~E042"},
    {"copies beyond the field", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmCopies = 1000; }, 6,
     "~E999"},
    {"negative copies", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmCopies = -3; }, 6, "~E000"},
    {"white paper", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.WhitePaper = 1; }, 7, "~F1"},
    {"paper Letter", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 1; }, 0, "~A6"},
    {"paper Ledger", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 4; }, 0, "~A1"},
    {"paper Legal", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 5; }, 0, "~A4"},
    {"paper Executive", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 7; }, 0, "~A7"},
    {"paper A3", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 8; }, 0, "~A2"},
    {"paper B4", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 12; }, 0, "~A3"},
    {"paper B5", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 13; }, 0, "~A8"},
    {"paper envelope #10", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 20; }, 0,
     "~A?"},
    {"paper envelope DL", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 27; }, 0,
     "~A>"},
    {"paper postcard", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 43; }, 0, "~A<"},
    {"custom paper", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 256; }, 0,
     "~A\xff"},
    {"paper 12 x 18", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 280; }, 0, "~A:"},
    {"paper A3 wide has no code",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PrintPaper = 270; }, 0, "~A0"},
    {"paper change without its switch",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PaperChangeMessage[0] = u'X'; }, 10,
     "~Q0,    ,"},
    {"paper change of two characters",
     [](DriverDevmode& s, PaperInfo&) {
       // The text goes out only with this switch set; the row above leaves it at 0 and gets four
       // blanks. Here two characters are padded with blanks to the field's width of four.
       s.dmPrivate.PaperChange = 1;
       s.dmPrivate.PaperChangeMessage[0] = u'A';
       s.dmPrivate.PaperChangeMessage[1] = u'B';
     },
     10, "~Q1,AB  ,"},
    {"paper change of five units without an end",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.PaperChange = 1;
       // Writes V, W, X, Y and Z with no zero behind them. The field holds four characters, so Z
       // is dropped and the width, not a terminator, ends the text.
       for (int i = 0; i < 5; ++i) s.dmPrivate.PaperChangeMessage[i] = u'V' + i;
     },
     10, "~Q1,VWXY,"},
    {"user information of sixteen characters",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.UserInfomation = 1;
       // Seventeen units, a to q, with no zero among them; the field is sixteen wide, so p is the
       // last one sent and q is dropped.
       for (int i = 0; i < 17; ++i) s.dmPrivate.UserInfomationMessage[i] = u'a' + i;
     },
     11, "~R1,abcdefghijklmnop,"},
    {"user information stops at its end",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.UserInfomation = 1;
       s.dmPrivate.UserInfomationMessage[0] = u'J';
       s.dmPrivate.UserInfomationMessage[1] = u'o';
       // Unit 2 is still zero from the base settings and ends the text after "Jo". This X behind
       // it must not show up; the other fourteen positions are blanks.
       s.dmPrivate.UserInfomationMessage[3] = u'X';
     },
     11, "~R1,Jo              ,"},
    {"source tray 1", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmDefaultSource = 1; }, 1,
     "~B1"},
    {"source tray 3", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmDefaultSource = 2; }, 1,
     "~B3"},
    {"source tray 2", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmDefaultSource = 3; }, 1,
     "~B2"},
    {"landscape", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmOrientation = 2; }, 2, "~C1"},
    {"media 5", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PaperMedia = 5; }, 3, "~D5"},
    {"media 6 has no code", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.PaperMedia = 6; }, 3,
     "~D0"},
    {"mode 0", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Color300; }, 22,
     "~O110"},
    {"mode 1", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Color300Text; }, 22,
     "~O011"},
    {"mode 2", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Color300Fine; }, 22,
     "~O120"},
    {"mode 3", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Color300FineText; }, 22,
     "~O021"},
    {"mode 5", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Color600Text; }, 22,
     "~O042"},
    {"mode 8", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Mono300; }, 22,
     "~O201"},
    {"mode 26", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Gray300Fine; }, 22,
     "~O201"},
    {"mode 10", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Mono; }, 22, "~O202"},
    {"mode 12", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = PrintModes::Gray600; }, 22,
     "~O202"},
    {"unknown mode", [](DriverDevmode&, PaperInfo& p) { p.PrintMode = 7; }, 22, "~O110"},
    {"two-up", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 3; }, 12,
     "~S1,04992,07016,"},
    {"four-up", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 7; }, 12,
     "~S2,04992,07016,"},
    {"image already aligned",
     [](DriverDevmode& s, PaperInfo& p) {
       s.dmPrivate.Layout = 8;
       // These are the sizes that the base image is rounded up to. An aligned size must stay as it
       // is and not move on to the next step.
       p.ImageWidthPixels = 4992;
       p.ImageLengthPixels = 7016;
     },
     12, "~S0,04992,07016,"},
    {"binding 1, margin -25", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.BindingValue = -25; },
     13, "~T2,025,"},
    {"binding 1, margin 25", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.BindingValue = 25; },
     13, "~T0,025,"},
    {"binding 2",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 2, s.dmPrivate.BindingValue = 10; },
     13, "~T2,010,"},
    {"binding 2 negative",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 2, s.dmPrivate.BindingValue = -10; },
     13, "~T0,010,"},
    {"binding 3",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 3, s.dmPrivate.BindingValue = 5; },
     13, "~T3,005,"},
    {"binding 3 negative",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 3, s.dmPrivate.BindingValue = -5; },
     13, "~T1,005,"},
    {"binding 4",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 4, s.dmPrivate.BindingValue = 30; },
     13, "~T1,030,"},
    {"binding 4 negative",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 4, s.dmPrivate.BindingValue = -30; },
     13, "~T3,030,"},
    {"no binding edge",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Binding = 0, s.dmPrivate.BindingValue = 12; },
     13, "~T0,012,"},
    {"two-up right to left, portrait", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 3; },
     14, "~b2"},
    {"two-up right to left, landscape",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 3, s.dmPublic.dmOrientation = 2; }, 14,
     "~b0"},
    {"four-up 5", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 5; }, 14, "~b2"},
    {"four-up 6", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 6; }, 14, "~b1"},
    {"four-up 7", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 7; }, 14, "~b3"},
    {"four-up 4", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Layout = 4; }, 14, "~b0"},
    {"tag paper 4 from tray 2",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.TagPaper = 4, s.dmPrivate.TagPaperSource = 3; },
     25, "~h3,2,0,255,255,255,"},
    {"tag paper 2 from tray 3",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.TagPaper = 2, s.dmPrivate.TagPaperSource = 2; },
     25, "~h1,3,0,255,255,255,"},
    {"tag paper 3, no source",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.TagPaper = 3, s.dmPrivate.TagPaperSource = 0; },
     25, "~h2,0,0,255,255,255,"},
    {"colour balance from CustomColor1",
     [](DriverDevmode& s, PaperInfo&) {
       CustomColorData& c = s.dmPrivate.CustomColor1;
       // Each value is sent as two digits after adding 11: yellow -10 gives 01, magenta 0 gives
       // 11, cyan 10 gives 21 and the gamma step 3 gives 14. The digit after "~H" says which of
       // the four it is. A balance that is switched off sends 00, which no value from -10 upwards
       // can give.
       c.GammaEnable = 1, c.Yellow = -10, c.Magenta = 0, c.Cyan = 10, c.GammaStep = 3;
     },
     16, "~H001~H111~H221~H314"},
    {"colour balance switched off",
     [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.CustomColor1.Yellow = 5; }, 16,
     "~H000~H100~H200~H300"},
    {"colour balance only for an enable of 1",
     [](DriverDevmode& s, PaperInfo&) {
       // Only the value 1 switches the balance on, so the yellow of 5 below is ignored and 00 is
       // sent, not 16.
       s.dmPrivate.CustomColor1.GammaEnable = 2;
       s.dmPrivate.CustomColor1.Yellow = 5;
     },
     16, "~H000~H100~H200~H300"},
    {"colour balance from CustomColor3",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 16;
       // Together with colour mode 16, this value selects CustomColor3 in place of CustomColor1.
       s.dmPrivate.CustomColorMode = 255;
       // A decoy: CustomColor1 is enabled with all its values at zero. Were it chosen by mistake,
       // the answer would read 11 four times instead of 12, 13, 14 and 07.
       s.dmPrivate.CustomColor1.GammaEnable = 1;
       CustomColorData& c = s.dmPrivate.CustomColor3;
       c.GammaEnable = 1, c.Yellow = 1, c.Magenta = 2, c.Cyan = 3, c.GammaStep = -4;
     },
     16, "~H012~H113~H214~H307"},
    {"colour balance of a preset from CustomColor2",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 3;
       // The same decoy as in the row before. Colour mode 3 has to take its balance from
       // CustomColor2: -1, -2, -3 and 9 become 10, 09, 08 and 20.
       s.dmPrivate.CustomColor1.GammaEnable = 1;
       CustomColorData& c = s.dmPrivate.CustomColor2;
       c.GammaEnable = 1, c.Yellow = -1, c.Magenta = -2, c.Cyan = -3, c.GammaStep = 9;
     },
     16, "~H010~H109~H208~H320"},
    {"colour mode 2", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorMode = 2; }, 17, "~I2"},
    {"colour mode 3", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorMode = 3; }, 17, "~I3"},
    {"colour mode 4", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorMode = 4; }, 17, "~I1"},
    {"custom base colour 4",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 16;
       // Base colour 4 shares the code 1 with base colour 1, just as colour mode 4 does in the row
       // above.
       s.dmPrivate.CustomColor1.BaseColor = 4;
     },
     17, "~I1"},
    {"custom base colour 3 from CustomColor3",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 16;
       s.dmPrivate.CustomColorMode = 255;
       // The two records hold different base colours, so the expected "~I3" shows that the value
       // came from CustomColor3.
       s.dmPrivate.CustomColor1.BaseColor = 2;
       s.dmPrivate.CustomColor3.BaseColor = 3;
     },
     17, "~I3"},
    {"monochrome base colour 2",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 5;
       // Colour mode 5 has no code of its own here; the base colour of CustomColor1 decides.
       s.dmPrivate.CustomColor1.BaseColor = 2;
     },
     17, "~I2"},
    {"custom base colour 5",
     [](DriverDevmode& s, PaperInfo&) {
       s.dmPrivate.ColorMode = 16;
       // A base colour outside the known ones is sent as 0.
       s.dmPrivate.CustomColor1.BaseColor = 5;
     },
     17, "~I0"},
    {"no black generation", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.BGUCR = 0; }, 19, "~K1"},
    {"no smoothing", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Smoothing = 0; }, 20, "~L1"},
    {"smoothing 2", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Smoothing = 2; }, 20, "~L1"},
    {"fine", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.Fine = 1; }, 26, "~i1"},
    {"colour level 4", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorLevel = 4; }, 21,
     "~Y1,001,000,000,000,"},
    {"colour level 5", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorLevel = 5; }, 21,
     "~Y1,255,000,000,000,"},
    {"colour level 3", [](DriverDevmode& s, PaperInfo&) { s.dmPrivate.ColorLevel = 3; }, 21,
     "~Y0,000,000,000,000,"},
    {"duplex", [](DriverDevmode& s, PaperInfo&) { s.dmPublic.dmDuplex = 2; }, 29, "~j1"},
};

// Mirrors the module's rule for the start-of-document answer, because the splitter must be told
// whether type 29 is there; a wrong answer would shift each cut behind it. It does not hold for
// start-of-page answers, which carry the command even without a duplex unit.
bool HasDuplexCommand(const DriverDevmode& s) {
  return s.dmPrivate.DuplexUnit != 0 && s.dmPublic.dmDuplex != 1;
}

TEST_F(DocumentCommands, EveryFieldFollowsItsRule) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.what);
    DriverDevmode s = BaseSettings();
    PaperInfo paper = BasePaper();
    c.set(s, paper);
    // Without this flag a row whose type is missing from the answer would pass, since nothing
    // would have been compared.
    bool found = false;
    // Both presence flags are worked out after the row's change, as a row may itself turn on
    // duplex or choose another colour mode.
    auto commands = qdtest::SplitStartCommands(StartDoc(s, paper), HasDuplexCommand(s),
                                               s.dmPrivate.ColorMode != 0);
    for (const auto& [type, bytes] : commands) {
      if (type != c.type) continue;
      EXPECT_EQ(bytes, Esc(c.expected));
      found = true;
    }
    EXPECT_TRUE(found) << "no command of type " << c.type;
  }
}

// The counterpart of the test above: it looks at the commands a row does not name and expects the
// same bytes as for the plain job.
TEST_F(DocumentCommands, OnlyTheChangedFieldChanges) {
  DriverDevmode base = BaseSettings();
  auto plain = qdtest::SplitStartCommands(StartDoc(base, BasePaper()), false, true);
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.what);
    DriverDevmode s = BaseSettings();
    PaperInfo paper = BasePaper();
    c.set(s, paper);
    // An additional command would shift the positions, and the comparison below goes by index.
    // This leaves out the duplex row.
    if (HasDuplexCommand(s)) continue;
    auto changed =
        qdtest::SplitStartCommands(StartDoc(s, paper), false, s.dmPrivate.ColorMode != 0);
    // Stops the test on a mismatch, because the loop reads both lists with one index.
    ASSERT_EQ(changed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      bool sameRule = changed[i].first == c.type;
      // A few settings feed two commands.
      bool alsoFeeds =
          (c.type == 12 && changed[i].first == 14) || (c.type == 14 && changed[i].first == 12) ||
          (c.type == 14 && changed[i].first == 2) || (c.type == 4 && changed[i].first == 17) ||
          (c.type == 16 && changed[i].first == 17) || (c.type == 17 && changed[i].first == 4);
      // The allowed pairs come from rows that touch shared settings. Layout 3, for example,
      // changes both "~S" (type 12) and "~b" (type 14), and the toner save row for monochrome also
      // sets a colour mode, which type 17 depends on.
      if (!sameRule && !alsoFeeds) {
        EXPECT_EQ(changed[i].second, plain[i].second) << changed[i].first;
      }
    }
  }
}

TEST_F(DocumentCommands, DuplexCommandNeedsAUnitAndDuplexPrinting) {
  // The unit and the print setting are crossed: the command appears only where a unit is present
  // and the setting is not 1. Settings 2 and 3 count alike.
  struct Case {
    LONG unit;
    SHORT duplex;
    bool present;
  } cases[] = {{1, 1, false}, {1, 2, true}, {1, 3, true}, {0, 2, false}, {0, 1, false}};
  for (const Case& c : cases) {
    DriverDevmode s = BaseSettings();
    s.dmPrivate.DuplexUnit = c.unit;
    s.dmPublic.dmDuplex = c.duplex;
    std::string doc = StartDoc(s, BasePaper());
    EXPECT_EQ(doc.find(Esc("~j")) != std::string::npos, c.present) << c.unit << " " << c.duplex;
    if (c.present) {
      // Also fixes the place and the value: directly before the colour balance, and 1 for both
      // duplex settings.
      EXPECT_NE(doc.find(Esc("~j1~H")), std::string::npos);
    }
  }
}

TEST_F(DocumentCommands, ColourModeCommandIsDroppedForColourMode0) {
  DriverDevmode s = BaseSettings();
  s.dmPrivate.ColorMode = 0;
  std::string doc = StartDoc(s, BasePaper());
  // The search is case-sensitive, so the "~i" command of type 26 does not count as a hit.
  EXPECT_EQ(doc.find(Esc("~I")), std::string::npos);
  // The neighbours on both sides must touch, which shows that the command is left out whole and
  // not sent empty.
  EXPECT_NE(doc.find(Esc("~H300~J1")), std::string::npos);
  std::string page = StartPage(s, BasePaper());
  EXPECT_EQ(page.find(Esc("~I")), std::string::npos);
}

TEST_F(DocumentCommands, StartOfPageRepeatsTheDocumentSetupWithDuplexAlways) {
  DriverDevmode s = BaseSettings();
  // With no unit the document answer has no duplex command, so the page answer must differ from it
  // by exactly the inserted "~j0".
  s.dmPrivate.DuplexUnit = 0;
  // A value other than the base one, to show that the page answer follows the current settings.
  s.dmPublic.dmCopies = 3;
  std::string doc = StartDoc(s, BasePaper());
  std::string page = StartPage(s, BasePaper());
  // The first colour balance command marks the insertion point. It must be found before it is
  // used, as substr throws for a position past the end.
  size_t colour = doc.find(Esc("~H000"));
  ASSERT_NE(colour, std::string::npos);
  EXPECT_EQ(page, doc.substr(0, colour) + Esc("~j0") + doc.substr(colour));
  // The unit is still 0 here, yet the page answer switches to "~j1": for pages only the print
  // setting counts.
  s.dmPublic.dmDuplex = 2;
  EXPECT_NE(StartPage(s, BasePaper()).find(Esc("~h0,1,0,255,255,255,~j1~H")), std::string::npos);
}

TEST_F(DocumentCommands, EndAndAbortOfDocumentAreTheSame) {
  DriverDevmode s = BaseSettings();
  PaperInfo paper = BasePaper();
  std::string end = qdtest::Commands(
      [&](BYTE* buffer, DWORD* length) { return cm.EndDoc(&s, &paper, buffer, 0, length); });
  std::string abort = qdtest::Commands(
      [&](BYTE* buffer, DWORD* length) { return cm.AbortDoc(&s, &paper, buffer, 0, length); });
  EXPECT_EQ(end, Esc("~G"));
  EXPECT_EQ(abort, end);
}

// The three calls lack the settings, the paper, and both. Each must return 0 and leave the buffer
// alone.
TEST_F(DocumentCommands, MissingRecordsGiveNoCommands) {
  DriverDevmode s = BaseSettings();
  PaperInfo paper = BasePaper();
  BYTE buffer[64] = {};
  // A value the module would not report here, so the 0 checked below must have been stored by the
  // call.
  DWORD length = 99;
  EXPECT_EQ(cm.StartDoc(nullptr, &paper, buffer, 0, &length), 0u);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(cm.StartPage(&s, nullptr, 1, buffer, 0, &length), 0u);
  EXPECT_EQ(cm.EndPage(nullptr, nullptr, buffer, 0, &length), 0u);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
