/*
 * Turns the text of a resource script into a Script record, one line at a time. Tokens splits a
 * line, and the block state in ParseScript decides which statements that line may hold. A control
 * line gets its kind and starting style from kControls, and ApplyFlag then adjusts the style.
 * Faults found on the way are thrown as ScriptError, so a caller never receives a half-filled
 * Script. Icon references are checked after the last line, which lets an ICON statement follow the
 * dialog that shows it.
 */
#include "resource_script.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "platform/commctrl.h"
#include "platform/text.h"

namespace qdrc {
namespace {

using platform::resources::ControlKind;

// The quoted mark keeps the text "12" apart from the number 12, and lets an empty quoted text
// still count as a token.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted texts; commas separate like blanks; "//" starts a
// comment outside quotes. Inside quotes, \" is a quote, \\ a backslash, \n a line break.
std::vector<Token> Tokens(const std::string& line, int number) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++i;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      break;
    } else if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // An escaped character other than n stands for itself, so \t gives a plain t. A backslash
        // that ends the line is stored as it is, and the text then fails as unterminated.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          t.text.push_back(e == 'n' ? '\n' : e);
        } else {
          t.text.push_back(d);
        }
      }
      // Only one line is seen at a time, so a quoted text cannot run on into the next; a line
      // break inside it has to be written as \n.
      if (!closed) throw ScriptError("line " + std::to_string(number) + ": unterminated text");
      out.push_back(std::move(t));
    } else {
      Token t;
      // A bare word ends only at a blank or a comma. Quotes and slashes inside it belong to the
      // word, so a//b is one token and a comment after a word needs a blank before it.
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
             line[i] != ',') {
        t.text.push_back(line[i++]);
      }
      out.push_back(std::move(t));
    }
  }
  return out;
}

// Being noreturn, it lets callers such as DialogFlag end on a failure without a return value.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw ScriptError("line " + std::to_string(line) + ": " + what);
}

// Reads a token as an integer with both limits included. Base 0 lets the prefix choose the
// notation: 0x10 is 16, 010 is octal 8, and 08 is refused because the conversion stops after the
// 0.
long Number(const Token& t, int line, long low, long high) {
  if (t.quoted) Fail(line, "a number was expected, not \"" + t.text + "\"");
  size_t used = 0;
  long value = 0;
  // std::stol throws both when there are no digits and when the value does not fit a long; either
  // way the script author gets a message with the line.
  try {
    value = std::stol(t.text, &used, 0);
  } catch (const std::exception&) {
    Fail(line, "'" + t.text + "' is not a number");
  }
  // std::stol stops quietly at the first character it cannot use: 12ab yields 12 with two of four
  // characters used, and is refused here.
  if (used != t.text.size()) Fail(line, "'" + t.text + "' is not a number");
  if (value < low || value > high) Fail(line, "'" + t.text + "' is out of range");
  return value;
}

std::u16string Text(const Token& t, int line) {
  // Insisting on quotes catches a left-out text, which would otherwise take the x coordinate as
  // the label and shift the numbers after it.
  if (!t.quoted) Fail(line, "a quoted text was expected, not '" + t.text + "'");
  return platform::ToUtf16(t.text);
}

// One keyword of a control line. No row sets both text and image; when both are false, the
// rectangle follows directly after the id.
struct ControlKeyword {
  const char* name;
  ControlKind kind;
  uint32_t style;
  bool text;   // takes a text
  bool image;  // takes an image id instead of a text
};

// Several keywords share a kind and differ only in style. WS_VISIBLE is absent because ParseScript
// adds it once the flags are known. Rows without WS_TABSTOP, such as RADIOBUTTON, can gain it
// through the TABSTOP flag.
const ControlKeyword kControls[] = {
    {"PUSHBUTTON", ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, true, false},
    {"DEFPUSHBUTTON", ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, true, false},
    {"ICONBUTTON", ControlKind::Button, BS_PUSHBUTTON | BS_ICON | WS_TABSTOP, false, true},
    {"CHECKBOX", ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, true, false},
    {"RADIOBUTTON", ControlKind::Button, BS_AUTORADIOBUTTON, true, false},
    {"GROUPBOX", ControlKind::Button, BS_GROUPBOX, true, false},
    {"OWNERDRAWBUTTON", ControlKind::Button, BS_OWNERDRAW, false, false},
    {"EDITTEXT", ControlKind::Edit, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false,
     false},
    {"COMBOLIST", ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, false, false},
    {"COMBOEDIT", ControlKind::ComboBox, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
     false, false},
    {"LISTBOX", ControlKind::ListBox, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, false,
     false},
    {"LTEXT", ControlKind::Static, SS_LEFT, true, false},
    {"CTEXT", ControlKind::Static, SS_CENTER, true, false},
    {"RTEXT", ControlKind::Static, SS_RIGHT, true, false},
    {"ICON", ControlKind::Static, SS_ICON, false, true},
    {"TRACKBAR", ControlKind::Trackbar, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, false, false},
    {"UPDOWN", ControlKind::UpDown, UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, false, false},
    {"HSCROLL", ControlKind::ScrollBar, SBS_HORZ | WS_TABSTOP, false, false},
    {"VSCROLL", ControlKind::ScrollBar, SBS_VERT | WS_TABSTOP, false, false},
};

// Flags after the rectangle: what they set, and for which kinds they mean it.
void ApplyFlag(Control& c, const std::string& flag, int line) {
  using K = ControlKind;
  // Flags are applied from left to right on top of the keyword's style, so of TABSTOP and
  // NOTABSTOP on one line the later one wins.
  if (flag == "GROUP") {
    c.style |= WS_GROUP;
  } else if (flag == "TABSTOP") {
    c.style |= WS_TABSTOP;
  } else if (flag == "NOTABSTOP") {
    c.style &= ~WS_TABSTOP;
  } else if (flag == "DISABLED") {
    c.style |= WS_DISABLED;
  } else if (flag == "HIDDEN") {
    // The style is left alone here; ParseScript reads the mark afterwards and withholds
    // WS_VISIBLE.
    c.hidden = true;
  } else if (flag == "BORDER") {
    c.style |= WS_BORDER;
  } else if (flag == "OWNERDRAW" && c.kind == K::ListBox) {
    c.style |= LBS_OWNERDRAWFIXED;
  } else if (flag == "OWNERDRAW" && c.kind == K::ComboBox) {
    c.style |= CBS_OWNERDRAWFIXED;
  } else if (flag == "HASSTRINGS" && c.kind == K::ListBox) {
    c.style |= LBS_HASSTRINGS;
  } else if (flag == "HASSTRINGS" && c.kind == K::ComboBox) {
    c.style |= CBS_HASSTRINGS;
  } else if (flag == "NOINTEGRALHEIGHT" && c.kind == K::ListBox) {
    c.style |= LBS_NOINTEGRALHEIGHT;
  } else if (flag == "SETBUDDYINT" && c.kind == K::UpDown) {
    c.style |= UDS_SETBUDDYINT;
  } else if (flag == "NOTHOUSANDS" && c.kind == K::UpDown) {
    c.style |= UDS_NOTHOUSANDS;
  } else if (flag == "NOTIFY" && c.kind == K::Static) {
    c.style |= SS_NOTIFY;
  } else if (flag == "SUNKEN" && c.kind == K::Static) {
    c.style |= SS_SUNKEN;
  } else if (flag == "CENTERIMAGE" && c.kind == K::Static) {
    c.style |= SS_CENTERIMAGE;
  } else if (flag == "READONLY" && c.kind == K::Edit) {
    c.style |= ES_READONLY;
  } else if (flag == "NUMBER" && c.kind == K::Edit) {
    c.style |= ES_NUMBER;
  } else if (flag == "RIGHT" && c.kind == K::Edit) {
    c.style |= ES_RIGHT;
  } else if (flag == "NOTICKS" && c.kind == K::Trackbar) {
    // The keyword's own style already asks for automatic ticks, so that bit has to go before
    // TBS_NOTICKS is set.
    c.style = (c.style & ~TBS_AUTOTICKS) | TBS_NOTICKS;
  } else {
    // A known flag on the wrong kind also ends here: READONLY on a LISTBOX is refused, not
    // ignored.
    Fail(line, "unknown flag '" + flag + "' for this control");
  }
}

// Returns the style bits for the caller to merge. CONTEXTHELP needs a bit in the extended style as
// well, which is why that word is passed by pointer.
uint32_t DialogFlag(const std::string& flag, uint32_t* exStyle, int line) {
  if (flag == "CHILD") return WS_CHILD | DS_CONTROL;
  if (flag == "POPUP") return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  if (flag == "CONTEXTHELP") {
    *exStyle |= WS_EX_CONTEXTHELP;
    return DS_CONTEXTHELP;
  }
  if (flag == "DISABLED") return WS_DISABLED;
  if (flag == "CENTER") return DS_CENTER;
  Fail(line, "unknown dialog style '" + flag + "'");
}

// Joins a relative path to the base: "res" and "a.png" give "res/a.png". Absolute paths, and paths
// with an empty base, stay as written.
std::string Resolve(const std::string& base, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return base.empty() ? path : base + "/" + path;
}

}  // namespace

Script ParseScript(const std::string& source, const std::string& base) {
  Script script;
  std::istringstream in(source);
  std::string raw;
  int line = 0;
  // The way through is None, Strings, None for a string table and None, DialogHead, DialogBody,
  // None for a dialog. Blocks do not nest, and END leads back to None.
  enum class Block { None, Strings, DialogHead, DialogBody } block = Block::None;
  // Points into script.dialogs from the DIALOG line until its END, so both dialog states can use
  // it without a check.
  Dialog* dialog = nullptr;
  std::set<int32_t> controlIds;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<Token> t = Tokens(raw, line);
    // Blank and comment lines have already been counted, which keeps the line numbers in messages
    // in step with the file.
    if (t.empty()) continue;
    // A quoted first token gives an empty word, so a quoted "END" is never taken for the keyword.
    const std::string& word = t[0].quoted ? std::string() : t[0].text;
    switch (block) {
      case Block::None:
        if (word == "STRINGTABLE") {
          if (t.size() != 1) Fail(line, "STRINGTABLE takes nothing more");
          block = Block::Strings;
        } else if (word == "ICON" || word == "BITMAP") {
          if (t.size() != 3) Fail(line, word + " needs a number and a file");
          // Zero is refused because an imageId of 0 marks a control without an image.
          auto id = static_cast<uint32_t>(Number(t[1], line, 1, 65535));
          auto& table = word == "ICON" ? script.icons : script.bitmaps;
          // emplace leaves an existing entry untouched and reports it, which exposes duplicates.
          // Icons and bitmaps are numbered separately, so ICON 5 and BITMAP 5 may both exist.
          if (!table.emplace(id, Resolve(base, platform::ToUtf8(Text(t[2], line)))).second) {
            Fail(line, word + " " + std::to_string(id) + " is defined twice");
          }
        } else if (word == "DIALOG") {
          if (t.size() != 6) Fail(line, "DIALOG needs a number and x, y, width, height");
          Dialog d;
          d.id = static_cast<uint32_t>(Number(t[1], line, 1, 65535));
          d.x = static_cast<int16_t>(Number(t[2], line, 0, 2000));
          d.y = static_cast<int16_t>(Number(t[3], line, 0, 2000));
          d.cx = static_cast<int16_t>(Number(t[4], line, 1, 2000));
          d.cy = static_cast<int16_t>(Number(t[5], line, 1, 2000));
          // The map does not move its entries when more are added, so the pointer taken from the
          // iterator below stays valid.
          auto [it, fresh] = script.dialogs.emplace(d.id, d);
          if (!fresh) Fail(line, "DIALOG " + std::to_string(d.id) + " is defined twice");
          dialog = &it->second;
          // Control ids must be unique within one dialog only; two dialogs may use the same ones.
          controlIds.clear();
          block = Block::DialogHead;
        } else {
          Fail(line, "unknown statement '" + (t[0].quoted ? t[0].text : word) + "'");
        }
        break;
      case Block::Strings:
        // The STRINGTABLE line has already opened the block, so BEGIN changes nothing.
        if (word == "BEGIN") break;
        if (word == "END") {
          block = Block::None;
          break;
        }
        if (t.size() != 2) Fail(line, "a string is a number and a quoted text");
        {
          auto id = static_cast<uint32_t>(Number(t[0], line, 0, 65535));
          if (!script.strings.emplace(id, Text(t[1], line)).second) {
            Fail(line, "string " + std::to_string(id) + " is defined twice");
          }
        }
        break;
      case Block::DialogHead:
        if (word == "STYLE") {
          // Styles accumulate over the words and over repeated STYLE lines, whereas a second
          // CAPTION or FONT replaces the first.
          for (size_t i = 1; i < t.size(); ++i)
            dialog->style |= DialogFlag(t[i].text, &dialog->exStyle, line);
        } else if (word == "CAPTION") {
          if (t.size() != 2) Fail(line, "CAPTION takes one quoted text");
          dialog->caption = Text(t[1], line);
        } else if (word == "FONT") {
          if (t.size() != 3) Fail(line, "FONT takes a size and a quoted face");
          dialog->fontPoints = static_cast<uint16_t>(Number(t[1], line, 4, 72));
          dialog->font = Text(t[2], line);
        } else if (word == "BEGIN") {
          block = Block::DialogBody;
        } else {
          Fail(line, "STYLE, CAPTION, FONT or BEGIN expected");
        }
        break;
      case Block::DialogBody: {
        if (word == "END") {
          block = Block::None;
          dialog = nullptr;
          break;
        }
        const ControlKeyword* k = nullptr;
        for (const auto& candidate : kControls) {
          if (word == candidate.name) k = &candidate;
        }
        if (k == nullptr) Fail(line, "unknown control kind '" + word + "'");
        // Counts the keyword, the id, an optional text or image and the four rectangle numbers: 7
        // for PUSHBUTTON, 6 for EDITTEXT. Tokens beyond that are read as flags.
        size_t need = 2 + (k->text || k->image ? 1 : 0) + 4;
        if (t.size() < need)
          Fail(line, word + " needs an id, " +
                         (k->text    ? "a text, "
                          : k->image ? "an image number, "
                                     : "") +
                         "x, y, width and height");
        Control c;
        c.kind = k->kind;
        c.style = k->style;
        // The id -1 is for controls that need no id of their own; it may occur repeatedly, as the
        // duplicate check below passes over it.
        c.id = static_cast<int32_t>(Number(t[1], line, -1, 65535));
        size_t at = 2;
        if (k->text) c.text = Text(t[at++], line);
        if (k->image) c.imageId = static_cast<uint32_t>(Number(t[at++], line, 1, 65535));
        c.x = static_cast<int16_t>(Number(t[at++], line, 0, 2000));
        c.y = static_cast<int16_t>(Number(t[at++], line, 0, 2000));
        c.cx = static_cast<int16_t>(Number(t[at++], line, 0, 2000));
        c.cy = static_cast<int16_t>(Number(t[at++], line, 0, 2000));
        for (; at < t.size(); ++at) ApplyFlag(c, t[at].text, line);
        if (!c.hidden) c.style |= WS_VISIBLE;
        // A combo box's height includes its dropped-down list, which may cover the dialog's edge.
        int shownHeight = c.kind == ControlKind::ComboBox ? std::min<int>(c.cy, 14) : c.cy;
        // Touching the edge is allowed: in a dialog 100 wide, x 90 with width 10 fits and width 11
        // fails. A combo box of height 80 is measured as 14 high.
        if (c.x + c.cx > dialog->cx || c.y + shownHeight > dialog->cy) {
          Fail(line, "control " + std::to_string(c.id) + " lies outside its dialog");
        }
        if (c.id != -1 && !controlIds.insert(c.id).second) {
          Fail(line, "control " + std::to_string(c.id) + " appears twice in dialog " +
                         std::to_string(dialog->id));
        }
        dialog->controls.push_back(std::move(c));
        break;
      }
    }
  }
  if (block != Block::None) Fail(line, "the script ends inside a block (END missing)");
  // By now the line of the control is no longer known, so the message names dialog and control.
  // Image ids are looked up among the icons only, for ICON and ICONBUTTON alike.
  for (const auto& [id, d] : script.dialogs) {
    for (const auto& c : d.controls) {
      if (c.imageId == 0) continue;
      if (script.icons.count(c.imageId) == 0) {
        throw ScriptError("dialog " + std::to_string(id) + ": control " + std::to_string(c.id) +
                          " shows icon " + std::to_string(c.imageId) + ", which is not defined");
      }
    }
  }
  return script;
}

}  // namespace qdrc
