// The page's requests answered from another thread while the modal loops run: the state
// after each action, a dialog an action opens on top, and the final state once it ends.
#include <gtest/gtest.h>

#include <thread>

#include "settings_web/sheet_bridge.h"
#include "settings_web/sheet_state.h"
#include "ui_test_support.h"

namespace settings_web {
namespace {

using nlohmann::json;

class SheetBridgeTest : public uitest::UiTest {};

// The handle of the control with that id on the topmost window of a state.
std::string ControlIn(const json& state, int id) {
  for (const auto& w : state["windows"]) {
    if (w["topmost"] != true) continue;
    for (const auto& c : w["controls"]) {
      if (c["id"] == id) return c["handle"];
    }
  }
  return "";
}

WebAction Click(const std::string& handle) {
  WebAction a;
  a.type = WebActionType::Click;
  a.control = handle;
  return a;
}

// A dialog whose check box opens a second, modal dialog; OK and Cancel end each.
INT_PTR Opening(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == 9103) {
    DialogBoxParamW(uitest::Resources(), MAKEINTRESOURCEW(4500), dialog, Opening, 0);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) {
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

TEST_F(SheetBridgeTest, AnswersEachActionWithTheStateItLeavesUntilTheDialogEnds) {
  ImageStore pictures;
  SheetBridge bridge(&pictures);
  platform::ui::SetPump([&bridge] { return bridge.Pump(); });
  std::vector<json> answers;
  std::thread page([&] {
    json state = json::parse(bridge.Submit(WebAction{}));
    answers.push_back(state);
    state = json::parse(bridge.Submit(Click(ControlIn(state, 9103))));
    answers.push_back(state);  // the nested dialog is open and on top
    state = json::parse(bridge.Submit(Click(ControlIn(state, IDCANCEL))));
    answers.push_back(state);  // back on the first dialog
    WebAction refused = Click("1");
    answers.push_back(json::parse(bridge.Submit(refused)));
    answers.push_back(json::parse(bridge.Submit(Click(ControlIn(state, IDOK)))));
    answers.push_back(json::parse(bridge.Submit(WebAction{})));  // after the end
  });
  const INT_PTR result =
      DialogBoxParamW(uitest::Resources(), MAKEINTRESOURCEW(9100), nullptr, Opening, 0);
  bridge.Finish(result == IDOK ? "ok" : "cancel", "done");
  page.join();
  platform::ui::SetPump(nullptr);

  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0]["windows"][0]["templateId"], 9100);
  EXPECT_EQ(answers[0]["sequence"], 0);
  ASSERT_EQ(answers[1]["windows"].size(), 2u);
  EXPECT_EQ(answers[1]["windows"][1]["templateId"], 4500);
  EXPECT_EQ(answers[1]["windows"][1]["topmost"], true);
  EXPECT_EQ(answers[1]["windows"][0]["topmost"], false) << "the owner is disabled under it";
  ASSERT_EQ(answers[2]["windows"].size(), 1u);
  EXPECT_EQ(answers[2]["sequence"], 2);
  EXPECT_EQ(answers[3]["error"], "that control is not on the topmost window");
  EXPECT_EQ(answers[3]["ended"], nullptr);
  EXPECT_EQ(answers[4]["ended"], "ok");
  EXPECT_EQ(answers[4]["outcome"], "done");
  EXPECT_EQ(answers[5], answers[4]);
}

TEST_F(SheetBridgeTest, CancelFromAnotherThreadEndsEveryOpenDialog) {
  ImageStore pictures;
  SheetBridge bridge(&pictures);
  platform::ui::SetPump([&bridge] { return bridge.Pump(); });
  json nested;
  std::thread page([&] {
    json state = json::parse(bridge.Submit(WebAction{}));
    nested = json::parse(bridge.Submit(Click(ControlIn(state, 9103))));
    bridge.Cancel();
    EXPECT_EQ(json::parse(bridge.Submit(WebAction{}))["ended"], "cancel");
  });
  const INT_PTR result =
      DialogBoxParamW(uitest::Resources(), MAKEINTRESOURCEW(9100), nullptr, Opening, 0);
  bridge.Finish("cancel", "cancelled");
  page.join();
  platform::ui::SetPump(nullptr);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(nested["windows"].size(), 2u);
  EXPECT_TRUE(platform::ui::TopLevelWindows().empty());
}

}  // namespace
}  // namespace settings_web
