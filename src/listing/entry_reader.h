// A listing's lines read entry by entry by the run's rules: the one reader of the load and of
// the comparison's readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "files/text_file.h"
#include "listing/entry.h"
#include "listing/line_rules.h"
#include "text/text.h"

namespace pairlist::listing {

// A loop over a file's lines checks for a fatal signal this often, beside each refill: a
// buffer's lines take a few microseconds, so the check stays prompt and costs nothing a line.
inline constexpr std::uint64_t kLinesBetweenSignalChecks = 4096;

// When `error` is a line too long for a text: its reason names line `lineNumber` of the file.
[[gnu::cold]] inline void nameLongLine(errors::RunTimeError& error, std::uint64_t lineNumber) {
  if (error.condition == errors::Condition::Numbered &&
      error.number == errors::ErrorNumber::OutOfStringSpace) {
    error.reason = "line " + std::to_string(lineNumber) + ": " + error.reason;
  }
}

// Holds the file being read, the line that does not lie whole in its buffer, the count of the
// lines read and the rules. The end is asked before every read, so the last line counts whether
// or not it has a line end, and nothing is ever read past the end.
// An entry line, and where its key begins (ShapedRules::keyStartOf).
struct EntryLine {
  std::string_view line;
  std::size_t keyStart;
};

template <RuleShape kShape>
class EntryReader {
 public:
  explicit EntryReader(const ShapedRules<kShape>& rules) : rules_(rules) {}

  // From the first line of `file`, which stays the caller's.
  void start(files::TextFile& file) {
    file_ = &file;
    linesRead_ = 0;
  }
  // No file until the next start.
  void stop() { file_ = nullptr; }
  bool reading() const { return file_ != nullptr; }

  // Reads the lines up to the next entry line and gives it, a view valid until the next read
  // (in the file's buffer or in the reader's own copy); nothing when the file ends first.
  // `continues` sees each continuation line passed over. A line too long for a text names its
  // line number as well. The count stays in a local while the lines pass: the file's reads
  // reach this object, which must then be kept in memory.
  template <typename Continues>
  std::optional<EntryLine> next(Continues continues) {
    std::uint64_t lines = linesRead_;
    std::string_view line;
    try {
      while (file_->nextLine(line, spare_)) {
        if (++lines % kLinesBetweenSignalChecks == 0) [[unlikely]] {
          errors::checkPendingSignal();
        }
        const std::size_t keyStart = rules_.keyStartOf(line);
        if (keyStart != kContinues) {
          linesRead_ = lines;
          return EntryLine{line, keyStart};
        }
        continues(line);
      }
    } catch (errors::RunTimeError& error) {
      nameLongLine(error, lines + 1);
      throw;
    }
    linesRead_ = lines;
    return std::nullopt;
  }
  // Hands `take` each line that lies whole in the file's buffer from here on, and its number,
  // as next() would read them (files::TextFile::takeBufferedLines), until `take` returns false;
  // the caller tells the entries from the continuation lines.
  template <typename Take>
  void takeBufferedLines(Take take) {
    std::uint64_t lines = linesRead_;
    file_->takeBufferedLines([&](std::string_view line) { return take(line, ++lines); });
    linesRead_ = lines;
  }

  // The lines read from the file, continuation lines included: after next() gave a line, its
  // number.
  std::uint64_t linesRead() const { return linesRead_; }
  // The end of the bytes that may be read from a line in the file's buffer: past the line's
  // own, so that a short line's key is loaded in place.
  const char* bufferEnd() const { return file_->bufferEnd(); }
  // The end of the bytes that may be read from a line that next() gave: a line gathered into
  // the reader's copy ends there, one in the buffer may be read past its end.
  const char* readableEnd(std::string_view line) const {
    return line.data() == spare_.data() ? line.data() + line.size() : file_->bufferEnd();
  }
  const ShapedRules<kShape>& rules() const { return rules_; }

 private:
  ShapedRules<kShape> rules_;
  files::TextFile* file_ = nullptr;
  std::uint64_t linesRead_ = 0;
  // The lines that do not lie whole in the file's buffer; its capacity serves the next ones.
  text::Text spare_;
};

}  // namespace pairlist::listing
