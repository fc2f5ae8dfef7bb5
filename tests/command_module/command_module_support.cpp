/*
 * Loads the command module at run time and gives the tests records and expected bytes to drive it.
 * The loader object opens the library, looks up its exports and frees the library at the end of
 * its life, so the function pointers must not outlive it. BaseSettings and BasePaper build the
 * records that a test alters and passes in. SplitStartCommands then cuts an answer into typed
 * commands, and Esc puts expected text into the same byte form.
 */
#include "command_module_support.h"

#include <stdexcept>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace qdtest {

namespace {

// The function type is deduced from the member that receives the address. A missing export throws,
// so the test stops with its name instead of calling through null.
template <typename Proc>
void Bind(HMODULE module, const char* name, Proc* proc) {
  *proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
  if (*proc == nullptr) throw std::runtime_error(std::string("no export ") + name);
}

}  // namespace

LoadedCommandModule::LoadedCommandModule() {
  std::u16string path = platform::ToUtf16(DriverDirectory() + "/RB3817cm.so");
  module = LoadLibraryW(path.c_str());
  if (module == nullptr) throw std::runtime_error("cannot load RB3817cm.so");
  Bind(module, "QueryStartDocCommand", &StartDoc);
  Bind(module, "QueryStartPageCommand", &StartPage);
  Bind(module, "QueryImageCommand", &Image);
  Bind(module, "QueryEndPageCommand", &EndPage);
  Bind(module, "QueryEndDocCommand", &EndDoc);
  Bind(module, "QueryAbortDocCommand", &AbortDoc);
  Bind(module, "QuerySpecialCommand", &Special);
}

LoadedCommandModule::~LoadedCommandModule() { FreeLibrary(module); }

std::string Esc(const char* text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '~') c = '\x1b';
  }
  return s;
}

DriverDevmode BaseSettings() {
  DriverDevmode s{};
  s.dmPublic.dmOrientation = 1;
  s.dmPublic.dmPaperSize = 9;
  s.dmPublic.dmCopies = 1;
  s.dmPublic.dmDefaultSource = 7;
  s.dmPublic.dmColor = 2;
  s.dmPublic.dmDuplex = 1;
  PrivateDevmode& p = s.dmPrivate;
  p.Signature = DEVMODE_SIGNATURE;
  p.SignatureEnd = DEVMODE_SIGNATURE;
  p.PaperSize = 9;
  p.PrintPaper = 9;
  p.PaperMedia = 1;
  p.Layout = 1;
  p.LayoutFrame = 1;
  p.Binding = 1;
  p.ColorMode = 1;
  p.ColorLevel = 1;
  p.BGUCR = 1;
  p.Smoothing = 1;
  p.TagPaper = 1;
  p.TagPaperSource = 1;
  p.DuplexUnit = 1;
  p.CustomColor1.BaseColor = 1;
  p.CustomColor2.BaseColor = 1;
  p.CustomColor3.BaseColor = 1;
  return s;
}

PaperInfo BasePaper() {
  PaperInfo paper{};
  paper.PrintMode = PrintModes::Color600;
  paper.Orientation = 1;
  paper.Resolution = 600;
  paper.ImageWidthPixels = 4961;
  paper.ImageLengthPixels = 7014;
  return paper;
}

std::vector<std::pair<DWORD, std::string>> SplitStartCommands(const std::string& bytes,
                                                              bool withDuplex,
                                                              bool withColourMode) {
  // Type and byte length, in output order rather than number order. Type 10, as in "~Q1,AB  ,",
  // takes 9 bytes: escape, letter, digit, comma, four characters, comma.
  const std::pair<DWORD, size_t> order[] = {
      {8, 8},  {4, 3},   {5, 3},  {6, 5},  {7, 3},   {0, 3},  {10, 9}, {11, 21},
      {1, 3},  {2, 3},   {3, 3},  {22, 5}, {12, 16}, {13, 8}, {14, 3}, {25, 20},
      {29, 3}, {16, 20}, {17, 3}, {18, 3}, {19, 3},  {20, 3}, {26, 3}, {21, 20}};
  std::vector<std::pair<DWORD, std::string>> commands;
  size_t at = 0;
  for (auto [type, length] : order) {
    if ((type == 29 && !withDuplex) || (type == 17 && !withColourMode)) continue;
    // Checked before the cut, because substr would return a shortened command without complaint.
    if (at + length > bytes.size()) {
      ADD_FAILURE() << "the commands end before type " << type;
      return commands;
    }
    commands.emplace_back(type, bytes.substr(at, length));
    at += length;
  }
  EXPECT_EQ(at, bytes.size()) << "bytes beyond the last command";
  return commands;
}

}  // namespace qdtest
