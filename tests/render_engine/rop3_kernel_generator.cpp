// Writes the raster-operation kernels and Rop3Table of the rendering engine from the
// reverse-Polish names of the ternary raster operations, and checks every name against its
// code before writing anything.
//
//   rop3_kernel_generator --write DIR   writes the four files into DIR
//   rop3_kernel_generator --check DIR   fails unless the files in DIR are what it would write
//
// Reverse-Polish names: D, S, P push the destination, source and pattern; n is NOT, a AND,
// o OR, x XOR. The value of a name is its truth table: evaluated with D = 0xAA, S = 0xCC and
// P = 0xF0 it gives the code itself.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The index is the code, so order matters: entry 5 is "DPon", and ~(0xAA | 0xF0) is 0x05. Only
// codes below 0x80 are listed, because a higher code is the complement of entry 0xFF - code and
// needs no kernel of its own.
constexpr const char* kNames[128] = {
    "0",          "DPSoon",     "DPSona",     "PSon",       "SDPona",     "DPon",     "PDSxnon",
    "PDSaon",     "SDPnaa",     "PDSxon",     "DPna",       "PSDnaon",    "SPna",     "PDSnaon",
    "PDSonon",    "Pn",         "PDSona",     "DSon",       "SDPxnon",    "SDPaon",   "DPSxnon",
    "DPSaon",     "PSDPSanaxx", "SSPxDSxaxn", "SPxPDxa",    "SDPSanaxn",  "PDSPaox",  "SDPSxaxn",
    "PSDPaox",    "DSPDxaxn",   "PDSox",      "PDSoan",     "DPSnaa",     "SDPxon",   "DSna",
    "SPDnaon",    "SPxDSxa",    "PDSPanaxn",  "SDPSaox",    "SDPSxnox",   "DPSxa",    "PSDPSaoxxn",
    "DPSana",     "SSPxPDxaxn", "SPDSoax",    "PSDnox",     "PSDPxox",    "PSDnoan",  "PSna",
    "SDPnaon",    "SDPSoox",    "Sn",         "SPDSaox",    "SPDSxnox",   "SDPox",    "SDPoan",
    "PSDPoax",    "SPDnox",     "SPDSxox",    "SPDnoan",    "PSx",        "SPDSonox", "SPDSnaox",
    "PSan",       "PSDnaa",     "DPSxon",     "SDxPDxa",    "SPDSanaxn",  "SDna",     "DPSnaon",
    "DSPDaox",    "PSDPxaxn",   "SDPxa",      "PDSPDaoxxn", "DPSDoax",    "PDSnox",   "SDPana",
    "SSPxDSxoxn", "PDSPxox",    "PDSnoan",    "PDna",       "DSPnaon",    "DPSDaox",  "SPDSxaxn",
    "DPSonon",    "Dn",         "DPSox",      "DPSoan",     "PDSPoax",    "DPSnox",   "DPx",
    "DPSDonox",   "DPSDxox",    "DPSnoan",    "DPSDnaox",   "DPan",       "PDSxa",    "DSPDSaoxxn",
    "DSPDoax",    "SDPnox",     "SDPSoax",    "DSPnox",     "DSx",        "SDPSonox", "DSPDSonoxxn",
    "PDSxxn",     "DPSax",      "PSDPSoaxxn", "SDPax",      "PDSPDoaxxn", "SDPSnoax", "PDSxnan",
    "PDSana",     "SSDxPDxaxn", "SDPSxox",    "SDPnoan",    "DSPDxox",    "DSPnoan",  "SDPSnaox",
    "DSan",       "PDSax",      "DSPDSoaxxn", "DPSDnoax",   "SDPxnan",    "SPDSnoax", "DPSxnan",
    "SPxDSxo",    "DPSaan",
};

// The entries whose kernel computes the complement of their code; the post-step inverts.
constexpr int kInverted[] = {
    0x01, 0x03, 0x05, 0x06, 0x07, 0x09, 0x0B, 0x0D, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15,
    0x17, 0x19, 0x1B, 0x1D, 0x1F, 0x21, 0x23, 0x25, 0x29, 0x2B, 0x2F, 0x31, 0x33, 0x37, 0x3B,
    0x3F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4D, 0x4F, 0x51, 0x53, 0x54, 0x55, 0x57, 0x5D, 0x5F,
    0x61, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x77, 0x79, 0x7B, 0x7D, 0x7F,
};

// A node owns its children. An operand or '0' has none, 'n' has only left, and the binary
// operators have both, so code that walks the tree must choose by op before following right.
struct Node {
  char op;  // 'D', 'S', 'P', '0' (zero), 'n', 'a', 'o', 'x'
  std::unique_ptr<Node> left;
  std::unique_ptr<Node> right;
};

bool IsBinary(char op) { return op == 'a' || op == 'o' || op == 'x'; }

// Runs the name as a stack machine: "DPSona" pushes D, P and S, turns P and S into P | S, negates
// that, then joins it to D with AND. On failure it returns null and describes the problem in
// error.
std::unique_ptr<Node> Parse(const std::string& name, std::string& error) {
  if (name == "0") return std::make_unique<Node>(Node{'0', nullptr, nullptr});
  std::vector<std::unique_ptr<Node>> stack;
  for (char c : name) {
    if (c == 'D' || c == 'S' || c == 'P') {
      stack.push_back(std::make_unique<Node>(Node{c, nullptr, nullptr}));
    } else if (c == 'n') {
      // Leaving the loop with an empty stack makes the size check below report the name as
      // malformed.
      if (stack.empty()) break;
      auto child = std::move(stack.back());
      stack.back() = std::make_unique<Node>(Node{'n', std::move(child), nullptr});
    } else if (IsBinary(c)) {
      if (stack.size() < 2) break;
      // The right operand was pushed last, so it comes off first. Swapping the two would not
      // change the value, but it would change the operand order in the printed kernels and so make
      // --check fail.
      auto right = std::move(stack.back());
      stack.pop_back();
      auto left = std::move(stack.back());
      stack.back() = std::make_unique<Node>(Node{c, std::move(left), std::move(right)});
    } else {
      error = "unknown letter in " + name;
      return nullptr;
    }
  }
  // A complete name leaves exactly one tree. "DS" would leave two and an empty name none.
  if (stack.size() != 1) {
    error = "malformed name " + name;
    return nullptr;
  }
  return std::move(stack.back());
}

// Works on all eight bits at once, so one call with 0xAA, 0xCC and 0xF0 covers the eight
// combinations of D, S and P and yields the whole truth table.
uint8_t Evaluate(const Node& n, uint8_t d, uint8_t s, uint8_t p) {
  switch (n.op) {
    case 'D': return d;
    case 'S': return s;
    case 'P': return p;
    case '0': return 0;
    // ~ promotes its operand to int, so the cast is needed to drop the high bits: ~0xFA becomes
    // 0x05.
    case 'n': return static_cast<uint8_t>(~Evaluate(*n.left, d, s, p));
    case 'a': return Evaluate(*n.left, d, s, p) & Evaluate(*n.right, d, s, p);
    case 'o': return Evaluate(*n.left, d, s, p) | Evaluate(*n.right, d, s, p);
    default: return Evaluate(*n.left, d, s, p) ^ Evaluate(*n.right, d, s, p);
  }
}

// Gathers the operands that are written in the tree, whether or not they affect the result.
// BuildKernels compares them with the real dependencies of the code.
void CollectOperands(const Node& n, std::set<char>& out) {
  if (n.op == 'D' || n.op == 'S' || n.op == 'P') out.insert(n.op);
  if (n.left) CollectOperands(*n.left, out);
  if (n.right) CollectOperands(*n.right, out);
}

// The C++ spelling of one channel's bytes: offset "0", "dc", "2 * dc" and so on.
struct Channel {
  std::string d, s, p;
};

// Turns a tree into C++ with few parentheses. The parent argument is the operator around this
// node, or 0 at the root. Code 0x02, "DPSona", prints as d[0] & ~(p[0] | s[0]).
std::string Print(const Node& n, const Channel& ch, char parent) {
  switch (n.op) {
    case 'D': return ch.d;
    case 'S': return ch.s;
    case 'P': return ch.p;
    case '0': return "0";
    case 'n': {
      std::string inner = Print(*n.left, ch, 'n');
      // The binary child sees 'n' as its parent and adds no parentheses itself, so they are added
      // here; otherwise ~ would bind to the first operand alone.
      return IsBinary(n.left->op) ? "~(" + inner + ")" : "~" + inner;
    }
    default: {
      const char* symbol = n.op == 'a' ? " & " : n.op == 'o' ? " | " : " ^ ";
      std::string text = Print(*n.left, ch, n.op) + symbol + Print(*n.right, ch, n.op);
      // A different operator inside needs parentheses because &, ^ and | differ in precedence, as
      // in p[0] | (d[0] ^ s[0]). A nested operator of the same kind needs none, since all three
      // are associative.
      return IsBinary(parent) && parent != n.op ? "(" + text + ")" : text;
    }
  }
}

Channel ChannelOf(int index, bool gray) {
  if (gray || index == 0) return {"d[0]", "s[0]", "p[0]"};
  if (index == 1) return {"d[dc]", "s[sc]", "p[pc]"};
  return {"d[2 * dc]", "s[2 * sc]", "p[2 * pc]"};
}

// The name stays the full one for the code even when inverted is set and expression computes the
// complement; the generated heading shows the former, the body the latter.
struct Kernel {
  int code;
  std::string name;
  bool inverted;
  bool usesD, usesS, usesP;
  std::unique_ptr<Node> expression;  // null: the kernel leaves D alone
};

// The buffer holds two digits and the terminator, which is enough for codes up to 0x7F and flags
// up to 0x77.
std::string Hex2(int code) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", code);
  return text;
}

// Moves the S = 1 half of the truth table onto the S = 0 half and compares them. For 0x5A (DPx)
// both give 0x12, so S does not matter.
bool DependsOnSource(int code) { return ((code & 0xCC) >> 2) != (code & 0x33); }
// Does the same for P, whose halves are the two nibbles: 0x5A has 5 against 0xA and depends on P,
// 0x66 has equal nibbles and does not.
bool DependsOnPattern(int code) { return ((code & 0xF0) >> 4) != (code & 0x0F); }

// Appends the kernels in code order, which TableSource relies on for the table index. It stops at
// the first error, so after a false return the vector may be partly filled.
bool BuildKernels(std::vector<Kernel>& kernels) {
  std::set<int> inverted(std::begin(kInverted), std::end(kInverted));
  for (int code = 0; code < 128; ++code) {
    std::string error;
    auto tree = Parse(kNames[code], error);
    if (!tree) {
      std::fprintf(stderr, "rop3_kernel_generator: code 0x%02X: %s\n", code, error.c_str());
      return false;
    }
    // Checks the name before any inversion, so a misplaced or mistyped entry is caught against the
    // code itself.
    if (Evaluate(*tree, 0xAA, 0xCC, 0xF0) != code) {
      std::fprintf(stderr, "rop3_kernel_generator: %s is not code 0x%02X\n", kNames[code], code);
      return false;
    }
    Kernel k{code, kNames[code], inverted.count(code) != 0, false, false, false, nullptr};
    // Dropping the final n gives the complement without an extra operation: "DPon" becomes D | P,
    // which is 0xFA, and the post-step turns that back into 0x05. A name without a final n would
    // be wrapped in one instead.
    if (k.inverted) {
      tree = tree->op == 'n' ? std::move(tree->left)
                             : std::make_unique<Node>(Node{'n', std::move(tree), nullptr});
    }
    // ~code is a negative int, so it is cut to a byte before the comparison: ~0x05 becomes 0xFA.
    uint8_t want = static_cast<uint8_t>(k.inverted ? ~code : code);
    if (Evaluate(*tree, 0xAA, 0xCC, 0xF0) != want) {
      std::fprintf(stderr, "rop3_kernel_generator: kernel of 0x%02X is wrong\n", code);
      return false;
    }
    std::set<char> operands;
    CollectOperands(*tree, operands);
    k.usesD = operands.count('D') != 0;
    k.usesS = operands.count('S') != 0;
    k.usesP = operands.count('P') != 0;
    // Callers may pass null for an operand the code does not depend on, as the kernel tests do, so
    // a kernel must not read it. Testing code is enough for inverted kernels too, because a
    // complement has the same dependencies.
    if ((k.usesS && !DependsOnSource(code)) || (k.usesP && !DependsOnPattern(code))) {
      std::fprintf(stderr, "rop3_kernel_generator: %s reads an operand it does not need\n",
                   kNames[code]);
      return false;
    }
    // This happens for 0x55 alone, whose "Dn" loses its n. The null expression leads to an empty
    // grey kernel and no RGB kernel.
    if (tree->op != 'D') k.expression = std::move(tree);  // "D" alone: nothing to do
    kernels.push_back(std::move(k));
  }
  return true;
}

const char* kBanner =
    "// Generated by tests/render_engine/rop3_kernel_generator.cpp from the reverse-Polish\n"
    "// names of the ternary raster operations; change the generator, not this file.\n"
    "// clang-format off\n";

// The six parameter types are the same for all kernels, so they fit one function pointer type.
// Names appear only for parameters the body uses: 0x33 in grey names just d and s.
std::string Signature(const Kernel& k, bool gray, bool named) {
  std::string family = gray ? "_Gray" : "_RGB";
  auto param = [&](bool used, const char* type, const char* name) {
    return named && used ? std::string(type) + " " + name : std::string(type);
  };
  // A grey kernel touches offset 0 only, so its distances stay unnamed.
  bool steps = !gray && k.expression;
  // d is named even when the expression does not read D, because the result is written through it.
  bool d = k.expression != nullptr;
  return "void RopTable" + Hex2(k.code) + family + "(" + param(d, "BYTE*", "d") + ", " +
         param(steps, "ULONG", "dc") + ", " + param(k.usesS, "const BYTE*", "s") + ", " +
         param(steps && k.usesS, "ULONG", "sc") + ", " + param(k.usesP, "const BYTE*", "p") + ", " +
         param(steps && k.usesP, "ULONG", "pc") + ")";
}

std::string KernelsHeader(const std::vector<Kernel>& kernels) {
  std::ostringstream out;
  out << kBanner
      << "//\n"
         "// The kernels of Rop3Table. The kernel of entry r computes g(D, S, P) bitwise on each\n"
         "// byte: the raster operation r itself, or its complement when the entry's invert bit\n"
         "// is set. Entry 0x55 leaves D alone in both formats and has a single kernel.\n"
         "#pragma once\n\n#include \"blt_info.h\"\n\n";
  for (const auto& k : kernels) out << Signature(k, true, false) << ";\n";
  out << "\n";
  for (const auto& k : kernels) {
    // Must skip the same entries as KernelsSource, or the header would declare an RGB kernel that
    // has no definition.
    if (k.expression) out << Signature(k, false, false) << ";\n";
  }
  return out.str();
}

std::string KernelsSource(const std::vector<Kernel>& kernels, bool gray) {
  std::ostringstream out;
  out << kBanner << "//\n";
  if (gray) {
    out << "// Kernels for one grey byte a pixel: d, s and p address the destination, source and\n"
           "// pattern byte.\n";
  } else {
    out << "// Kernels for three colour bytes a pixel: d, s and p address the destination, source\n"
           "// and pattern pixel, and dc, sc and pc are the distances between their colour\n"
           "// bytes. Each channel is computed alike, its bytes read before its destination byte\n"
           "// is written.\n";
  }
  out << "//\n"
         "// Each kernel is headed by its code and the code's reverse-Polish name; where the\n"
         "// entry inverts afterwards, the kernel leaves out the name's final n.\n"
         "#include \"rop3_kernels.h\"\n";
  for (const auto& k : kernels) {
    if (!gray && !k.expression) continue;
    out << "\n// 0x" << Hex2(k.code) << " " << k.name << "\n" << Signature(k, gray, true);
    if (!k.expression) {
      out << " {}\n";
      continue;
    }
    out << " {\n";
    for (int c = 0; c < (gray ? 1 : 3); ++c) {
      Channel ch = ChannelOf(c, gray);
      // One assignment per channel; code 0x05 gives d[0] = d[0] | p[0]; and, in colour, the same
      // for dc and 2 * dc.
      out << "  " << ch.d << " = " << Print(*k.expression, ch, 0) << ";\n";
    }
    out << "}\n";
  }
  return out.str();
}

std::string TableSource(const std::vector<Kernel>& kernels) {
  std::ostringstream out;
  out << kBanner
      << "#include \"rop3_table.h\"\n\n#include \"rop3_kernels.h\"\n\n"
         "// Flags: 0x11 depends on S, 0x22 depends on P, 0x44 inverts after the kernel.\n"
         "const Rop3TableEntry Rop3Table[ROP3_TABLE_SIZE] = {\n";
  for (const auto& k : kernels) {
    // Both nibbles carry the same bits, the low one for the foreground and the high one for the
    // background. Code 0x05 depends on P and inverts, so its flags are 0x66.
    int flags = (DependsOnSource(k.code) ? 0x11 : 0) | (DependsOnPattern(k.code) ? 0x22 : 0) |
                (k.inverted ? 0x44 : 0);
    std::string gray = "RopTable" + Hex2(k.code) + "_Gray";
    // An entry without an expression has no RGB kernel, so its grey one fills both columns.
    std::string color = k.expression ? "RopTable" + Hex2(k.code) + "_RGB" : gray;
    out << "    {0x" << Hex2(k.code) << ", 0x" << Hex2(flags) << ", 0, " << color << ", " << gray
        << "},\n";
  }
  out << "};\n";
  return out.str();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The generated texts begin with a comment, so this value equals none of them and a missing file
  // counts as a difference.
  if (!in) return "\x01unreadable";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Exits with 2 for wrong arguments and 1 for a failed check or write. All four texts are built
// before the first file is opened, so a bad name leaves the directory untouched.
int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "--write" && std::string(argv[1]) != "--check")) {
    std::fprintf(stderr, "usage: rop3_kernel_generator --write|--check DIR\n");
    return 2;
  }
  bool write = std::string(argv[1]) == "--write";
  std::string dir = argv[2];
  std::vector<Kernel> kernels;
  if (!BuildKernels(kernels)) return 1;
  const std::pair<const char*, std::string> files[] = {
      {"rop3_kernels.h", KernelsHeader(kernels)},
      {"rop3_kernels_gray.cpp", KernelsSource(kernels, true)},
      {"rop3_kernels_rgb.cpp", KernelsSource(kernels, false)},
      {"rop3_table.cpp", TableSource(kernels)},
  };
  int status = 0;
  for (const auto& [name, text] : files) {
    std::string path = dir + "/" + name;
    if (write) {
      // Binary mode prevents newline translation, so --check can compare the bytes exactly.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << text;
      // Buffered output may fail only when it is flushed, so the stream is closed before its state
      // is tested.
      out.close();
      if (!out) {
        std::fprintf(stderr, "rop3_kernel_generator: cannot write %s\n", path.c_str());
        status = 1;
      }
    } else if (ReadAll(path) != text) {
      std::fprintf(stderr, "rop3_kernel_generator: %s differs from the generated source\n",
                   path.c_str());
      status = 1;
    }
  }
  return status;
}
