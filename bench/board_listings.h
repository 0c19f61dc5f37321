// Listings like the ones boards keep, for the benchmarks: names of one to eight characters, most
// with one of the usual extensions, a size, a date and a description of varied length, a
// continuation line after about one entry in five (now and then two), and a third of the keys
// in both listings. The keys are distinct, so that the standard tools the program is measured
// against give the same result files. The same size always gives the same bytes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace pairlist::bench {

enum class Order { Sorted, Shuffled };

// The names' style: the 8.3 names of a DOS board, or (longNames) the names of 8 to 40 bytes that
// Linux boards and archive sites publish, each after `sharedPrefix`: a name of its own, a version
// and an extension, or (versions) one of a few names in many versions, which the rules' keys of
// 8 bytes cut at a dot join.
struct NameStyle {
  bool longNames = false;
  bool versions = false;
  std::string sharedPrefix;
};

struct ListingPair {
  std::string yours, theirs;
};

namespace board_listings_detail {

inline std::string randomKey(std::mt19937& random) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  // Most names use all eight characters; short ones are rarer.
  static constexpr int kLengths[] = {3, 4, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8};
  const int length = kLengths[random() % std::size(kLengths)];
  std::string key;
  key += kChars[random() % 26];  // a name begins with a letter
  while (static_cast<int>(key.size()) < length) key += kChars[random() % (sizeof kChars - 1)];
  return key;
}

inline std::string randomLongName(std::mt19937& random, const NameStyle& style) {
  static constexpr const char* kStems[] = {
      "linux",  "gcc",          "python", "CODE_OF_CONDUCT", "README",    "libarchive",
      "TCJ",    "walnut-creek", "node",   "openssl",         "bash",      "zlib",
      "sqlite", "emacs",        "vim",    "binutils",        "coreutils", "ffmpeg"};
  static constexpr const char* kExtensions[] = {".tar.gz", ".tar.xz", ".zip", ".txt",
                                                ".md",     ".WZ",     ".MZG", ""};
  static constexpr char kChars[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  const std::string& sharedPrefix = style.sharedPrefix;
  std::string name = sharedPrefix;
  if (style.versions) {
    name += kStems[random() % std::size(kStems)];
  } else {
    const std::size_t length = 4 + random() % 12;
    while (name.size() < sharedPrefix.size() + length) name += kChars[random() % 62];
  }
  name += "-" + std::to_string(random() % 1000) + "." + std::to_string(random() % 100);
  if (random() % 2 == 0) name += "." + std::to_string(random() % 20);
  name += kExtensions[random() % std::size(kExtensions)];
  if (name.size() > sharedPrefix.size() + 40) name.resize(sharedPrefix.size() + 40);
  while (name.size() < 8) name += "-x";
  return name;
}

// The key's entry: its line, and its continuation lines, each ending in `lineEnd`. A long name
// is the whole name already.
inline std::string entryLines(const std::string& key, std::mt19937& random, const char* side,
                              const char* lineEnd, bool longName = false) {
  static constexpr const char* kExtensions[] = {".ZIP", ".ZIP", ".ZIP", ".ARJ", ".LZH",
                                                ".EXE", ".TXT", ".GIF", ".RAR", ""};
  static constexpr const char kWords[] =
      "Utility for the board, shareware game, new version with fixes, text editor, docs "
      "included, graphics viewer, door program, registered copy, upgrade to release";
  char head[64];
  const std::string name = longName ? key : key + kExtensions[random() % std::size(kExtensions)];
  std::snprintf(head, sizeof head, "%-12s %8u  %02u-%02u-%02u  %s ", name.c_str(),
                static_cast<unsigned>(random() % 2'000'000),
                static_cast<unsigned>(random() % 12 + 1), static_cast<unsigned>(random() % 28 + 1),
                static_cast<unsigned>(88 + random() % 8), side);
  std::string lines = head;
  const std::size_t words = 10 + random() % 36;
  lines.append(kWords + random() % (sizeof kWords - 1 - words), words);
  lines += lineEnd;
  const auto continuation = static_cast<unsigned>(random() % 10);
  for (unsigned i = 0; i < (continuation < 2 ? 1u : continuation == 2 ? 2u : 0u); ++i) {
    lines += "                                   ";
    lines.append(kWords + random() % 60, 20 + random() % 40);
    lines += lineEnd;
  }
  return lines;
}

}  // namespace board_listings_detail

// Two listings of `entries` entries each, drawn from 1.5 * `entries` distinct keys: your listing
// holds the first and second of each three, the BBS listing the second and third, so a third of
// the keys is in both and each result file gets half a listing's entries. Sorted listings are
// in the program's key order (bytes as unsigned values, a proper prefix first).
inline ListingPair boardListings(long entries, Order order, const char* lineEnd = "\r\n",
                                 const NameStyle& names = {}) {
  namespace detail = board_listings_detail;
  std::mt19937 random(static_cast<unsigned>(entries));
  std::vector<std::string> keys;
  {
    std::unordered_set<std::string> seen;
    const auto wanted = static_cast<std::size_t>(entries * 3 / 2);
    while (keys.size() < wanted) {
      std::string key =
          names.longNames ? detail::randomLongName(random, names) : detail::randomKey(random);
      if (seen.insert(key).second) keys.push_back(std::move(key));
    }
  }
  std::vector<std::size_t> yours, theirs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i % 3 != 2) yours.push_back(i);
    if (i % 3 != 0) theirs.push_back(i);
  }
  const auto arrange = [&](std::vector<std::size_t>& picks) {
    if (order == Order::Sorted) {
      std::sort(picks.begin(), picks.end(),
                [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    } else {
      std::shuffle(picks.begin(), picks.end(), random);
    }
  };
  arrange(yours);
  arrange(theirs);
  ListingPair pair;
  for (const std::size_t i : yours) {
    pair.yours += detail::entryLines(keys[i], random, "own", lineEnd, names.longNames);
  }
  for (const std::size_t i : theirs) {
    pair.theirs += detail::entryLines(keys[i], random, "bbs", lineEnd, names.longNames);
  }
  return pair;
}

// The entries of a sorted listing (each line with its continuation lines) with the lower half of
// its keys in the even places and the upper half in the odd ones: the order on which Shell's
// halving gaps were quadratic.
inline std::string parityInterleaved(const std::string& sorted) {
  std::vector<std::string> entries;
  for (std::size_t at = 0; at < sorted.size();) {
    const std::size_t end = sorted.find('\n', at) + 1;
    if (sorted[at] != ' ' || entries.empty()) entries.emplace_back();
    entries.back().append(sorted, at, end - at);
    at = end;
  }
  const std::size_t half = (entries.size() + 1) / 2;
  std::string interleaved;
  for (std::size_t place = 0; place < entries.size(); ++place) {
    interleaved += entries[place % 2 == 0 ? place / 2 : half + place / 2];
  }
  return interleaved;
}

}  // namespace pairlist::bench
