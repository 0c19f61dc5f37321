// The read rules as one table: the bytes that end or cut a line of a file being read, and what
// each of them does. The index of a disk file's buffer, the batches of lines taken from it and
// the byte-by-byte reader all take their bytes from here, so a new rule is a new row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace pairlist::files {

// What a byte does to the line it stands in.
enum class ByteRole : std::uint8_t {
  // Goes into the line. Every byte that the table leaves out is data, a tab among them.
  Data,
  // Dropped, as if it were not there.
  Vanishes,
  // The end of the file's data: the byte and everything after it stay unread.
  EndsData,
  // Ends the line on its own.
  EndsLine,
  // Ends the line and takes a LF right after it along. Right after a LF that was data (the
  // file's next byte, with no NUL between them) it is data too, so a file whose lines end in
  // LF alone reads as one line up to its first lone CR.
  EndsLineWithLf,
  // Data, after which a CR is data too.
  DataLf,
};

// One byte's rule in each kind of file the rules tell apart.
struct ReadRule {
  char byte;
  ByteRole role;
  // Where a LF alone ends lines: with --lf, and for standard input as KYBD: that is not a
  // terminal.
  ByteRole roleWhereLfEndsLines;
  // False when a character device's byte of this value is data: a device's data ends only
  // where the device says.
  bool onDevices;
};

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';

inline constexpr ReadRule kReadRules[] = {
    {kCarriageReturn, ByteRole::EndsLineWithLf, ByteRole::EndsLineWithLf, true},
    {kLineFeed, ByteRole::DataLf, ByteRole::EndsLine, true},
    {'\0', ByteRole::Vanishes, ByteRole::Vanishes, true},
    {'\x1A', ByteRole::EndsData, ByteRole::EndsData, false},  // Ctrl-Z
};

// The scans look for the bytes at most this one and then ask the table, so a rule for a
// higher byte widens them by itself.
inline constexpr unsigned char kHighestRuleByte = [] {
  unsigned char highest = 0;
  for (const ReadRule& rule : kReadRules) {
    highest = std::max(highest, static_cast<unsigned char>(rule.byte));
  }
  return highest;
}();
static_assert(kHighestRuleByte < 0x80, "the byte scans find only bytes below 80h");

// Each byte's role in one kind of file, looked up by the byte.
using ByteRoles = std::array<ByteRole, std::numeric_limits<unsigned char>::max() + 1>;

constexpr ByteRoles byteRolesFor(bool isDevice, bool lineFeedEndsLine) {
  ByteRoles roles{};
  roles.fill(ByteRole::Data);
  for (const ReadRule& rule : kReadRules) {
    if (isDevice && !rule.onDevices) continue;
    roles[static_cast<unsigned char>(rule.byte)] =
        lineFeedEndsLine ? rule.roleWhereLfEndsLines : rule.role;
  }
  return roles;
}

// Made when the program compiles, for a disk file and a device, each with and without LF
// line ends.
inline constexpr std::array<ByteRoles, 4> kByteRolesByKind = {
    byteRolesFor(false, false), byteRolesFor(false, true), byteRolesFor(true, false),
    byteRolesFor(true, true)};

// The batches of lines take a CR LF without asking the table.
static_assert([] {
  for (const ByteRoles& roles : kByteRolesByKind) {
    if (roles[static_cast<unsigned char>(kCarriageReturn)] != ByteRole::EndsLineWithLf)
      return false;
  }
  return true;
}());

inline const ByteRoles& byteRoles(bool isDevice, bool lineFeedEndsLine) {
  return kByteRolesByKind[std::size_t{isDevice} * 2 + std::size_t{lineFeedEndsLine}];
}

}  // namespace pairlist::files
