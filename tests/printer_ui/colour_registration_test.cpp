// The colour registration dialog: registering, the ten-entry limit, deleting with the later
// entries moving up, modifying, the duplicate-name message, the 10-byte name field, and a
// registration file that cannot be written.
#include <sys/stat.h>

#include <cstring>

#include "colour_sheet_fixture.h"

namespace qdtest {
namespace {
namespace colour_registration_test {

using platform::ui::Describe;

using ColourRegistration = ColourSheetTest;

// The 15xx ids belong to the colour page and the 60xx ids to the registration dialog. Control()
// looks only in the topmost window, so a 60xx id resolves only while the dialog is open and a page
// id only once it has closed.
enum : int {
  kCustom = 1506,
  kCustomSetting = 1508,
  kDetails = 1523,
  kRegisterButton = 1526,
  kNames = 6002,
  kName = 6004,
  kRegister = 6005,
  kDelete = 6006,
  kModify = 6007,
  kClose = 6008,
};

std::vector<std::string> Items(const platform::ui::WindowInfo& info) {
  std::vector<std::string> items;
  for (const auto& item : info.items) items.push_back(item.text);
  return items;
}

// Entries 6 to 15 are the ten that can be registered. Free entries come back as empty strings, so
// the result has ten elements whatever the file holds.
std::vector<std::u16string> Names(const ColourTable& table) {
  std::vector<std::u16string> names;
  for (size_t i = 6; i <= 15; ++i) names.push_back(NameOf(table[i]));
  return names;
}

// A custom setting that is not registered, with the adjustments given, as the sheet's input.
void MakeUnregistered(DriverDevmode& d, SHORT lightness) {
  d.dmPrivate.ColorMode = 16;
  // With 255 the setting is the unregistered one, whose values are kept in CustomColor3;
  // registering or modifying copies them into an entry.
  d.dmPrivate.CustomColorMode = 255;
  d.dmPrivate.CustomColor3.Lightness = lightness;
  d.dmPrivate.CustomColor3.BaseColor = 4;
}

// Nine names fill entries 6 to 14, so Ten takes entry 15 and no entry is free. Deleting One then
// moves each later entry down by one index: Two lands in 6, Nine in 13, Ten in 14, and 15 ends up
// empty.
TEST_F(ColourRegistration, TenNamesDisableRegisteringAndDeletingTheFirstMovesTheRestUp) {
  const std::vector<std::u16string> nine = {u"One", u"Two",   u"Three", u"Four", u"Five",
                                            u"Six", u"Seven", u"Eight", u"Nine"};
  ColourTable table = WithRegisteredNames(ColourFile(), nine);
  // Lightness 1 to 9 marks each entry, so the check after the deletion can tell that the values
  // moved together with the names.
  for (size_t i = 0; i < nine.size(); ++i) table[6 + i].Lightness = static_cast<SHORT>(i + 1);
  WriteColourFile(table);
  const auto input = Input([](DriverDevmode& d) { MakeUnregistered(d, -7); });
  INT_PTR registered = 0;
  bool registerEnabled = true, registerWithTen = true;
  platform::ui::WindowInfo list;
  BYTE customAfterDelete = 0;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kRegisterButton); },
                    [&] {
                      EXPECT_EQ(Describe(Top()).templateId, 6000);
                      // The field opens with the name of the setting in use, so it is emptied
                      // before typing.
                      platform::ui::ClearText(Control(kName));
                      Type(kName, u"Ten");
                    },
                    [&] {
                      registerEnabled = Info(kRegister).enabled;
                      Click(kRegister);
                    },
                    [&] {
                      // Registering has closed the dialog, so Ui() now reads the colour page. Item
                      // 10 of the custom choice is entry 15, because the entries start at item 1
                      // with number 6.
                      registered = Ui()->CustomColorMode;
                      EXPECT_EQ(Info(kCustomSetting).selected, 10) << "the new entry, chosen";
                      EXPECT_FALSE(Info(kRegisterButton).enabled) << "it is registered now";
                      // Going back to the unregistered setting enables the register button again,
                      // which the next action needs to reopen the dialog.
                      platform::ui::SelectItem(Control(kCustomSetting), 0);
                    },
                    [&] { Click(kRegisterButton); },
                    [&] {
                      platform::ui::ClearText(Control(kName));
                      Type(kName, u"Eleven");
                    },
                    [&] {
                      // A new name is in the field, so the disabled button can only come from the
                      // ten names already there.
                      registerWithTen = Info(kRegister).enabled;
                      platform::ui::SelectItem(Control(kNames), 0);
                    },
                    [&] { Click(kDelete); },
                    [&] {
                      // Read while the dialog is still on top; after the close, kNames could no
                      // longer be found.
                      list = Info(kNames);
                      customAfterDelete = Ui()->CustomColorMode;
                      Click(kClose);
                    },
                    [&] { Click(IDOK); }},
                   &input);
  EXPECT_TRUE(registerEnabled);
  EXPECT_EQ(registered, 15) << "the tenth entry, after the nine";
  EXPECT_FALSE(registerWithTen);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Two", "Three", "Four", "Five", "Six", "Seven",
                                                   "Eight", "Nine", "Ten"}));
  EXPECT_EQ(customAfterDelete, 255);
  const ColourTable file = ColourFile();
  EXPECT_EQ(Names(file), (std::vector<std::u16string>{u"Two", u"Three", u"Four", u"Five", u"Six",
                                                      u"Seven", u"Eight", u"Nine", u"Ten", u""}));
  // Entry 6 + i now has the Lightness that entry 7 + i had: for i = 0 that is 2, the value given
  // to Two.
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(file[6 + i].Lightness, SHORT(i + 2)) << "values moved too";
  EXPECT_EQ(file[14].Lightness, -7) << "the registered setting's values";
  EXPECT_EQ(file[14].BaseColor, 4);
  // Deleting moves names and values but not the Number field: entries 0 to 15 still hold their own
  // index and entry 16 still holds 255.
  for (size_t i = 0; i < 17; ++i) EXPECT_EQ(file[i].Number, i < 16 ? i : 255) << "numbers stay";
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 255);
}

// Photo is refused although the only registered name here is Warm, so the check covers more than
// the registered entries. A refusal leaves the dialog open and the file byte for byte as it was.
TEST_F(ColourRegistration, ADuplicateNameIsRefusedWithTheMessage) {
  WriteColourFile(WithRegisteredNames(ColourFile(), {u"Warm"}));
  const ColourTable before = ColourFile();
  const auto input = Input([](DriverDevmode& d) { MakeUnregistered(d, 2); });
  std::string field;
  INT_PTR stillOpen = 0;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kRegisterButton); },
                    [&] {
                      field = Info(kName).text;
                      platform::ui::ClearText(Control(kName));
                      Type(kName, u"Photo");
                    },
                    [&] {
                      // The answer is queued before the click because the message box opens while
                      // the click is being handled.
                      platform::ui::QueueMessageBoxAnswer(IDOK);
                      Click(kRegister);
                    },
                    [&] {
                      stillOpen = Describe(Top()).templateId;
                      Click(kClose);
                    },
                    [&] { Click(IDOK); }},
                   &input);
  EXPECT_EQ(field, "Not Registered") << "the name of the setting in use";
  EXPECT_EQ(stillOpen, 6000);
  const auto boxes = platform::ui::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Register Colour Setting");
  EXPECT_EQ(boxes[0].text,
            "A colour setting with this name is already registered. Please enter another name.");
  // The mask drops the icon and default button bits, so only the set of buttons is compared.
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
  EXPECT_EQ(std::memcmp(ColourFile().data(), before.data(), COLOR_FILE_SIZE), 0);
}

// Item 1 of the name list is entry 7. Modify keeps its name, takes Lightness -3 and base colour 4
// from the unregistered setting, closes the dialog and makes the entry the chosen one; entry 6
// must stay as it was.
TEST_F(ColourRegistration, ModifyGivesTheChosenEntryTheUnregisteredValues) {
  WriteColourFile(WithRegisteredNames(ColourFile(), {u"Warm", u"Cool"}));
  const auto input = Input([](DriverDevmode& d) { MakeUnregistered(d, -3); });
  platform::ui::WindowInfo combo;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kRegisterButton); },
                    [&] { platform::ui::SelectItem(Control(kNames), 1); },
                    [&] {
                      EXPECT_EQ(Info(kName).text, "Cool") << "the chosen name";
                      Click(kModify);
                    },
                    [&] {
                      combo = Info(kCustomSetting);
                      Click(IDOK);
                    }},
                   &input);
  EXPECT_EQ(combo.items[size_t(combo.selected)].text, "Cool");
  const ColourTable file = ColourFile();
  EXPECT_EQ(NameOf(file[7]), u"Cool");
  EXPECT_EQ(file[7].Lightness, -3);
  EXPECT_EQ(file[7].BaseColor, 4);
  EXPECT_EQ(file[6].Lightness, 0);
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 7);
}

// The limit counts bytes in the ANSI code page, not characters. Typing is cut off at the character
// that would pass 10 bytes, with one beep, while a paste that is too long is refused as a whole,
// also with one beep.
TEST_F(ColourRegistration, TheNameFieldTakesAtMostTenAnsiBytes) {
  // In code page 932 the characters used here take two bytes each, so five fill the field and the
  // sixth would make 12. The page is set before the sheet opens.
  UseCodePage(932);
  std::string typedWide, pastedWide, typedNarrow;
  size_t beepsWide = 0, beepsPaste = 0, beepsNarrow = 0;
  // No input record is given, so custom has to be clicked first; the register button is disabled
  // in the other modes.
  RunDocumentSheet(
      {[&] { ShowPage(1500); }, [&] { Click(kCustom); }, [&] { Click(kRegisterButton); },
       [&] {
         platform::ui::ClearText(Control(kName));
         // Clearing the records after the text leaves a beep count that belongs to the typing
         // alone.
         platform::ui::ClearRecords();
         Type(kName, u"\u8272\u8a2d\u5b9a\u6696\u8272\u51b7");  // six two-byte characters
         typedWide = Info(kName).text;
         beepsWide = platform::ui::Beeps().size();
         platform::ui::ClearText(Control(kName));
         platform::ui::ClearRecords();
         platform::ui::Paste(Control(kName), u"\u8272\u8a2d\u5b9a\u6696\u8272\u51b7");
         pastedWide = Info(kName).text;
         beepsPaste = platform::ui::Beeps().size();
         // The field is not cleared here: the refused paste has left it empty, so the eleven
         // letters start from nothing and the last is turned away.
         platform::ui::ClearRecords();
         Type(kName, u"abcdefghijk");
         typedNarrow = Info(kName).text;
         beepsNarrow = platform::ui::Beeps().size();
         Click(kClose);
       },
       [&] { Click(IDCANCEL); }});
  EXPECT_EQ(typedWide, "\u8272\u8a2d\u5b9a\u6696\u8272") << "five characters are 10 bytes";
  EXPECT_EQ(beepsWide, 1u);
  EXPECT_EQ(pastedWide, "") << "a paste of twelve bytes is refused whole";
  EXPECT_EQ(beepsPaste, 1u);
  EXPECT_EQ(typedNarrow, "abcdefghij");
  EXPECT_EQ(beepsNarrow, 1u);
}

// Registering succeeds in the table the sheet holds in memory even though the file refuses the
// write. The new name can be chosen and stored in the job, while the file keeps its bytes.
TEST_F(ColourRegistration, AFileThatCannotBeWrittenLeavesOnlyTheSheetsTableChanged) {
  const ColourTable before = ColourFile();
  const auto input = Input([](DriverDevmode& d) { MakeUnregistered(d, 1); });
  std::vector<std::string> combo;
  // Read-only once the sheet has read it (reading makes it writable again).
  RunDocumentSheet({[&] {
                      ShowPage(1500);
                      ASSERT_EQ(::chmod(DriverFile("QD5293color.dat").c_str(), 0444), 0);
                    },
                    [&] { Click(kRegisterButton); },
                    [&] {
                      platform::ui::ClearText(Control(kName));
                      Type(kName, u"Kept");
                    },
                    [&] { Click(kRegister); },
                    [&] {
                      // The dialog has closed, so this reads the page's custom choice, which is
                      // filled from the sheet's table.
                      combo = Items(Info(kCustomSetting));
                      Click(IDOK);
                    }},
                   &input);
  ::chmod(DriverFile("QD5293color.dat").c_str(), 0644);
  EXPECT_EQ(combo, (std::vector<std::string>{"Not Registered", "Kept"}));
  // Kept took entry 6, the first free one, and the job refers to it by that number.
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 6);
  EXPECT_EQ(std::memcmp(ColourFile().data(), before.data(), COLOR_FILE_SIZE), 0);
}

}  // namespace colour_registration_test
}  // namespace
}  // namespace qdtest
