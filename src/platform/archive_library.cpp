#include "platform/archive_library.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pairlist::platform {

namespace {

using os::ArchiveContents;
using os::ArchiveRefusal;

struct ArchiveCloser {
  void operator()(struct archive* archive) const { archive_read_free(archive); }
};
using Archive = std::unique_ptr<struct archive, ArchiveCloser>;

// The container in the run's words; empty for the raw stream of a file compressed alone.
std::string containerOf(int format) {
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
      return "ZIP archive";
    case ARCHIVE_FORMAT_7ZIP:
      return "7z archive";
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
      return "RAR archive";
    case ARCHIVE_FORMAT_LHA:
      return "LZH archive";
    case ARCHIVE_FORMAT_CAB:
      return "CAB archive";
    case ARCHIVE_FORMAT_TAR:
      return "tar archive";
    case ARCHIVE_FORMAT_CPIO:
      return "cpio archive";
    case ARCHIVE_FORMAT_RAW:
      return "";
    default:
      return "archive";
  }
}

// The outermost compression, as its program is called; empty for none.
std::string compressionOf(struct archive* archive) {
  for (int i = 0; i < archive_filter_count(archive); ++i) {
    switch (archive_filter_code(archive, i)) {
      case ARCHIVE_FILTER_GZIP:
        return "gzip";
      case ARCHIVE_FILTER_BZIP2:
        return "bzip2";
      case ARCHIVE_FILTER_XZ:
        return "xz";
      case ARCHIVE_FILTER_LZMA:
        return "lzma";
      case ARCHIVE_FILTER_ZSTD:
        return "zstd";
      case ARCHIVE_FILTER_COMPRESS:
        return "compress";
      default:
        break;
    }
  }
  return "";
}

std::string kindOf(const std::string& container, const std::string& compression) {
  if (container.empty()) return (compression.empty() ? "compressed" : compression) + " file";
  if (compression.empty()) return container;
  return compression + "-compressed " + container;
}

char foldedSeparator(char c) {
  if (c == '\\') return '/';
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool namesIgnoringCase(std::string_view path, std::string_view wanted) {
  return path.size() == wanted.size() &&
         std::equal(path.begin(), path.end(), wanted.begin(),
                    [](char a, char b) { return foldedSeparator(a) == foldedSeparator(b); });
}

bool namesExactly(std::string_view path, std::string_view wanted) {
  return path.size() == wanted.size() &&
         std::equal(path.begin(), path.end(), wanted.begin(),
                    [](char a, char b) { return (a == '\\' ? '/' : a) == (b == '\\' ? '/' : b); });
}

void refuse(ArchiveContents& contents, ArchiveRefusal refusal, struct archive* archive) {
  // Refused before its first header: what it is compressed with is known all the same.
  if (contents.kind.empty() && !compressionOf(archive).empty()) {
    contents.kind = compressionOf(archive) + " file";
  }
  contents.refusal = refusal;
  contents.taken = false;
  contents.bytes.clear();
  contents.bytes.shrink_to_fit();
  if (const char* said = archive_error_string(archive)) contents.detail = said;
}

// The entry's bytes into `contents`, or its refusal. False when the archive cannot go on.
bool takeData(ArchiveContents& contents, struct archive* archive, struct archive_entry* entry,
              std::size_t largest) {
  if (archive_entry_is_data_encrypted(entry)) {
    refuse(contents, ArchiveRefusal::Encrypted, archive);
    return false;
  }
  if (archive_entry_size_is_set(entry)) {
    const la_int64_t size = archive_entry_size(entry);
    if (size > 0 && static_cast<std::uint64_t>(size) > largest) {
      refuse(contents, ArchiveRefusal::TooLarge, archive);
      return false;
    }
    contents.bytes.reserve(static_cast<std::size_t>(std::max<la_int64_t>(size, 0)));
  }
  char chunk[64 * 1024];
  for (;;) {
    const la_ssize_t got = archive_read_data(archive, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      const bool encrypted = archive_entry_is_encrypted(entry) != 0;
      refuse(contents, encrypted ? ArchiveRefusal::Encrypted : ArchiveRefusal::Damaged, archive);
      return false;
    }
    if (contents.bytes.size() + static_cast<std::size_t>(got) > largest) {
      refuse(contents, ArchiveRefusal::TooLarge, archive);
      return false;
    }
    contents.bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// A ZIP archive ends with its directory, which the reading of its members in order does not
// need: without it the archive was cut short.
bool zipEndMissing(std::string_view bytes) {
  constexpr std::size_t kFarthestEnd = 22 + 0xFFFF;  // the end record and its comment
  const std::size_t from = bytes.size() > kFarthestEnd ? bytes.size() - kFarthestEnd : 0;
  return bytes.substr(from).find("PK\x05\x06") == std::string_view::npos;
}

}  // namespace

ArchiveContents LibarchiveReader::read(std::string_view bytes, std::string_view wanted,
                                       std::size_t largestMember) {
  ArchiveContents contents;
  Archive archive(archive_read_new());
  if (!archive) throw std::bad_alloc();
  archive_read_support_filter_all(archive.get());
  // Only the containers boards pack listings in: the library's other formats (mtree above all)
  // bid on plain text, and would take a listing compressed alone for a description of files.
  for (const auto support : {archive_read_support_format_zip, archive_read_support_format_7zip,
                             archive_read_support_format_rar, archive_read_support_format_rar5,
                             archive_read_support_format_lha, archive_read_support_format_cab,
                             archive_read_support_format_tar, archive_read_support_format_cpio}) {
    support(archive.get());
  }
  // A listing compressed alone is one stream without names.
  archive_read_support_format_raw(archive.get());
  if (archive_read_open_memory(archive.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    refuse(contents, ArchiveRefusal::Damaged, archive.get());
    return contents;
  }
  bool exact = false;  // the member taken is named exactly as wanted
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(archive.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) {
      refuse(contents, ArchiveRefusal::Damaged, archive.get());
      break;
    }
    if (contents.kind.empty()) {
      const int format = archive_format(archive.get());
      if ((format & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP && zipEndMissing(bytes)) {
        contents.kind = "ZIP archive";
        refuse(contents, ArchiveRefusal::Damaged, archive.get());
        contents.detail = "its end is missing";
        break;
      }
      const std::string container = containerOf(format);
      contents.compressedAlone = container.empty();
      contents.kind = kindOf(container, compressionOf(archive.get()));
    }
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const char* named = archive_entry_pathname(entry);
    const std::string path = contents.compressedAlone || named == nullptr ? "" : named;
    contents.files.push_back(path);
    const bool take =
        wanted.empty() ? contents.files.size() == 1 : !exact && namesIgnoringCase(path, wanted);
    if (!take) continue;
    contents.bytes.clear();
    if (!takeData(contents, archive.get(), entry, largestMember)) break;
    contents.taken = true;
    contents.takenIndex = contents.files.size() - 1;
    exact = wanted.empty() || namesExactly(path, wanted);
  }
  return contents;
}

}  // namespace pairlist::platform
