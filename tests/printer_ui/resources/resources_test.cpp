// The resource module holds every dialog template with its controls, every string, icon and
// bitmap the printer interface uses; the help file has a topic for every context id.
#include <fstream>
#include <nlohmann/json.hpp>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// Loads the dialogs, strings, icons and bitmaps of the resource module by their ids, and then
// checks how the loaders treat a module with broken records and whether the help file covers its
// context ids. Range and Join build the id lists, with gaps where an id is not expected. The
// dialog tests create a template without a dialog procedure, look at its controls and destroy it
// again. The help test stands apart from the UiTest fixture and reads the JSON file in the driver
// directory.
std::vector<int> Range(int first, int last, std::vector<int> except = {}) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) {
    if (std::find(except.begin(), except.end(), id) == except.end()) ids.push_back(id);
  }
  return ids;
}

// Keeps order and duplicates; the help test compares the size of a joined list, so the parts given
// there must not overlap.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct Template {
  int id;
  std::vector<int> controls;
};

// Built on the first call and kept. The lists name controls that must exist, so an additional
// control in a template goes unnoticed; a new one has to be added here to be checked.
const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = {
      {1000, Range(1001, 1027, {1009})},
      {1500, Join({Range(1501, 1521), {1523, 1526, 1527, 1528}})},
      {2000, Join({Range(2001, 2026), {IDOK, IDCANCEL}})},
      {2500, Join({Range(2501, 2507), Range(2511, 2525)})},
      {3000, Range(3001, 3007)},
      {3500, Join({{3501, 3504, 3505, 3506, 3507},
                   Range(3516, 3528),
                   Range(3530, 3534),
                   {IDOK, IDCANCEL}})},
      {4000, Join({Range(4001, 4005), {1524, IDOK, IDCANCEL}})},
      {4500, Join({Range(4501, 4516), {IDOK, IDCANCEL}})},
      {5000, Join({Range(5001, 5003), Range(5007, 5047)})},
      {5500, Range(5501, 5524)},
      {6000, Range(6001, 6008)},
      {9100, {9101, 9102, 9103, IDOK, IDCANCEL}},
  };
  return templates;
}

TEST_F(UiTest, EveryTemplateHasTheControlsOfItsPage) {
  for (const Template& t : Templates()) {
    HWND dialog = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(t.id)),
                                     nullptr, nullptr, 0);
    // Stops the test at once, since looking up controls in a dialog that was not created would
    // only add misleading failures.
    ASSERT_NE(dialog, nullptr) << "template " << t.id;
    for (int id : t.controls)
      EXPECT_NE(GetDlgItem(dialog, id), nullptr) << "template " << t.id << " control " << id;
    DestroyWindow(dialog);
  }
}

TEST_F(UiTest, ControlsHaveTheKindsThePagesUse) {
  struct Case {
    int templateId, control;
    const char* kind;
  };
  const Case cases[] = {
      {1000, 1002, "combobox"},
      {1000, 1013, "icon"},
      {1000, 1021, "edit"},
      {1000, 1022, "updown"},
      {1000, 1026, "listbox"},
      {1000, 1027, "ownerdrawbutton"},
      {1500, 1520, "trackbar"},
      {1500, 1502, "radiobutton"},
      {1500, 1515, "checkbox"},
      {2000, 2004, "combobox"},
      {2000, 2023, "ownerdrawbutton"},
      {3500, 3522, "pushbutton"},
      {5000, 5008, "scrollbar"},
      {5000, 5003, "ownerdrawbutton"},
      {4500, 4515, "icon"},
  };
  for (const Case& c : cases) {
    HWND dialog = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(c.templateId)),
                                     nullptr, nullptr, 0);
    // The description has to be taken while the dialog still exists, before DestroyWindow below.
    auto info = platform::ui::Describe(GetDlgItem(dialog, c.control));
    EXPECT_EQ(info.kind, c.kind) << c.templateId << "/" << c.control;
    DestroyWindow(dialog);
  }
  HWND page = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(1000), nullptr, nullptr, 0);
  // Owner drawing of a list box is a property beside its kind, while an owner-drawn button has a
  // kind of its own in the table above.
  EXPECT_TRUE(platform::ui::Describe(GetDlgItem(page, 1026)).ownerDrawn);
  EXPECT_EQ(platform::ui::Describe(GetDlgItem(page, 1013)).imageId, 514);
  DestroyWindow(page);
  HWND detail = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(3500), nullptr, nullptr, 0);
  EXPECT_EQ(platform::ui::Describe(GetDlgItem(detail, 3522)).imageId, 537);
  // With this style the up-down control writes its position into its buddy window by itself.
  EXPECT_NE(GetWindowLongPtrW(GetDlgItem(detail, 3518), GWL_STYLE) & UDS_SETBUDDYINT, 0);
  DestroyWindow(detail);
}

TEST_F(UiTest, EveryStringIconAndBitmapLoads) {
  // Id 122 is left out on purpose: it is the missing string asked for further down.
  for (int id : Join({Range(106, 121), {123, 124, 125}, Range(128, 135), Range(9000, 9003)})) {
    WCHAR text[256];
    EXPECT_GT(LoadStringW(Resources(), static_cast<UINT>(id), text, 256), 0) << "string " << id;
  }
  // Four characters hold three of the text and the terminator, so 0123456789 comes back as 012 and
  // the count returned is 3.
  WCHAR cut[4];
  EXPECT_EQ(LoadStringW(Resources(), 9001, cut, 4), 3)
      << "a short buffer gets a cut, terminated text";
  EXPECT_EQ(std::u16string(cut), u"012");
  const WCHAR* direct = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource's own characters instead
  // of copying them. They need not be terminated, hence the explicit length of 10 below.
  EXPECT_EQ(LoadStringW(Resources(), 9001, reinterpret_cast<LPWSTR>(&direct), 0), 10);
  EXPECT_EQ(std::u16string(direct, 10), u"0123456789");
  WCHAR none[8];
  EXPECT_EQ(LoadStringW(Resources(), 122, none, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  for (int id : Join({{64062},
                      Range(505, 520),
                      Range(532, 535),
                      Range(537, 542),
                      Range(546, 549),
                      Range(551, 556)})) {
    HICON icon = LoadIconW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    EXPECT_NE(icon, nullptr) << "icon " << id;
    // LoadIconW hands out the same handle again, so these icons are not destroyed here.
    EXPECT_EQ(icon, LoadIconW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(id))))
        << "icons are shared";
  }
  HANDLE big = LoadImageW(Resources(), MAKEINTRESOURCEW(505), IMAGE_ICON, 64, 48, 0);
  EXPECT_NE(big, nullptr);
  // LoadImageW without LR_SHARED gives an icon that belongs to the caller, who must destroy it,
  // unlike those from LoadIconW.
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(big)));
  for (int id : Join({Range(700, 715), {720, 721}})) {
    HBITMAP bitmap = LoadBitmapW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    ASSERT_NE(bitmap, nullptr) << "bitmap " << id;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_GT(info.bmWidth, 0);
    // A loaded bitmap belongs to the caller, so each pass deletes its own.
    DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadBitmapW(Resources(), MAKEINTRESOURCEW(799)), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(505)), nullptr) << "no module, no resources";
}

TEST_F(UiTest, BrokenResourceRecordsAreRefused) {
  std::u16string path = platform::ToUtf16(CORRUPT_RESOURCES);
  HMODULE broken = LoadLibraryW(path.c_str());
  ASSERT_NE(broken, nullptr);
  // The x put in beforehand shows that a failed load also empties the buffer, as the check of
  // text[0] expects.
  WCHAR text[16] = u"x";
  EXPECT_EQ(LoadStringW(broken, 1, text, 16), 0) << "a record past the end of the blob";
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(LoadStringW(broken, 2, text, 16), 0) << "a string of an odd byte count";
  EXPECT_EQ(CreateDialogParamW(broken, MAKEINTRESOURCEW(3), nullptr, nullptr, 0), nullptr)
      << "more controls than the template holds";
  EXPECT_EQ(LoadIconW(broken, MAKEINTRESOURCEW(4)), nullptr) << "fewer pixels than the icon's size";
  // DialogBoxParamW reports failure with -1, as 0 could be a dialog's result; no dialog comes up,
  // so the call returns without waiting for input.
  EXPECT_EQ(DialogBoxParamW(broken, MAKEINTRESOURCEW(3), nullptr, nullptr, 0), -1);
  FreeLibrary(broken);
}

TEST(HelpFile, EveryContextIdOfTheHelpTableHasATopic) {
  std::ifstream in(qdtest::DriverDirectory() + "/QD5293help.json");
  ASSERT_TRUE(in);
  nlohmann::json help = nlohmann::json::parse(in);
  // The gaps, such as 7, 406 and 810, are ids without a topic. The list comes to 85 ids.
  std::vector<int> ids = Join({{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13},
                               {101, 102, 103, 104},
                               {201, 202, 204, 205, 206, 301},
                               Range(401, 416, {406}),
                               Range(501, 506),
                               {601, 602},
                               Range(701, 706),
                               Range(801, 819, {810}),
                               Range(901, 912),
                               Range(1001, 1004)});
  for (int id : ids) {
    std::string title, text;
    EXPECT_TRUE(platform::ui::HelpTopic(qdtest::DriverDirectory() + "/QD5293help.json",
                                        static_cast<uint32_t>(id), &title, &text))
        << "context " << id;
    EXPECT_FALSE(title.empty() || text.empty()) << "context " << id;
  }
  // All ids were found above and none is listed twice, so equal counts leave no room for a further
  // topic.
  EXPECT_EQ(help["topics"].size(), ids.size()) << "and no topic that nothing asks for";
}

}  // namespace
}  // namespace uitest
