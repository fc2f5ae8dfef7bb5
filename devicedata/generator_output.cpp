/*
 * Gives the generators a common main routine and a way to replace their output file in one step.
 * RunGenerator turns exceptions from the generator, including those of a failed write, into a
 * message and an exit status.
 */
#include "generator_output.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void WriteAtomically(const std::string& path, const char* data, size_t size) {
  // Lies in the same directory as the target, so the rename does not have to cross file systems.
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the test below also catches an error that shows up only then.
    out.close();
    if (!out) {
      // The error-code overload does not throw, so a failed removal cannot hide the write error
      // reported next.
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("cannot write " + path);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("cannot replace " + path);
  }
}

}  // namespace

void WriteGeneratedFile(const std::string& path, const std::vector<BYTE>& bytes) {
  WriteAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteGeneratedFile(const std::string& path, const std::string& text) {
  WriteAtomically(path, text.data(), text.size());
}

int RunGenerator(int argc, char** argv, void (*generate)(const std::string& outputPath)) {
  const char* name = argc > 0 ? argv[0] : "generator";
  // Status 2 marks wrong usage; 1 marks a failed run.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", name);
    return 2;
  }
  try {
    generate(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  return 0;
}
