/*
 * Reads an archive held in memory in one forward pass: it lists the regular files and keeps the
 * bytes of at most one, through libarchive functions fetched by dlopen and dlsym at the first
 * read. One macro list of names produces both the table of pointers and the lookups that fill it,
 * so a new library call has to join that list. Loading yields a full table or a failure text, and
 * a full table is kept for later reads, each of which opens its own archive handle. Refusals share
 * one path that drops the bytes but leaves the names listed so far.
 */
#include "platform/archive_library.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace pairlist::platform {

// The library's functions that the reader calls, looked up by name once it is loaded.
#define PAIRLIST_LIBARCHIVE_CALLS(CALL)  \
  CALL(archive_read_new)                 \
  CALL(archive_read_free)                \
  CALL(archive_read_support_filter_all)  \
  CALL(archive_read_support_format_zip)  \
  CALL(archive_read_support_format_7zip) \
  CALL(archive_read_support_format_rar)  \
  CALL(archive_read_support_format_rar5) \
  CALL(archive_read_support_format_lha)  \
  CALL(archive_read_support_format_cab)  \
  CALL(archive_read_support_format_tar)  \
  CALL(archive_read_support_format_cpio) \
  CALL(archive_read_support_format_raw)  \
  CALL(archive_read_open_memory)         \
  CALL(archive_read_next_header)         \
  CALL(archive_read_data)                \
  CALL(archive_format)                   \
  CALL(archive_filter_count)             \
  CALL(archive_filter_code)              \
  CALL(archive_error_string)             \
  CALL(archive_entry_filetype)           \
  CALL(archive_entry_pathname)           \
  CALL(archive_entry_size)               \
  CALL(archive_entry_size_is_set)        \
  CALL(archive_entry_is_encrypted)       \
  CALL(archive_entry_is_data_encrypted)

struct LibarchiveReader::Calls {
// decltype does not evaluate its operand, so each pointer gets the exact signature from the
// library's header without the program having to link against the library.
#define PAIRLIST_CALL_FIELD(name) decltype(&::name) name = nullptr;
  PAIRLIST_LIBARCHIVE_CALLS(PAIRLIST_CALL_FIELD)
#undef PAIRLIST_CALL_FIELD
};

namespace {

using os::ArchiveContents;
using os::ArchiveRefusal;
using Calls = LibarchiveReader::Calls;

struct ArchiveCloser {
  // Borrowed, so the table must outlive the handle. In read() it belongs to the reader, which
  // does.
  const Calls* lib;
  void operator()(struct archive* archive) const { lib->archive_read_free(archive); }
};
using Archive = std::unique_ptr<struct archive, ArchiveCloser>;

// The library's functions, or the loader's words for why they are not there.
struct Loaded {
  // Set together with `calls`. When loading fails both are null and `failure` holds the text.
  void* library = nullptr;
  std::unique_ptr<Calls> calls;
  std::string failure;
};
// The loader's words for its last failure.
std::string loaderFailure(const std::string& libraryName) {
  // dlerror() clears the message as it hands it over, so it is called once and the result kept. A
  // second call would return null.
  const char* said = ::dlerror();
  return said != nullptr ? said : libraryName + ": cannot be loaded";
}

Loaded load(const std::string& libraryName) {
  Loaded loaded;
  // Bound whole at once and kept to itself: none of its names takes the place of another's.
  loaded.library = ::dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (loaded.library == nullptr) {
    loaded.failure = loaderFailure(libraryName);
    return loaded;
  }
  loaded.calls = std::make_unique<Calls>();
  // Stays true until the first name is missing. The remaining names are still looked up, but only
  // that first failure is reported.
  bool whole = true;
#define PAIRLIST_CALL_LOOKUP(name)                                                          \
  loaded.calls->name = reinterpret_cast<decltype(&::name)>(::dlsym(loaded.library, #name)); \
  if (loaded.calls->name == nullptr && whole) {                                             \
    whole = false;                                                                          \
    loaded.failure = loaderFailure(libraryName);                                            \
  }
  PAIRLIST_LIBARCHIVE_CALLS(PAIRLIST_CALL_LOOKUP)
#undef PAIRLIST_CALL_LOOKUP
  if (!whole) {
    ::dlclose(loaded.library);
    loaded.library = nullptr;
    // Its pointers led into the library just closed. The null table is also how read() learns that
    // loading failed.
    loaded.calls.reset();
  }
  return loaded;
}

// The container in the run's words; empty for the raw stream of a file compressed alone.
std::string containerOf(int format) {
  // The mask strips the variant from the format, so that a ustar and a GNU tar both compare equal
  // to ARCHIVE_FORMAT_TAR.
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
std::string compressionOf(const Calls& lib, struct archive* archive) {
  for (int i = 0; i < lib.archive_filter_count(archive); ++i) {
    switch (lib.archive_filter_code(archive, i)) {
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
        // Leaves the switch, not the loop: a filter without a name here, such as the plain
        // pass-through, is stepped over and the next is asked.
        break;
    }
  }
  return "";
}

// "tar archive" with "gzip" gives "gzip-compressed tar archive", no container with "xz" gives "xz
// file", and neither gives "compressed file". The result is never empty, which read() relies on to
// settle the kind once.
std::string kindOf(const std::string& container, const std::string& compression) {
  if (container.empty()) return (compression.empty() ? "compressed" : compression) + " file";
  if (compression.empty()) return container;
  return compression + "-compressed " + container;
}

// Only ASCII letters are folded, whatever the locale, so bytes of accented names must match as
// they are. "dir\a.txt" and "DIR/A.TXT" fold to the same text.
char foldedSeparator(char c) {
  if (c == '\\') return '/';
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The sizes are compared first because std::equal is given no end for `wanted` and would read past
// it if `path` were longer.
bool namesIgnoringCase(std::string_view path, std::string_view wanted) {
  return path.size() == wanted.size() &&
         std::equal(path.begin(), path.end(), wanted.begin(),
                    [](char a, char b) { return foldedSeparator(a) == foldedSeparator(b); });
}

// Case counts here, but the two separators still count as one.
bool namesExactly(std::string_view path, std::string_view wanted) {
  return path.size() == wanted.size() &&
         std::equal(path.begin(), path.end(), wanted.begin(),
                    [](char a, char b) { return (a == '\\' ? '/' : a) == (b == '\\' ? '/' : b); });
}

void refuse(const Calls& lib, ArchiveContents& contents, ArchiveRefusal refusal,
            struct archive* archive) {
  // Refused before its first header: what it is compressed with is known all the same.
  if (contents.kind.empty() && !compressionOf(lib, archive).empty()) {
    contents.kind = compressionOf(lib, archive) + " file";
  }
  contents.refusal = refusal;
  // A member taken earlier is given up too, as when a later header turns out damaged.
  contents.taken = false;
  contents.bytes.clear();
  contents.bytes.shrink_to_fit();
  // Null when the library has recorded no error, as can happen when the size limit is what
  // refuses. The detail then stays as it was.
  if (const char* said = lib.archive_error_string(archive)) contents.detail = said;
}

// The entry's bytes into `contents`, or its refusal. False when the archive cannot go on.
bool takeData(const Calls& lib, ArchiveContents& contents, struct archive* archive,
              struct archive_entry* entry, std::size_t largest) {
  // A refused member ends the whole pass, so the files after it are not listed.
  if (lib.archive_entry_is_data_encrypted(entry)) {
    refuse(lib, contents, ArchiveRefusal::Encrypted, archive);
    return false;
  }
  if (lib.archive_entry_size_is_set(entry)) {
    const la_int64_t size = lib.archive_entry_size(entry);
    // The sign is tested before the cast, since a negative size would become a huge unsigned one.
    if (size > 0 && static_cast<std::uint64_t>(size) > largest) {
      refuse(lib, contents, ArchiveRefusal::TooLarge, archive);
      return false;
    }
    // The declared size is within the limit by now, so a header cannot ask for a larger
    // reservation than `largest`.
    contents.bytes.reserve(static_cast<std::size_t>(std::max<la_int64_t>(size, 0)));
  }
  char chunk[64 * 1024];
  for (;;) {
    const la_ssize_t got = lib.archive_read_data(archive, chunk, sizeof chunk);
    // The end of the entry. An empty member arrives here at once and counts as taken, with no
    // bytes.
    if (got == 0) return true;
    if (got < 0) {
      const bool encrypted = lib.archive_entry_is_encrypted(entry) != 0;
      refuse(lib, contents, encrypted ? ArchiveRefusal::Encrypted : ArchiveRefusal::Damaged,
             archive);
      return false;
    }
    // Checked again on real bytes, as the size may be undeclared. With a limit of 100000, 65536
    // held and 40000 more make 105536 and are refused; exactly 100000 would pass.
    if (contents.bytes.size() + static_cast<std::size_t>(got) > largest) {
      refuse(lib, contents, ArchiveRefusal::TooLarge, archive);
      return false;
    }
    contents.bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// A ZIP archive ends with its directory, which the reading of its members in order does not
// need: without it the archive was cut short.
bool zipEndMissing(std::string_view bytes) {
  // The comment's length is a 16-bit field, so the record starts at most 65557 bytes before the
  // end. In an archive of 100000 bytes the search begins at 34443.
  constexpr std::size_t kFarthestEnd = 22 + 0xFFFF;  // the end record and its comment
  const std::size_t from = bytes.size() > kFarthestEnd ? bytes.size() - kFarthestEnd : 0;
  return bytes.substr(from).find("PK\x05\x06") == std::string_view::npos;
}

}  // namespace

LibarchiveReader::LibarchiveReader(std::string libraryName)
    : libraryName_(std::move(libraryName)) {}

// Defined where Calls is complete, which the unique_ptr needs in order to delete the table.
LibarchiveReader::~LibarchiveReader() {
  if (library_ != nullptr) ::dlclose(library_);
}

// With `wanted` empty the first regular file is taken. Otherwise a match that ignores case is held
// until an exact one replaces it: for "A.TXT", an archive with "a.txt" and then "A.TXT" yields the
// second.
ArchiveContents LibarchiveReader::read(std::string_view bytes, std::string_view wanted,
                                       std::size_t largestMember) {
  ArchiveContents contents;
  // A failed load leaves this null, so the next read tries again.
  if (!calls_) {
    Loaded loaded = load(libraryName_);
    if (!loaded.calls) {
      contents.refusal = ArchiveRefusal::NoLibrary;
      contents.detail = loaded.failure;
      return contents;
    }
    library_ = loaded.library;
    calls_ = std::move(loaded.calls);
  }
  const Calls& lib = *calls_;
  Archive archive(lib.archive_read_new(), ArchiveCloser{&lib});
  if (!archive) throw std::bad_alloc();
  lib.archive_read_support_filter_all(archive.get());
  // Only the containers boards pack listings in: the library's other formats (mtree above all)
  // bid on plain text, and would take a listing compressed alone for a description of files.
  for (const auto support :
       {lib.archive_read_support_format_zip, lib.archive_read_support_format_7zip,
        lib.archive_read_support_format_rar, lib.archive_read_support_format_rar5,
        lib.archive_read_support_format_lha, lib.archive_read_support_format_cab,
        lib.archive_read_support_format_tar, lib.archive_read_support_format_cpio}) {
    support(archive.get());
  }
  // A listing compressed alone is one stream without names.
  lib.archive_read_support_format_raw(archive.get());
  // The library reads from the caller's buffer without copying it, so `bytes` must stay valid
  // until the handle is freed on return.
  if (lib.archive_read_open_memory(archive.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    refuse(lib, contents, ArchiveRefusal::Damaged, archive.get());
    return contents;
  }
  bool exact = false;  // the member taken is named exactly as wanted
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int status = lib.archive_read_next_header(archive.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // Result codes fall as they get worse, so a mere warning still delivers a usable entry and
    // passes.
    if (status < ARCHIVE_WARN) {
      refuse(lib, contents, ArchiveRefusal::Damaged, archive.get());
      break;
    }
    // The format is known only once a header has been read. An archive without entries therefore
    // ends with an empty kind.
    if (contents.kind.empty()) {
      const int format = lib.archive_format(archive.get());
      if ((format & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP && zipEndMissing(bytes)) {
        contents.kind = "ZIP archive";
        refuse(lib, contents, ArchiveRefusal::Damaged, archive.get());
        // Set after refuse(), which may have put the library's own words there.
        contents.detail = "its end is missing";
        break;
      }
      const std::string container = containerOf(format);
      contents.compressedAlone = container.empty();
      contents.kind = kindOf(container, compressionOf(lib, archive.get()));
    }
    // Directories and links are neither listed nor counted, so `takenIndex` always refers to a
    // place in `files`.
    if (lib.archive_entry_filetype(entry) != AE_IFREG) continue;
    const char* named = lib.archive_entry_pathname(entry);
    // The library gives a raw stream a made-up name, which is dropped. With an empty path such a
    // file is taken only when nothing particular is wanted.
    const std::string path = contents.compressedAlone || named == nullptr ? "" : named;
    contents.files.push_back(path);
    const bool take =
        wanted.empty() ? contents.files.size() == 1 : !exact && namesIgnoringCase(path, wanted);
    if (!take) continue;
    // takeData() appends, so the bytes of an earlier inexact match have to go first.
    contents.bytes.clear();
    if (!takeData(lib, contents, archive.get(), entry, largestMember)) break;
    contents.taken = true;
    contents.takenIndex = contents.files.size() - 1;
    // Once this is true no more data is taken, but the loop runs on to list the remaining names.
    exact = wanted.empty() || namesExactly(path, wanted);
  }
  return contents;
}

}  // namespace pairlist::platform
