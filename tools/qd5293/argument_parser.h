// The arguments of a sub-command: it declares its flags, its options with a value, its
// repeatable options and its operands, and the parser reads the words in order and calls
// what each declared. Every sub-command's usage errors read alike (UsageError):
//   unknown option '--x'          an option nobody declared
//   --x takes no value            a flag given as --x=VALUE
//   --x needs a value             an option with a value as the last word
//   only one FILE may be given    a second operand where one is taken
//   unexpected argument 'x'       an operand past the most taken (or where none is)
//   a FILE is needed              no operand where one is needed
// An option with a value is given as "--opt VALUE" or "--opt=VALUE", under any of its
// spellings (a short alias like -o too); the word after it is its value even when it starts
// with '-'. A word that starts with '-' is an option; "-" is one too, unless the operands take
// it (standard input). Options and operands may come in any order. --help and -h are no
// declared options: RunReportingErrors answers them (AsksForHelp) before the body parses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands.h"

namespace qd5293 {

class ArgumentParser {
 public:
  // Called with the spelling that was given (and the value, for an option with one).
  using OnFlag = std::function<void(const std::string& spelling)>;
  using OnValue = std::function<void(const std::string& spelling, const std::string& value)>;

  // A flag: *given becomes true when any of its spellings is given.
  void Flag(std::vector<std::string> spellings, bool* given);
  void Flag(std::vector<std::string> spellings, OnFlag on);
  // An option with a value; given again, the last value counts.
  void Option(std::vector<std::string> spellings, std::string* value);
  void Option(std::vector<std::string> spellings, OnValue on);
  // An option that may be given many times: every value, in order.
  void Repeated(std::vector<std::string> spellings, std::vector<std::string>* values);
  // The operands, named `name` in messages ("FILE"; "NAME and FILE" where more than one is
  // needed): at least `least`, at most `most`; with
  // `takesDash` the word "-" is an operand (standard input or output).
  void Operands(std::string name, size_t least, size_t most, std::vector<std::string>* values,
                bool takesDash = false);

  // Reads the words; throws UsageError for the first one that does not fit.
  void Parse(const Arguments& words) const;

 private:
  struct Declared {
    std::vector<std::string> spellings;
    OnFlag flag;    // set for a flag
    OnValue value;  // set for an option with a value
  };
  const Declared* Find(const std::string& spelling) const;

  std::vector<Declared> declared_;
  std::string operandName_;
  size_t leastOperands_ = 0;
  size_t mostOperands_ = 0;
  std::vector<std::string>* operands_ = nullptr;
  bool takesDash_ = false;
};

// Whether the words ask for the command's help (--help or -h anywhere among them).
bool AsksForHelp(const Arguments& words);

}  // namespace qd5293
