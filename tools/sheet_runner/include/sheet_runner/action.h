// The user actions and checks of a sheet script, one per line: what a person does to the
// topmost window of the property sheets (switch page, click, select, type, paste, scroll,
// answer a message box, OK, Cancel, Apply) and what they would see. A front end builds the
// same actions from its own input.
//
// Lines:
//   page ID                          switch to the page of template ID
//   click ID                         click a control (a button, or focus another control)
//   select ID value=N                choose the item whose data is N
//   select ID text="..."             choose the item with that text
//   type ID "text"                   type the text, one WM_CHAR per character
//   clear ID                         select all of the field's text and delete it
//   paste ID "text"                  put the text on the clipboard and paste it
//   scroll ID up|down|pageup|pagedown|thumb=N   trackbars, scroll bars, list boxes (by
//                                    items: thumb=N puts item N at the top), up-down controls
//   focus ID                         give the control the focus
//   key KEY                          a key on the focused control of the topmost window:
//                                    tab, enter, escape, space, up, down, left, right, home,
//                                    end, pageup, pagedown, f1, each after shift+ and/or
//                                    ctrl+ as wanted; alt+X (X a letter or digit) is the
//                                    dialog's mnemonic X
//   contexthelp                      the help button of the topmost window's caption: the
//                                    next click asks for help on its control
//   answer ok|cancel                 the answer of the next message box
//   ok | cancel | apply              the topmost window's buttons (apply: the sheet's)
//   expect text ID "..."             the control's text
//   expect checked ID 0|1
//   expect enabled ID 0|1
//   expect selected ID value=N       the data of the selected item
//   expect beeps N                   beeps since the previous "expect beeps" (or the start)
//   expect messagebox STRINGID       the next message box shows string STRINGID
//   expect top ID N                  the list box shows item N at its top
//   expect help ID                   the last help request was for control ID
// Texts are UTF-8 in double quotes, with the escapes \" \\ \n \r \t and \uXXXX (one UTF-16
// unit, to type control characters). Outside a text, # starts a comment; blank lines are
// ignored.
#pragma once

#include <string>
#include <string_view>

namespace sheet_runner {

enum class Verb {
  Page,
  Click,
  Select,
  Type,
  Clear,
  Paste,
  Scroll,
  Focus,
  Key,
  ContextHelp,
  Answer,
  Ok,
  Cancel,
  Apply,
  ExpectText,
  ExpectChecked,
  ExpectEnabled,
  ExpectSelected,
  ExpectBeeps,
  ExpectMessageBox,
  ExpectTop,
  ExpectHelp,
};

enum class ScrollCode { Up, Down, PageUp, PageDown, Thumb };

struct Action {
  Verb verb = Verb::Ok;
  int line = 0;         // of the script, for messages; 0 when not from a script
  int id = 0;           // control, page template or string
  long value = 0;       // item data, 0/1, a count, a thumb position; Answer: IDOK or IDCANCEL
  bool byText = false;  // select: by text instead of item data
  std::u16string text;
  ScrollCode scroll = ScrollCode::Up;
  unsigned key = 0;  // key: the virtual key (alt: the mnemonic's character, upper case)
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
};

// Parses one line that is neither blank nor a comment. False with a message saying what is
// wrong.
bool ParseAction(std::string_view line, Action* action, std::string* error);

// The line as a script would write it, for messages.
std::string ActionText(const Action& action);

}  // namespace sheet_runner
