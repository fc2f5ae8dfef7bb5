/*
 * Keeps what a command declares in one list, then matches its words against that list in a single
 * pass from left to right. The overloads that take a pointer wrap it in a callback, so parsing
 * deals with two kinds of entry, flags and options with a value. Declarations must come before
 * Parse, and the targets must outlive it because only their addresses are kept. Results are stored
 * as words are read, so words before a rejected one have already taken effect when UsageError is
 * thrown.
 */
#include "argument_parser.h"

#include <algorithm>

#include "tool_support/tool_error.h"

namespace qd5293 {

void ArgumentParser::Flag(std::vector<std::string> spellings, bool* given) {
  Flag(std::move(spellings), [given](const std::string&) { *given = true; });
}

void ArgumentParser::Flag(std::vector<std::string> spellings, OnFlag on) {
  declared_.push_back({std::move(spellings), std::move(on), nullptr});
}

void ArgumentParser::Option(std::vector<std::string> spellings, std::string* value) {
  Option(std::move(spellings), [value](const std::string&, const std::string& v) { *value = v; });
}

void ArgumentParser::Option(std::vector<std::string> spellings, OnValue on) {
  declared_.push_back({std::move(spellings), nullptr, std::move(on)});
}

void ArgumentParser::Repeated(std::vector<std::string> spellings,
                              std::vector<std::string>* values) {
  Option(std::move(spellings),
         [values](const std::string&, const std::string& v) { values->push_back(v); });
}

void ArgumentParser::Operands(std::string name, size_t least, size_t most,
                              std::vector<std::string>* values, bool takesDash) {
  operandName_ = std::move(name);
  leastOperands_ = least;
  mostOperands_ = most;
  operands_ = values;
  takesDash_ = takesDash;
}

const ArgumentParser::Declared* ArgumentParser::Find(const std::string& spelling) const {
  // When two declarations share a spelling, the earlier one wins.
  for (const Declared& d : declared_) {
    if (std::find(d.spellings.begin(), d.spellings.end(), spelling) != d.spellings.end()) {
      return &d;
    }
  }
  return nullptr;
}

void ArgumentParser::Parse(const Arguments& words) const {
  size_t operands = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool isOption = !word.empty() && word[0] == '-' && !(word == "-" && takesDash_);
    if (!isOption) {
      // Without a call to Operands the limit is 0, so the first operand is refused here, before
      // the null operands_ would be used.
      if (operands == mostOperands_) {
        if (mostOperands_ == 1) throw UsageError("only one " + operandName_ + " may be given");
        throw UsageError("unexpected argument '" + word + "'");
      }
      ++operands;
      operands_->push_back(word);
      continue;
    }
    const size_t equals = word.find('=');
    // Only the first '=' splits: "--opt=a=b" gives "--opt" and "a=b". Without one, substr takes
    // the whole word.
    const std::string spelling = word.substr(0, equals);
    const Declared* d = Find(spelling);
    if (d == nullptr) throw UsageError("unknown option '" + word + "'");
    if (d->flag) {
      if (equals != std::string::npos) throw UsageError(spelling + " takes no value");
      d->flag(spelling);
    } else if (equals != std::string::npos) {
      d->value(spelling, word.substr(equals + 1));
    } else {
      if (i + 1 >= words.size()) throw UsageError(spelling + " needs a value");
      // Advancing i consumes the value, so the loop does not read it again as an option or
      // operand.
      d->value(spelling, words[++i]);
    }
  }
  if (operands < leastOperands_) {
    throw UsageError(leastOperands_ == 1 ? "a " + operandName_ + " is needed"
                                         : operandName_ + " are needed");
  }
}

bool AsksForHelp(const Arguments& words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& w) { return w == "--help" || w == "-h"; });
}

}  // namespace qd5293
