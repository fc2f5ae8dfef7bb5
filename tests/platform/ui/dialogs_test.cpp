// Dialogs: modal loops driven by the host's pump (nested ones too), cancelling when no
// action comes, the messages of creation and destruction, window data and the parent chain.
#include "ui_test_support.h"

namespace uitest {
namespace {

using platform::ui::Click;
using platform::ui::FindControl;
using platform::ui::TopmostWindow;

// Ends on OK and Cancel with their ids.
INT_PTR EndingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // These two commands are answered before the recorder sees them, so tests check them by the
  // dialog's result and not by recorded events. The low word is the control id; the notification
  // code in the high word is not looked at.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return Recorder::Procedure(dialog, message, wParam, lParam);
}

// A script of user actions: the pump performs one per call.
class Script {
 public:
  // Actions run in the order they were added. They usually capture the test's locals by reference,
  // so those must live until the modal call has returned.
  void Add(std::function<void()> action) { actions_.push_back(std::move(action)); }
  // The pump returns false once the actions are used up, which is what makes a modal loop that is
  // still open cancel its dialog. It captures this script by pointer, so the script must outlive
  // each modal call that uses it.
  void Install() {
    platform::ui::SetPump([this] {
      if (next_ >= actions_.size()) return false;
      // The index moves on before the action runs. An action may open a nested modal dialog whose
      // loop calls the pump again, and that call must get the next action, not the same one.
      actions_[next_++]();
      return true;
    });
  }
  // Counts actions started. Once the modal call has returned they have finished too, so a test can
  // tell whether its whole script was played.
  size_t done() const { return next_; }

 private:
  std::vector<std::function<void()>> actions_;
  size_t next_ = 0;
};

TEST_F(UiTest, ModalDialogRunsUntilEndDialogAndIsThenDestroyed) {
  Recorder recorder;
  Script script;
  HWND seen = nullptr;
  script.Add([&] {
    // The handle has to be fetched inside the loop: DialogBoxParamW returns only the result, and
    // by then the window no longer exists.
    seen = TopmostWindow();
    Click(FindControl(seen, 4004));
  });
  script.Add([&] { Click(FindControl(TopmostWindow(), IDOK)); });
  script.Install();
  INT_PTR result = DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4000), nullptr, EndingProcedure,
                                   reinterpret_cast<LPARAM>(&recorder));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(script.done(), 2u);
  EXPECT_EQ(seen, recorder.window);
  EXPECT_FALSE(IsWindow(recorder.window)) << "a modal dialog is gone when its call returns";
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events.front().message, WM_INITDIALOG);
  EXPECT_EQ(recorder.CommandCodes(4004), std::vector<UINT>{BN_CLICKED});
  auto last = recorder.events.back().message;
  EXPECT_TRUE(last == WM_DESTROY || last == WM_NCDESTROY);
}

TEST_F(UiTest, NestedModalDialogGetsTheActionsUntilItEnds) {
  Recorder outer, inner;
  INT_PTR innerResult = 0;
  // The inner dialog runs inside the outer one's WM_COMMAND, so the first action's Click does not
  // return until the inner dialog has ended. Action 1 opens it, 2 probes both windows, 3 ends the
  // inner one with OK, and 4 cancels the outer one.
  outer.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, bool* handled) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == 3533) {
      innerResult = DialogBoxParamW(Resources(), MAKEINTRESOURCEW(9100), dialog, EndingProcedure,
                                    reinterpret_cast<LPARAM>(&inner));
      *handled = true;
      return TRUE;
    }
    return FALSE;
  };
  Script script;
  HWND outerWindow = nullptr;
  // Starts as true so that the final check fails if the second action never ran.
  bool outerReachable = true;
  script.Add([&] {
    outerWindow = TopmostWindow();
    Click(FindControl(outerWindow, 3533));
  });
  script.Add([&] {
    EXPECT_EQ(TopmostWindow(), inner.window);
    EXPECT_FALSE(IsWindowEnabled(outerWindow)) << "the owner waits while its modal dialog is open";
    // The control itself was not disabled; the click must fail because its dialog is.
    outerReachable = Click(FindControl(outerWindow, 3530));
    Click(FindControl(TopmostWindow(), 9103));
  });
  script.Add([&] { Click(FindControl(TopmostWindow(), IDOK)); });
  script.Add([&] {
    EXPECT_EQ(TopmostWindow(), outerWindow);
    Click(FindControl(TopmostWindow(), IDCANCEL));
  });
  script.Install();
  INT_PTR result = DialogBoxParamW(Resources(), MAKEINTRESOURCEW(3500), nullptr, EndingProcedure,
                                   reinterpret_cast<LPARAM>(&outer));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_FALSE(outerReachable);
  EXPECT_EQ(inner.CommandCodes(9103), std::vector<UINT>{BN_CLICKED});
  EXPECT_EQ(script.done(), 4u);
}

TEST_F(UiTest, TheOwnerOfAModalDialogIsDeactivatedAndActivatedAgain) {
  Recorder owner;
  HWND window = OpenDialog(3000, &owner);
  owner.events.clear();
  // The owner given is a control inside the dialog, but the activation messages are expected at
  // the dialog itself. No script is installed, so the modal dialog is cancelled without any user
  // action.
  DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4000), Item(window, 3001), EndingProcedure, 0);
  std::vector<WORD> states;
  // The low word of the activation value is the state, so the cast drops anything above it before
  // comparing.
  for (const Event& e : owner.Of(WM_ACTIVATE)) states.push_back(static_cast<WORD>(e.code));
  EXPECT_EQ(states, (std::vector<WORD>{WA_INACTIVE, WA_ACTIVE}));
  EXPECT_TRUE(IsWindowEnabled(window));
}

// Handles no message and never calls EndDialog, so a dialog using it can end only by the modal
// loop giving up.
INT_PTR Stubborn(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(UiTest, WithoutFurtherActionsAModalDialogIsCancelled) {
  // Three ways out without user actions: the procedure answers Cancel itself, the loop ends a
  // dialog that ignores Cancel, and a missing template gives -1, which differs from any button id
  // used here.
  EXPECT_EQ(DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4000), nullptr, EndingProcedure, 0),
            IDCANCEL);
  EXPECT_EQ(DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4000), nullptr, Stubborn, 0), IDCANCEL)
      << "even a dialog that ignores Cancel returns";
  EXPECT_EQ(DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4321), nullptr, Stubborn, 0), -1)
      << "no such template";
  EXPECT_TRUE(platform::ui::TopLevelWindows().empty());
}

TEST_F(UiTest, KeysOfTheDialogManager) {
  Recorder recorder;
  Script script;
  // Enter is pressed in field 4502, not on the button, so the IDOK result shows that the dialog
  // manager passed it to the default button.
  script.Add([&] { platform::ui::PressKey(FindControl(TopmostWindow(), 4502), VK_RETURN); });
  script.Install();
  EXPECT_EQ(DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4500), nullptr, EndingProcedure,
                            reinterpret_cast<LPARAM>(&recorder)),
            IDOK)
      << "Enter presses the default button";
  Script escape;
  escape.Add([&] { platform::ui::PressKey(nullptr, VK_ESCAPE); });
  // Installing the second script replaces the pump of the first, whose single action is already
  // used up.
  escape.Install();
  EXPECT_EQ(DialogBoxParamW(Resources(), MAKEINTRESOURCEW(4500), nullptr, EndingProcedure, 0),
            IDCANCEL);
}

// Alt+key: the control whose text marks the key takes it, searching on from the focus. The
// print detail dialog has "&Left" and "&Line:" sharing L, which then only move the focus.
TEST_F(UiTest, AltAndAMnemonicActAsTheControlThatMarksTheKey) {
  Recorder recorder;
  HWND dialog = OpenDialog(3500, &recorder);
  ASSERT_NE(dialog, nullptr);
  struct Step {
    char16_t key;
    bool taken;
    int focused;  // the control with the focus afterwards
    int clicked;  // the BN_CLICKED it sent, 0: none
  };
  // The order of the steps matters, because the search begins at the focus left by the step
  // before. From 3533 the first L wraps round to 3504; from there the second L goes on to the
  // label and so to combo box 3532. The mix of small and capital letters shows that case is
  // ignored.
  const Step steps[] = {
      {u'r', true, 3505, 3505},  // the radio button "&Right": focused and chosen
      {u'M', true, 3517, 0},     // the label "Binding &margin:" focuses its edit
      {u'f', true, 3530, 3530},  // the check box "&Frame around the pages"
      {u'd', true, 3533, 3533},  // the push button "&Defaults"
      {u'l', true, 3504, 0},     // "&Left" and "&Line:": the next one after the focus ...
      {u'L', true, 3532, 0},     // ... then the other, whose combo box takes the focus
      {u'q', false, 3532, 0},    // no control has Q: a beep, nothing moves
  };
  for (const Step& step : steps) {
    recorder.events.clear();
    // The list of beeps grows over the whole test, so each step looks only at the difference.
    const size_t beeps = platform::ui::Beeps().size();
    EXPECT_EQ(platform::ui::PressMnemonic(dialog, step.key), step.taken) << char(step.key);
    HWND focus = GetFocus();
    // The focus may sit in the edit field inside a combo box, which has id 0 here; its parent then
    // carries the id the table names.
    if (GetDlgCtrlID(focus) == 0 && GetParent(focus) != nullptr)
      focus = GetParent(focus);  // a combo's field
    EXPECT_EQ(GetDlgCtrlID(focus), step.focused) << char(step.key);
    std::vector<int> clicked;
    for (const Event& e : recorder.Of(WM_COMMAND)) {
      if (e.code == BN_CLICKED) clicked.push_back(e.id);
    }
    // The whole list is compared, so a second click or one from another control fails the step as
    // well.
    EXPECT_EQ(clicked, step.clicked == 0 ? std::vector<int>{} : std::vector<int>{step.clicked})
        << char(step.key);
    EXPECT_EQ(platform::ui::Beeps().size() - beeps, step.taken ? 0u : 1u) << char(step.key);
  }
  // 3505 was checked by the first step. The shared L later moved the focus to 3504 without a
  // click, so the check must not have moved with it.
  EXPECT_EQ(IsDlgButtonChecked(dialog, 3505), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 3504), BST_UNCHECKED) << "a shared key only focuses";
  EnableWindow(Item(dialog, 3530), FALSE);
  EXPECT_FALSE(platform::ui::PressMnemonic(dialog, u'f')) << "a disabled control takes no key";
  // Without Alt a key is a mnemonic too where the focused control takes no characters.
  platform::ui::TypeText(Item(dialog, 3504), u"r");
  EXPECT_EQ(GetFocus(), Item(dialog, 3505)) << "typed on a radio button";
  platform::ui::TypeText(Item(dialog, 3517), u"r");
  EXPECT_EQ(GetFocus(), Item(dialog, 3517)) << "an edit takes its characters";
  DestroyWindow(dialog);
}

// The caption's help button: shown by dialogs made with it; pressing it makes the next click
// a help request for the control clicked, and only the next one.
TEST_F(UiTest, TheCaptionsHelpButtonTurnsTheNextClickIntoAHelpRequest) {
  Recorder plain;
  HWND warning = OpenDialog(9100, &plain);
  EXPECT_FALSE(platform::ui::Describe(warning).captionHelp);
  EXPECT_FALSE(platform::ui::PressCaptionHelp(warning)) << "a caption without the button";
  DestroyWindow(warning);
  Recorder recorder;
  HWND dialog = OpenDialog(4500, &recorder);
  EXPECT_TRUE(platform::ui::Describe(dialog).captionHelp);
  ASSERT_TRUE(platform::ui::PressCaptionHelp(dialog));
  EXPECT_TRUE(platform::ui::Describe(dialog).helpMode);
  HWND inches = Item(dialog, 4513);
  std::vector<int> helped;
  // Only WM_HELP is claimed through handled; all other messages keep their usual treatment, so the
  // later real click can still check the button.
  recorder.handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
    if (message != WM_HELP) return FALSE;
    helped.push_back(reinterpret_cast<const HELPINFO*>(lParam)->iCtrlId);
    *handled = true;
    return TRUE;
  };
  // The first click is turned into WM_HELP for 4513 and uses up help mode. The second one checks
  // the button and adds no help request, so the list stays at one entry.
  EXPECT_TRUE(Click(inches));
  EXPECT_EQ(helped, std::vector<int>{4513});
  EXPECT_EQ(IsDlgButtonChecked(dialog, 4513), BST_UNCHECKED) << "the click only asked for help";
  EXPECT_FALSE(platform::ui::Describe(dialog).helpMode);
  EXPECT_TRUE(Click(inches));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 4513), BST_CHECKED) << "the next click is a click";
  EXPECT_EQ(helped.size(), 1u);
  ASSERT_TRUE(platform::ui::PressCaptionHelp(dialog));
  platform::ui::PressKey(Item(dialog, 4502), VK_END);
  EXPECT_FALSE(platform::ui::Describe(dialog).helpMode) << "any other action ends help mode";
  DestroyWindow(dialog);
}

TEST_F(UiTest, WindowDataParentChainAndDestructionOrder) {
  Recorder recorder;
  HWND dialog = OpenDialog(9100, &recorder);
  HWND box = Item(dialog, 9103);
  EXPECT_EQ(GetParent(box), dialog);
  EXPECT_EQ(GetDlgCtrlID(box), 9103);
  EXPECT_EQ(TextOf(dialog), u"Duplex Printing at 600 dpi");
  // SetWindowLongPtrW returns the previous value, which is 0 because nothing was stored before.
  EXPECT_EQ(SetWindowLongPtrW(dialog, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_USERDATA), 1234);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC),
            reinterpret_cast<LONG_PTR>(&Recorder::Procedure));
  // The TRUE returned by a dialog procedure says only that the message was handled. The answer for
  // the sender travels in DWLP_MSGRESULT, so SendMessageW must yield 77 and not 1.
  recorder.handler = [](HWND d, UINT message, WPARAM, LPARAM, bool* handled) -> INT_PTR {
    if (message != WM_NOTIFY) return FALSE;
    SetWindowLongPtrW(d, DWLP_MSGRESULT, 77);
    *handled = true;
    return TRUE;
  };
  NMHDR header{box, 9103, 12345};
  EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, 9103, reinterpret_cast<LPARAM>(&header)), 77)
      << "a dialog answers through DWLP_MSGRESULT";
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // worked; hence FALSE first and TRUE second.
  EXPECT_FALSE(EnableWindow(box, FALSE)) << "it was enabled";
  EXPECT_TRUE(EnableWindow(box, TRUE)) << "it was disabled";
  bool childAliveAtDestroy = false;
  recorder.handler = [&](HWND, UINT message, WPARAM, LPARAM, bool*) -> INT_PTR {
    // Whether the control still exists has to be sampled during WM_DESTROY, since both windows are
    // gone once DestroyWindow returns. The flag starts as false, so a WM_DESTROY that never
    // arrives fails the test too.
    if (message == WM_DESTROY) childAliveAtDestroy = IsWindow(box) != FALSE;
    return FALSE;
  };
  // Emptied just before the destruction so that the first event left is the first message
  // DestroyWindow causes.
  recorder.events.clear();
  ASSERT_TRUE(DestroyWindow(dialog));
  EXPECT_TRUE(childAliveAtDestroy) << "a dialog can still reach its controls in WM_DESTROY";
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(box));
  // A message to a destroyed window is answered with 0.
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), 0);
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events.front().message, WM_DESTROY);
}

}  // namespace
}  // namespace uitest
