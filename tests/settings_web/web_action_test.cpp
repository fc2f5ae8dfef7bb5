// The page's requests read into actions, and performed on the topmost window only.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/commctrl.h"
#include "platform/text.h"
#include "settings_web/sheet_state.h"
#include "settings_web/web_action.h"
#include "ui_test_support.h"

namespace settings_web {
namespace {

using nlohmann::json;

// Reads the page's JSON requests into WebActions, performs them on live dialogs and checks what
// the dialogs and SheetState then show. ParseWebAction judges only the form of a request and needs
// no window; PerformWebAction looks at the windows and may still refuse a well-formed action. Both
// return false and give the reason in the error text. The dialog tests go through both steps:
// Parsed makes the action, PerformWebAction carries it out, and the controls and the Recorder's
// messages show the effect. Controls are named by the text of their handles, and just those of the
// topmost window can be reached.
TEST(WebAction, ReadsEveryKindOfRequest) {
  WebAction a;
  std::string error;
  ASSERT_TRUE(ParseWebAction(json::parse(R"({"type":"click","control":"42"})"), &a, &error))
      << error;
  EXPECT_EQ(a.type, WebActionType::Click);
  EXPECT_EQ(a.control, "42");
  ASSERT_TRUE(
      ParseWebAction(json::parse(R"({"type":"select","control":"7","index":3})"), &a, &error));
  EXPECT_EQ(a.index, 3);
  // The same WebAction is reused throughout. Its control was "7" after the select above, so the
  // empty control below shows that parsing clears what an earlier request left.
  ASSERT_TRUE(ParseWebAction(json::parse(R"({"type":"type","text":"25\u00b0"})"), &a, &error));
  EXPECT_EQ(a.text, u"25\u00b0");
  EXPECT_TRUE(a.control.empty()) << "typing goes to the focused control";
  ASSERT_TRUE(
      ParseWebAction(json::parse(R"({"type":"key","key":"Tab","shift":true})"), &a, &error));
  EXPECT_EQ(a.key, VK_TAB);
  EXPECT_TRUE(a.shift);
  EXPECT_FALSE(a.ctrl);
  // Virtual-key codes of letters equal the capital letters, so a lower-case "c" has to become 'C'.
  ASSERT_TRUE(ParseWebAction(json::parse(R"({"type":"key","key":"c","ctrl":true})"), &a, &error));
  EXPECT_EQ(a.key, static_cast<UINT>('C'));
  // The thumb code comes with a position, which may be negative; the page-down request below does
  // without one.
  ASSERT_TRUE(ParseWebAction(
      json::parse(R"({"type":"scroll","control":"9","code":"thumb","position":-4})"), &a, &error));
  EXPECT_EQ(a.code, SB_THUMBPOSITION);
  EXPECT_EQ(a.position, -4);
  ASSERT_TRUE(ParseWebAction(json::parse(R"({"type":"scroll","control":"9","code":"pagedown"})"),
                             &a, &error));
  EXPECT_EQ(a.code, SB_PAGEDOWN);
  ASSERT_TRUE(ParseWebAction(json::parse(R"({"type":"page","index":2})"), &a, &error));
  EXPECT_EQ(a.type, WebActionType::Page);
}

TEST(WebAction, RefusesMalformedRequestsWithTheReason) {
  // Each row holds a request and a part of the reason expected. The big numbers are integers in
  // JSON but do not fit, and a plain conversion would turn them into believable values: 4294967296
  // is 2^32 and would become 0 in 32 bits, 18446744073709551615 would become -1, and
  // 18446744073709551614 would become -2. The key rows show that a bare letter is no key, that
  // ctrl does not take a digit, and that alt does not take a named key.
  const char* cases[][2] = {
      {R"([1,2])", "a JSON object"},
      {R"({})", "needs a \"type\""},
      {R"({"type":"drag"})", "unknown action type"},
      {R"({"type":"click"})", "needs a \"control\""},
      {R"({"type":"click","control":42})", "a handle in a string"},
      {R"({"type":"select","control":"1"})", "\"index\" must be an integer"},
      {R"({"type":"select","control":"1","index":4294967296})", "\"index\" must be an integer"},
      {R"({"type":"select","control":"1","index":18446744073709551615})",
       "\"index\" must be an integer"},
      {R"({"type":"page","index":9223372036854775808})", "\"index\" must be an integer"},
      {R"({"type":"scroll","control":"9","code":"thumb","position":18446744073709551614})",
       "\"position\" must be an integer"},
      {R"({"type":"page","index":"2"})", "\"index\" must be an integer"},
      {R"({"type":"type","text":5})", "\"text\" must be a string"},
      {R"({"type":"key","key":"F13"})", "unknown key"},
      {R"({"type":"key","key":"a"})", "unknown key"},
      {R"({"type":"key","key":"5","ctrl":true})", "unknown key"},
      {R"({"type":"key","key":"Tab","alt":true})", "alt goes with a letter or digit"},
      {R"({"type":"scroll","control":"1","code":"sideways"})", "unknown scroll code"},
      {R"({"type":"scroll","control":"1","code":"thumb"})", "\"position\" must be an integer"},
  };
  for (const auto& c : cases) {
    WebAction a;
    std::string error;
    // Each request is valid JSON, or json::parse would throw, so the refusal comes from
    // ParseWebAction itself.
    EXPECT_FALSE(ParseWebAction(json::parse(c[0]), &a, &error)) << c[0];
    EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << ": " << error;
  }
}

class WebActionOnDialogs : public uitest::UiTest {};

WebAction Parsed(const std::string& text) {
  WebAction a;
  std::string error;
  EXPECT_TRUE(ParseWebAction(json::parse(text), &a, &error)) << error;
  return a;
}

// The quotes are part of the result, so callers join it straight after "control":. A handle sent
// as a bare number is refused.
std::string On(HWND control) { return "\"" + HandleName(control) + "\""; }

TEST_F(WebActionOnDialogs, ActsOnTheTopmostWindowsControlsAsTheUser) {
  uitest::Recorder first, second;
  // Both dialogs stay open. The one opened last is on top, which puts the controls of the first
  // out of reach though their handles are real.
  HWND below = uitest::OpenDialog(9100, &first);
  HWND top = uitest::OpenDialog(4500, &second);
  ASSERT_EQ(platform::ui::TopmostWindow(), top);
  std::string error;

  EXPECT_FALSE(PerformWebAction(
      Parsed(R"({"type":"click","control":)" + On(GetDlgItem(below, 9103)) + "}"), &error));
  EXPECT_EQ(error, "that control is not on the topmost window");
  EXPECT_EQ(IsDlgButtonChecked(below, 9103), BST_UNCHECKED);
  EXPECT_FALSE(PerformWebAction(Parsed(R"({"type":"click","control":"12345"})"), &error))
      << "a made-up handle";

  HWND width = GetDlgItem(top, 4502);
  // Typing goes to the focused control, so the click comes first, and End puts the caret behind
  // the text. The field then goes from "12" to "123", back to "12" with Backspace, on to "1245",
  // and the paste makes it "12456".
  SetWindowTextW(width, u"12");
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"click","control":)" + On(width) + "}"), &error))
      << error;
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"End"})"), &error)) << error;
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"type","text":"3"})"), &error)) << error;
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"Backspace"})"), &error)) << error;
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"type","text":"45"})"), &error)) << error;
  EXPECT_EQ(uitest::TextOf(width), u"1245");
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"paste","text":"6"})"), &error)) << error;
  EXPECT_EQ(uitest::TextOf(width), u"12456");

  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"Tab"})"), &error)) << error;
  EXPECT_NE(GetFocus(), width) << "Tab moves the focus as the dialog manager does";

  HWND inches = GetDlgItem(top, 4513);
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"click","control":)" + On(inches) + "}"), &error))
      << error;
  EXPECT_EQ(IsDlgButtonChecked(top, 4513), BST_CHECKED);
  // The click above left the focus on this button. Disabling it takes the focus away, which the
  // Escape step at the end depends on.
  EnableWindow(inches, FALSE);
  EXPECT_FALSE(
      PerformWebAction(Parsed(R"({"type":"click","control":)" + On(inches) + "}"), &error));
  EXPECT_EQ(error, "control 4513 is disabled");
  // The control is enabled and on the topmost window, so the refusal is about its kind: an edit
  // field has nothing to select.
  EXPECT_FALSE(PerformWebAction(
      Parsed(R"({"type":"select","control":)" + On(width) + R"(,"index":0})"), &error));
  EXPECT_EQ(error, "control 4502 is not a list or combo box");
  EXPECT_FALSE(PerformWebAction(Parsed(R"({"type":"page","index":0})"), &error));
  EXPECT_EQ(error, "the topmost window is not a property sheet");

  // The Escape key is the dialog's Cancel, also when the control that had the focus has
  // been disabled.
  EXPECT_EQ(GetFocus(), nullptr);
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"Escape"})"), &error)) << error;
  EXPECT_EQ(second.CommandCodes(IDCANCEL).size(), 1u);
}

TEST_F(WebActionOnDialogs, AltWithAMnemonicAndTheCaptionsHelpButtonActAsOnTheDesktop) {
  uitest::Recorder recorder;
  HWND dialog = uitest::OpenDialog(4500, &recorder);
  std::string error;
  // The mnemonic is found in either letter case: "i" and "L" both work. A button is chosen by it,
  // while a label passes the focus on to its field.
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"i","alt":true})"), &error)) << error;
  EXPECT_EQ(IsDlgButtonChecked(dialog, 4513), BST_CHECKED) << "\"&Inches\" chosen";
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"L","alt":true})"), &error)) << error;
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 4507)) << "\"&Length:\" focuses its field";
  // Alt with a digit is well formed, so Parsed accepts it; the refusal comes when no control turns
  // out to have that mnemonic.
  EXPECT_FALSE(PerformWebAction(Parsed(R"({"type":"key","key":"9","alt":true})"), &error));
  EXPECT_EQ(error, "no control of the topmost window takes that mnemonic");

  const nlohmann::ordered_json before = SheetState(nullptr);
  EXPECT_EQ(before["windows"][0]["captionHelp"], true);
  EXPECT_EQ(before["windows"][0]["helpMode"], false);
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"contexthelp"})"), &error)) << error;
  EXPECT_EQ(SheetState(nullptr)["windows"][0]["helpMode"], true);
  HWND millimetres = GetDlgItem(dialog, 4512);
  ASSERT_TRUE(
      PerformWebAction(Parsed(R"({"type":"click","control":)" + On(millimetres) + "}"), &error))
      << error;
  EXPECT_EQ(IsDlgButtonChecked(dialog, 4512), BST_UNCHECKED) << "the click asked for help only";
  EXPECT_EQ(recorder.Of(WM_HELP).size(), 1u);
  // With the first dialog gone, the one opened next is the only window, and its caption has no
  // help button.
  DestroyWindow(dialog);
  uitest::Recorder plain;
  uitest::OpenDialog(9100, &plain);
  EXPECT_FALSE(PerformWebAction(Parsed(R"({"type":"contexthelp"})"), &error));
  EXPECT_EQ(error, "the topmost window has no help button in its caption");
}

TEST_F(WebActionOnDialogs, ACombosListOpensAndClosesAsTheUserDoesIt) {
  uitest::Recorder recorder;
  HWND dialog = uitest::OpenDialog(2000, &recorder);
  HWND fonts = GetDlgItem(dialog, 2009);
  // Empties the list first, so that the indexes are known: 2 is "Mono".
  SendMessageW(fonts, CB_RESETCONTENT, 0, 0);
  for (const char16_t* name : {u"Serif", u"Sans", u"Mono"}) {
    SendMessageW(fonts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  std::string error;
  auto dropped = [&] { return SendMessageW(fonts, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"drop","open":true,"control":)" + On(fonts) + "}"),
                               &error))
      << error;
  EXPECT_TRUE(dropped());
  // As with a user's click, the combo box gets the focus before its list drops, so this
  // notification must be the very first.
  EXPECT_EQ(recorder.CommandCodes(2009).front(), CBN_SETFOCUS);
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"select","index":2,"control":)" + On(fonts) + "}"),
                               &error))
      << error;
  EXPECT_FALSE(dropped()) << "a choice closes the list";
  EXPECT_EQ(SendMessageW(fonts, CB_GETCURSEL, 0, 0), 2);
  // The drop and the change need only be among the notifications, but the closing of the list must
  // come last.
  const auto codes = recorder.CommandCodes(2009);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_DROPDOWN), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
  EXPECT_EQ(codes.back(), CBN_CLOSEUP);

  // Opens the list again, since Escape acts on the list only while it is down; with no list open
  // it is the dialog's Cancel.
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"drop","open":true,"control":)" + On(fonts) + "}"),
                               &error));
  ASSERT_TRUE(PerformWebAction(Parsed(R"({"type":"key","key":"Escape"})"), &error)) << error;
  EXPECT_FALSE(dropped());
  EXPECT_TRUE(recorder.CommandCodes(IDCANCEL).empty()) << "Escape closed the list, not the dialog";
  EXPECT_FALSE(PerformWebAction(
      Parsed(R"({"type":"drop","open":true,"control":)" + On(GetDlgItem(dialog, 2013)) + "}"),
      &error));
  EXPECT_EQ(error, "control 2013 is not a combo box");
}

TEST_F(WebActionOnDialogs, StateShowsTheWindowsControlsInPixelsWithTheirPictures) {
  uitest::Recorder recorder;
  HWND dialog = uitest::OpenDialog(4500, &recorder);
  // These steps give the state something to show that differs from the template: a text, a check
  // mark, a hidden control, a disabled one and one beep.
  SetWindowTextW(GetDlgItem(dialog, 4502), u"210.0");
  CheckDlgButton(dialog, 4512, BST_CHECKED);
  ShowWindow(GetDlgItem(dialog, 4516), SW_HIDE);
  EnableWindow(GetDlgItem(dialog, 4513), FALSE);
  MessageBeep(MB_OK);
  ImageStore pictures;
  const nlohmann::ordered_json state = SheetState(&pictures);
  ASSERT_EQ(state["windows"].size(), 1u);
  const auto& window = state["windows"][0];
  EXPECT_EQ(window["templateId"], 4500);
  EXPECT_EQ(window["topmost"], true);
  // A dialog unit is a quarter of the base width and an eighth of the base height, here 6 and 13
  // pixels. The width is 230 * 6 / 4 = 345. For the y below, 9 * 13 = 117, and adding 4 before
  // dividing by 8 rounds 14.6 up to 15.
  EXPECT_EQ(window["width"], 230 * 6 / 4) << "dialog units scaled by the base units";
  EXPECT_EQ(state["beeps"], 1u);
  // The lambda returns a value, so it cannot use FAIL, which returns nothing; ADD_FAILURE reports
  // the missing control instead.
  auto find = [&](int id) {
    for (const auto& c : window["controls"]) {
      if (c["id"] == id) return c;
    }
    ADD_FAILURE() << "no control " << id;
    return nlohmann::ordered_json{};
  };
  const auto width = find(4502);
  EXPECT_EQ(width["kind"], "edit");
  EXPECT_EQ(width["text"], "210.0");
  EXPECT_EQ(width["x"], 44 * 6 / 4);
  EXPECT_EQ(width["y"], (9 * 13 + 4) / 8);
  EXPECT_EQ(width["handle"], HandleName(GetDlgItem(dialog, 4502)));
  EXPECT_EQ(find(4512)["checked"], 1);
  EXPECT_EQ(find(4513)["enabled"], false);
  EXPECT_EQ(find(4516)["visible"], false);
  EXPECT_EQ(find(4503)["kind"], "updown");
  // The up-down control names the edit field it belongs to by the same handle text that the field
  // has in its own entry.
  EXPECT_EQ(find(4503)["buddy"], HandleName(GetDlgItem(dialog, 4502)));
  const auto shape = find(4515);
  EXPECT_EQ(shape["kind"], "icon");
  ASSERT_TRUE(shape.contains("picture"));
  auto png = pictures.Get(shape["picture"].get<std::string>());
  ASSERT_NE(png, nullptr) << "the icon as a PNG picture";
  // A PNG file starts with one byte that is not text, followed by the letters "PNG", hence the
  // offset of 1.
  EXPECT_EQ(png->substr(1, 3), "PNG");
}

}  // namespace
}  // namespace settings_web
