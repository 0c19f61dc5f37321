#include "flow/known_files.h"

#include <algorithm>
#include <array>

namespace pairlist::flow {

namespace {

// A signature: bytes that stand at an offset of the file; '?' in `bytes` stands for any byte
// (no signature below needs a '?' of its own).
struct Signature {
  std::size_t offset;
  std::string_view bytes;
  KnownFile file;
};

using namespace std::string_view_literals;

constexpr std::string_view kProgramWay = "";

// ZIP, 7z, RAR, LZH, CAB and tar archives and compressed files are read from inside; these kinds
// are not.
constexpr std::array kSignatures{
    Signature{0, "\x60\xEA"sv, {"an ARJ archive", "arj l NAME"}},
    Signature{20, "\xDC\xA7\xC4\xFD"sv, {"a ZOO archive", "zoo l NAME"}},
    Signature{0,
              "\x7F"
              "ELF"sv,
              {"an ELF program", kProgramWay}},
};

bool matches(std::string_view leading, const Signature& signature) {
  if (leading.size() < signature.offset + signature.bytes.size()) return false;
  const std::string_view at = leading.substr(signature.offset, signature.bytes.size());
  return std::equal(at.begin(), at.end(), signature.bytes.begin(),
                    [](char byte, char wanted) { return wanted == '?' || byte == wanted; });
}

// An ARC archive begins with a Ctrl-Z and its first member's method, a small number; the read
// rules end a listing at that Ctrl-Z, so such a file reads as empty.
bool isArc(std::string_view leading) {
  return leading.size() >= 2 && leading[0] == '\x1A' && leading[1] >= 1 && leading[1] <= 0x14;
}

// A DOS program begins with "MZ", as a listing's first name may: its header's small numbers put
// NUL bytes in its first bytes, which no listing holds.
bool isDosProgram(std::string_view leading) {
  return leading.size() >= 28 && leading.substr(0, 2) == "MZ" &&
         leading.substr(2, 26).find('\0') != std::string_view::npos;
}

void replaceAll(std::string& text, std::string_view word, std::string_view by) {
  for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += by.size()) {
    text.replace(at, word.size(), by);
  }
}

}  // namespace

std::optional<KnownFile> knownFileOf(std::string_view leadingBytes) {
  for (const Signature& signature : kSignatures) {
    if (matches(leadingBytes, signature)) return signature.file;
  }
  if (isArc(leadingBytes)) return KnownFile{"an ARC archive", "nomarch -l NAME"};
  if (isDosProgram(leadingBytes)) return KnownFile{"a DOS program", kProgramWay};
  return std::nullopt;
}

std::string knownFileWarning(const KnownFile& known, std::string_view name) {
  std::string text = "this is " + std::string(known.what) + ", not a listing; ";
  if (known.list.empty()) return text + "give the name of the listing itself";
  std::string command(known.list);
  replaceAll(command, "NAME", name);
  return text + "archives of its kind are not read from inside: see what it holds (" + command +
         "), take the listing out of it and give the listing's name";
}

}  // namespace pairlist::flow
