// Output of the device data generators: a file appears whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Writes the bytes to a temporary file beside path and renames it over path. Throws
// std::runtime_error naming the file when it cannot be written.
void WriteGeneratedFile(const std::string& path, const std::vector<BYTE>& bytes);
void WriteGeneratedFile(const std::string& path, const std::string& text);

// Runs a generator's main work with the output path of argv[1]; reports errors on stderr
// with the program's name and returns the exit status.
int RunGenerator(int argc, char** argv, void (*generate)(const std::string& outputPath));
