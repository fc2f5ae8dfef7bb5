/*
 * Turns one line of a sheet script into an Action, and an Action back into such a line. Parsing
 * has two stages: Tokenize splits the line into bare words, quoted texts and key=value pairs
 * without knowing any verbs, then LineParser reads those tokens by position, fills in the Action
 * and sets its verb last. Either stage ends the parse by returning false with a message in the
 * caller's error string. ActionText goes the other way with its own switch over the verbs, so a
 * new verb has to be added to both sides.
 */
#include "sheet_runner/action.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/text.h"
#include "platform/winuser.h"

namespace sheet_runner {
namespace {

// A word of a line: a bare word, a quoted text, or key=value (the value bare or quoted).
struct Token {
  // Set even when nothing follows the equals sign: "value=" is a keyed token with an empty word.
  bool keyed = false;  // key=value
  std::string key;
  std::string word;     // the bare word or value
  std::u16string text;  // the quoted text or value
  // Tells whether the content is in text or in word. A quoted "5" leaves word empty, so it cannot
  // pass for a number.
  bool quoted = false;
};

// A carriage return is not a blank here: one left at the end of a line would become part of its
// last word.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Gives -1 for anything that is not a hexadecimal digit, so callers must test the sign before
// using the result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Checks the bytes by converting them to UTF-16 and back: a run that does not come back unchanged
// is refused, and out is then left as it was.
bool AppendUtf8(std::u16string* out, std::string_view run, std::string* error) {
  std::u16string wide = platform::ToUtf16(run);
  if (platform::ToUtf8(wide) != run) {
    *error = "the text is not UTF-8";
    return false;
  }
  *out += wide;
  return true;
}

// Reads a quoted text starting at line[at] == '"'; at ends after the closing quote.
bool ReadQuoted(std::string_view line, size_t* at, std::u16string* text, std::string* error) {
  // Ordinary bytes gather in run and are converted together, since one character may take several
  // bytes. Each escape first flushes the run, which keeps the text in order.
  size_t i = *at + 1;
  std::string run;
  for (;;) {
    if (i >= line.size()) {
      *error = "the text has no closing quote";
      return false;
    }
    char c = line[i];
    if (c == '"') break;
    if (c != '\\') {
      run.push_back(c);
      ++i;
      continue;
    }
    // Flushing at a backslash cannot split a character, because every byte of a multibyte UTF-8
    // sequence is 0x80 or above.
    if (!AppendUtf8(text, run, error)) return false;
    run.clear();
    if (i + 1 >= line.size()) {
      *error = "the text ends in a lone backslash";
      return false;
    }
    char e = line[i + 1];
    i += 2;
    switch (e) {
      case '"': text->push_back(u'"'); break;
      case '\\': text->push_back(u'\\'); break;
      case 'n': text->push_back(u'\n'); break;
      case 'r': text->push_back(u'\r'); break;
      case 't': text->push_back(u'\t'); break;
      case 'u': {
        uint32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
          int d = i + k < line.size() ? HexDigit(line[i + k]) : -1;
          if (d < 0) {
            *error = "\\u needs four hexadecimal digits";
            return false;
          }
          unit = unit * 16 + static_cast<uint32_t>(d);
        }
        i += 4;
        text->push_back(static_cast<char16_t>(unit));
        break;
      }
      default: *error = std::string("unknown escape \\") + e; return false;
    }
  }
  if (!AppendUtf8(text, run, error)) return false;
  *at = i + 1;
  // Without this test "a"b would silently become two tokens. The end of the line is as good as a
  // blank.
  if (*at < line.size() && !IsSpace(line[*at])) {
    *error = "a closing quote must be followed by a blank";
    return false;
  }
  return true;
}

// Appends tokens in line order. A line holding just blanks or a comment succeeds with no tokens,
// and it is LineParser that then complains of a missing action.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // A # opens a comment only where a token could start: in "click 5#x" it belongs to the word
    // 5#x.
    if (i >= line.size() || line[i] == '#') return true;  // the rest is a comment
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      if (!ReadQuoted(line, &i, &t.text, error)) return false;
      tokens->push_back(std::move(t));
      continue;
    }
    size_t start = i;
    while (i < line.size() && !IsSpace(line[i]) && line[i] != '"') ++i;
    std::string word(line.substr(start, i - start));
    size_t equals = word.find('=');
    if (i < line.size() && line[i] == '"') {
      // A quote may follow a word only directly after its first equals sign. So text="x" passes,
      // while abc"x" and a=b="x" are refused. The word is never empty here, as a quote at the
      // start of a token was handled above.
      if (equals != word.size() - 1) {
        *error = "unexpected quote after '" + word + "'";
        return false;
      }
      t.keyed = true;
      t.key = word.substr(0, equals);
      t.quoted = true;
      if (!ReadQuoted(line, &i, &t.text, error)) return false;
    } else if (equals != std::string::npos) {
      t.keyed = true;
      t.key = word.substr(0, equals);
      t.word = word.substr(equals + 1);
    } else {
      t.word = word;
    }
    tokens->push_back(std::move(t));
  }
}

// Reads a whole decimal word within the inclusive limits. A minus sign is accepted, a plus sign is
// not, and a number too large for long fails like any other bad word.
std::optional<long> Number(const std::string& word, long lowest, long highest) {
  long value = 0;
  const char* end = word.data() + word.size();
  auto [stop, status] = std::from_chars(word.data(), end, value);
  // Comparing stop with end refuses trailing characters: for "12x" the conversion succeeds with 12
  // but stops at the x.
  if (word.empty() || status != std::errc() || stop != end || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

// Ids of controls, templates and strings are 16-bit numbers on the platform.
constexpr long kMostId = 65535;

struct KeyName {
  const char* name;
  unsigned key;
};
// Used both to parse key names and to print them, so one new row serves both directions. The list
// of keys in the error message of LineParser::Key is separate text.
constexpr KeyName kKeys[] = {
    {"tab", VK_TAB},   {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"space", VK_SPACE},
    {"up", VK_UP},     {"down", VK_DOWN},    {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"home", VK_HOME}, {"end", VK_END},      {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
    {"f1", VK_F1},
};

const char* NameOfKey(unsigned key) {
  for (const KeyName& k : kKeys) {
    if (k.key == key) return k.name;
  }
  return "";
}

// Reads the tokens of one line into the caller's Action. It owns the tokens but only borrows
// action and error, which must outlive it.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, Action* action, std::string* error)
      : tokens_(std::move(tokens)), action_(action), error_(error) {}

  // Each verb is a chain of readers ending in Done, whose first argument is the number of tokens
  // the line may have. The && stops at the first reader that fails, so its message is the one
  // reported. Fields read before the failure stay set in the action.
  bool Parse() {
    const std::string verb = Bare(0, "an action");
    if (verb.empty()) return false;
    if (verb == "page") return Id(1, "a page template") && Done(2, Verb::Page);
    if (verb == "click") return Id(1) && Done(2, Verb::Click);
    if (verb == "clear") return Id(1) && Done(2, Verb::Clear);
    if (verb == "focus") return Id(1) && Done(2, Verb::Focus);
    if (verb == "type") return Id(1) && Quoted(2) && Done(3, Verb::Type);
    if (verb == "paste") return Id(1) && Quoted(2) && Done(3, Verb::Paste);
    if (verb == "select") return Id(1) && Choice(2) && Done(3, Verb::Select);
    if (verb == "scroll") return Id(1) && Scroll(2) && Done(3, Verb::Scroll);
    if (verb == "key") return Key(1) && Done(2, Verb::Key);
    if (verb == "contexthelp") return Done(1, Verb::ContextHelp);
    if (verb == "answer") return Answer(1) && Done(2, Verb::Answer);
    if (verb == "ok") return Done(1, Verb::Ok);
    if (verb == "cancel") return Done(1, Verb::Cancel);
    if (verb == "apply") return Done(1, Verb::Apply);
    if (verb == "expect") return Expect();
    return Fail("unknown action '" + verb + "'");
  }

 private:
  bool Fail(const std::string& message) {
    *error_ = message;
    return false;
  }

  const Token* At(size_t i) const { return i < tokens_.size() ? &tokens_[i] : nullptr; }

  // A bare word at i; empty (with the error set) when there is none.
  std::string Bare(size_t i, const std::string& what) {
    // An empty result can only mean failure, since Tokenize never makes an empty bare word.
    // Callers rely on that to tell the two apart.
    const Token* t = At(i);
    if (t == nullptr || t->quoted || t->keyed) {
      Fail("expected " + what);
      return "";
    }
    return t->word;
  }

  bool Id(size_t i, const std::string& what = "a control id") {
    std::string word = Bare(i, what);
    if (word.empty()) return false;
    auto id = Number(word, 0, kMostId);
    if (!id) return Fail("'" + word + "' is not " + what + " (a number 0 to 65535)");
    action_->id = static_cast<int>(*id);
    return true;
  }

  // Refuses text="..." as well, as that form belongs to select. An empty text "" is accepted.
  bool Quoted(size_t i) {
    const Token* t = At(i);
    if (t == nullptr || !t->quoted || t->keyed) return Fail("expected a text in double quotes");
    action_->text = t->text;
    return true;
  }

  bool Flag(size_t i) {
    std::string word = Bare(i, "0 or 1");
    // Also covers a missing word, replacing the message Bare has just set.
    if (word != "0" && word != "1") return Fail("expected 0 or 1");
    action_->value = word == "1" ? 1 : 0;
    return true;
  }

  bool Value(size_t i) {
    const Token* t = At(i);
    // An unkeyed token has an empty key, so this one comparison refuses bare words too.
    if (t == nullptr || t->key != "value" || t->quoted) return Fail("expected value=N");
    auto v = Number(t->word, INT32_MIN, INT32_MAX);
    if (!v) return Fail("'" + t->word + "' is not a number");
    action_->value = *v;
    return true;
  }

  // Takes one of the two forms of select. The byText flag records which one, and with it whether
  // text or value is meaningful.
  bool Choice(size_t i) {
    const Token* t = At(i);
    if (t != nullptr && t->key == "text") {
      if (!t->quoted) return Fail("expected text=\"...\"");
      action_->byText = true;
      action_->text = t->text;
      return true;
    }
    if (t != nullptr && t->key == "value") return Value(i);
    return Fail("expected value=N or text=\"...\"");
  }

  bool Scroll(size_t i) {
    const Token* t = At(i);
    if (t != nullptr && t->key == "thumb" && !t->quoted) {
      auto v = Number(t->word, INT32_MIN, INT32_MAX);
      if (!v) return Fail("'" + t->word + "' is not a thumb position");
      action_->scroll = ScrollCode::Thumb;
      action_->value = *v;
      return true;
    }
    // Whatever is not a plain word, a quoted thumb position included, becomes an empty word and
    // ends in the general message below.
    std::string word = t != nullptr && !t->keyed && !t->quoted ? t->word : "";
    if (word == "up") {
      action_->scroll = ScrollCode::Up;
    } else if (word == "down") {
      action_->scroll = ScrollCode::Down;
    } else if (word == "pageup") {
      action_->scroll = ScrollCode::PageUp;
    } else if (word == "pagedown") {
      action_->scroll = ScrollCode::PageDown;
    } else {
      return Fail("expected up, down, pageup, pagedown or thumb=N");
    }
    return true;
  }

  bool Key(size_t i) {
    std::string word = Bare(i, "a key");
    if (word.empty()) return false;
    const std::string keys = "tab, enter, escape, space, arrows, home, end, pageup, pagedown, f1";
    // Strips modifiers from the front in whatever order they come: shift+ctrl+tab sets shift, then
    // ctrl, and leaves tab for the table.
    for (;;) {
      if (word.rfind("alt+", 0) == 0) {
        action_->alt = true;
      } else if (word.rfind("shift+", 0) == 0) {
        action_->shift = true;
      } else if (word.rfind("ctrl+", 0) == 0) {
        action_->ctrl = true;
      } else {
        break;
      }
      word = word.substr(word.find('+') + 1);
    }
    if (action_->alt) {
      // The cast to unsigned char is required: isalnum is undefined for the negative values that a
      // plain char can hold.
      const bool one = word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]));
      if (!one || action_->shift || action_->ctrl) {
        return Fail("alt+ takes one letter or digit (the mnemonic), alone");
      }
      // Stored in upper case, so alt+a and alt+A both give the key 65.
      action_->key = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(word[0])));
      return true;
    }
    for (const KeyName& k : kKeys) {
      if (word == k.name) {
        action_->key = k.key;
        return true;
      }
    }
    return Fail("unknown key '" + word + "' (" + keys + ", or alt+X)");
  }

  bool Answer(size_t i) {
    std::string word = Bare(i, "ok or cancel");
    if (word != "ok" && word != "cancel") return Fail("expected ok or cancel");
    action_->value = word == "ok" ? IDOK : IDCANCEL;
    return true;
  }

  // The word after expect shifts the operands by one, so they start at token 2 and the counts
  // given to Done include both leading words.
  bool Expect() {
    std::string what =
        Bare(1, "what to expect (text, checked, enabled, selected, beeps, messagebox, top, help)");
    if (what.empty()) return false;
    if (what == "text") return Id(2) && Quoted(3) && Done(4, Verb::ExpectText);
    if (what == "checked") return Id(2) && Flag(3) && Done(4, Verb::ExpectChecked);
    if (what == "enabled") return Id(2) && Flag(3) && Done(4, Verb::ExpectEnabled);
    if (what == "selected") return Id(2) && Value(3) && Done(4, Verb::ExpectSelected);
    if (what == "beeps") {
      std::string word = Bare(2, "a number of beeps");
      if (word.empty()) return false;
      auto n = Number(word, 0, INT32_MAX);
      if (!n) return Fail("'" + word + "' is not a number of beeps");
      action_->value = *n;
      return Done(3, Verb::ExpectBeeps);
    }
    if (what == "messagebox") return Id(2, "a string id") && Done(3, Verb::ExpectMessageBox);
    if (what == "top") {
      if (!Id(2)) return false;
      std::string word = Bare(3, "an item index");
      if (word.empty()) return false;
      auto n = Number(word, 0, INT32_MAX);
      if (!n) return Fail("'" + word + "' is not an item index");
      action_->value = *n;
      return Done(4, Verb::ExpectTop);
    }
    if (what == "help") return Id(2) && Done(3, Verb::ExpectHelp);
    return Fail("cannot expect '" + what +
                "' (text, checked, enabled, selected, beeps, messagebox, top, help)");
  }

  // Ends each successful parse. Since the verb is set only here, extra words leave it at the
  // default.
  bool Done(size_t count, Verb verb) {
    if (tokens_.size() > count) return Fail("unexpected words at the end of the line");
    action_->verb = verb;
    return true;
  }

  std::vector<Token> tokens_;
  Action* action_;
  std::string* error_;
};

std::string Quote(const std::u16string& text) {
  std::string out = "\"";
  std::u16string run;
  // Units are converted in runs, not one by one, so that the two halves of a surrogate pair reach
  // ToUtf8 together.
  auto flush = [&] {
    out += platform::ToUtf8(run);
    run.clear();
  };
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      flush();
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      flush();
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      run.push_back(c);
    }
  }
  flush();
  return out + "\"";
}

}  // namespace

bool ParseAction(std::string_view line, Action* action, std::string* error) {
  std::vector<Token> tokens;
  // A line that cannot be split leaves the caller's action untouched. Past this point the action
  // is reset, so nothing from an earlier line remains.
  if (!Tokenize(line, &tokens, error)) return false;
  *action = Action{};
  return LineParser(std::move(tokens), action, error).Parse();
}

std::string ActionText(const Action& a) {
  const std::string id = std::to_string(a.id);
  // Indexed by ScrollCode, so the order must match the enum. Thumb, its last value, has no entry
  // and is handled before the array is used.
  const char* scrolls[] = {"up", "down", "pageup", "pagedown"};
  switch (a.verb) {
    case Verb::Page: return "page " + id;
    case Verb::Click: return "click " + id;
    case Verb::Select:
      return "select " + id +
             (a.byText ? " text=" + Quote(a.text) : " value=" + std::to_string(a.value));
    case Verb::Type: return "type " + id + " " + Quote(a.text);
    case Verb::Clear: return "clear " + id;
    case Verb::Paste: return "paste " + id + " " + Quote(a.text);
    case Verb::Scroll:
      return "scroll " + id + " " +
             (a.scroll == ScrollCode::Thumb ? "thumb=" + std::to_string(a.value)
                                            : scrolls[static_cast<int>(a.scroll)]);
    case Verb::Focus: return "focus " + id;
    case Verb::Key: {
      // The parser refuses alt with other modifiers, so shift and ctrl need no printing here.
      if (a.alt)
        return std::string("key alt+") + static_cast<char>(std::tolower(static_cast<int>(a.key)));
      return std::string("key ") + (a.shift ? "shift+" : "") + (a.ctrl ? "ctrl+" : "") +
             NameOfKey(a.key);
    }
    case Verb::ContextHelp: return "contexthelp";
    case Verb::Answer: return std::string("answer ") + (a.value == IDOK ? "ok" : "cancel");
    case Verb::Ok: return "ok";
    case Verb::Cancel: return "cancel";
    case Verb::Apply: return "apply";
    case Verb::ExpectText: return "expect text " + id + " " + Quote(a.text);
    case Verb::ExpectChecked: return "expect checked " + id + " " + std::to_string(a.value);
    case Verb::ExpectEnabled: return "expect enabled " + id + " " + std::to_string(a.value);
    case Verb::ExpectSelected: return "expect selected " + id + " value=" + std::to_string(a.value);
    case Verb::ExpectBeeps: return "expect beeps " + std::to_string(a.value);
    case Verb::ExpectMessageBox: return "expect messagebox " + id;
    case Verb::ExpectTop: return "expect top " + id + " " + std::to_string(a.value);
    case Verb::ExpectHelp: return "expect help " + id;
  }
  // Reached only if verb holds none of the enumerators.
  return "";
}

}  // namespace sheet_runner
