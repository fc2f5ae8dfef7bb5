// Writes the colour look-up file: the records of base colours 1, 3, 4 and 2, in this order,
// from the printer colour model (printer_colour_model.h).
#include <memory>

#include "generator_output.h"
#include "printer_colour_model.h"

namespace {

void Generate(const std::string& outputPath) {
  std::vector<BYTE> file;
  file.reserve(LUT_FILE_SIZE);
  auto record = std::make_unique<ColourLut>();
  for (BYTE mode : LUT_FILE_ORDER) {
    BuildLutRecord(mode, record.get());
    std::vector<BYTE> bytes = SerializeLutRecord(*record);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  WriteGeneratedFile(outputPath, file);
}

}  // namespace

int main(int argc, char** argv) { return RunGenerator(argc, argv, Generate); }
