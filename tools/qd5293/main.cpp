// qd5293: prints documents through the driver set and inspects what it reads and writes.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

// One row of the command table, used both to dispatch and to print the help, so a new command
// needs only a row here and its function.
struct Command {
  const char* name;
  int (*run)(const qd5293::Arguments&);
  const char* summary;
};

// The order here is the order in the usage text.
constexpr Command kCommands[] = {
    {"epd", qd5293::RunEpd, "print the device description read from an EPD file"},
    {"devmode", qd5293::RunDevmode, "build, show, validate and convert job settings records"},
    {"printer", qd5293::RunPrinter, "add, list and remove printers"},
    {"decode", qd5293::RunDecode, "decode a printer data stream into PNG pages and a report"},
    {"caps", qd5293::RunCaps, "answer device capabilities through the printer interface"},
    {"print", qd5293::RunPrint, "print a document through the driver set"},
    {"spool-dump", qd5293::RunSpoolDump, "list the records of a spool record stream"},
    {"sheet", qd5293::RunSheet, "run a script of user actions against a printer's property sheet"},
    {"settings", qd5293::RunSettings, "show a printer's property sheet in a browser"},
};

// The caller picks the stream: stdout when help was asked for, stderr after a mistake.
void Usage(FILE* out) {
  std::fprintf(out, "usage: qd5293 COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
  std::fprintf(out, "\n'qd5293 COMMAND --help' describes a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 marks a wrong call of the program itself; otherwise the command's own code is
  // passed on.
  if (argc < 2) {
    Usage(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    Usage(stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    // The name must match in full. The program and command names are dropped: "qd5293 caps a b"
    // passes {a, b}, and with argc 2 the range is empty.
    if (name == c.name) return c.run(qd5293::Arguments(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "qd5293: unknown command '%s'\n", name.c_str());
  Usage(stderr);
  return 2;
}
