// qdrc: compiles a resource script into the resource blob a resource module embeds.
// Usage: qdrc SCRIPT OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "resource_blob.h"
#include "resource_script.h"

// Exits with 2 for wrong usage, 1 when reading, compiling or writing fails, and 0 once the output
// file is in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qdrc SCRIPT OUTPUT\n");
    return 2;
  }
  std::string scriptPath = argv[1], outputPath = argv[2];
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qdrc: %s: cannot be opened\n", scriptPath.c_str());
    return 1;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The script's directory, handed to the parser: "ui/app.rc" gives "ui", and a bare "app.rc"
  // gives an empty string.
  std::string base =
      scriptPath.find('/') == std::string::npos ? "" : scriptPath.substr(0, scriptPath.rfind('/'));
  try {
    qdrc::Script script = qdrc::ParseScript(text, base);
    std::vector<uint8_t> blob = qdrc::CompileResources(script);
    // The blob goes to a neighbouring file that is renamed at the end, so a failed write leaves an
    // earlier output untouched.
    std::string temporary = outputPath + ".part";
    {
      // The inner block closes the stream before the rename.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(blob.data()),
                static_cast<std::streamsize>(blob.size()));
      // Flushing brings buffered write errors to light while the partial file can still be
      // removed.
      if (!out.flush()) {
        std::fprintf(stderr, "qdrc: %s: cannot be written\n", temporary.c_str());
        std::remove(temporary.c_str());
        return 1;
      }
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
      std::fprintf(stderr, "qdrc: %s: cannot be written\n", outputPath.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  } catch (const qdrc::ScriptError& e) {
    std::fprintf(stderr, "qdrc: %s: %s\n", scriptPath.c_str(), e.what());
    return 1;
  }
  return 0;
}
