/*
 * Recognises archives by their leading bytes, splits a typed path that leads through a file into
 * archive and member, and takes one member's bytes out with the ArchiveReader it is given. One
 * signature table serves both to tell whether bytes begin an archive and to name its kind in
 * messages. What the reader refuses, does not find, or leaves open because several files are there
 * and none was asked for ends in refuse, which raises an error with the reason and never returns.
 */
#include "files/archive_listing.h"

#include <algorithm>
#include <array>

#include "files/name_resolution.h"
#include "text/text.h"

namespace pairlist::files {

namespace {

using errors::ErrorNumber;
using errors::raiseError;
using os::ArchiveContents;
using os::ArchiveRefusal;
using namespace std::string_view_literals;

struct Signature {
  std::size_t offset;
  std::string_view bytes;  // '?' stands for any byte
  std::string_view kind;   // what it is, when the reader cannot say
};

// The sv suffix keeps the zero bytes that a plain C string would end at, so the CAB row is eight
// bytes long. The xz literal is split after \xFD because the 7 that follows would otherwise be
// read as a further hex digit of the escape.
constexpr std::array kReadableSignatures{
    Signature{0, "PK\x03\x04"sv, "ZIP archive"},
    Signature{0, "PK\x05\x06"sv, "ZIP archive"},  // an empty one
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "7z archive"},
    Signature{0, "Rar!\x1A\x07"sv, "RAR archive"},
    Signature{2, "-lh?-"sv, "LZH archive"},
    Signature{2, "-lz?-"sv, "LZH archive"},
    Signature{0, "MSCF\0\0\0\0"sv, "CAB archive"},
    Signature{257, "ustar"sv, "tar archive"},
    Signature{0, "\x1F\x8B\x08"sv, "gzip file"},
    // "BZh" may begin a listing's first name; a bzip2 stream goes on with its block size (a
    // digit) and the first block's mark.
    Signature{0, "BZh?1AY&SY"sv, "bzip2 file"},
    Signature{0,
              "\xFD"
              "7zXZ\0"sv,
              "xz file"},
    Signature{0, "\x28\xB5\x2F\xFD"sv, "zstd file"},
};

bool matches(std::string_view leading, const Signature& signature) {
  // Too few bytes is no match, and this also keeps substr in range: the tar row needs 257 + 5 =
  // 262 bytes.
  if (leading.size() < signature.offset + signature.bytes.size()) return false;
  const std::string_view at = leading.substr(signature.offset, signature.bytes.size());
  if (!std::equal(at.begin(), at.end(), signature.bytes.begin(),
                  [](char byte, char wanted) { return wanted == '?' || byte == wanted; })) {
    return false;
  }
  return true;
}

std::string quoted(const std::string& path) { return path.empty() ? "the listing" : path; }

// The first ten files, and how many more.
std::string filesOf(const ArchiveContents& contents) {
  // With 12 files the text is ten names joined by commas, then " and 2 more".
  constexpr std::size_t kNamed = 10;
  std::string text;
  for (std::size_t i = 0; i < contents.files.size() && i < kNamed; ++i) {
    if (i != 0) text += ", ";
    text += contents.files[i];
  }
  if (contents.files.size() > kNamed) {
    text += " and " + text::withThousands(contents.files.size() - kNamed) + " more";
  }
  return text;
}

const Signature* signatureOf(std::string_view leading) {
  for (const Signature& signature : kReadableSignatures) {
    if (matches(leading, signature)) return &signature;
  }
  return nullptr;
}

[[noreturn]] void refuse(const ArchiveContents& contents, std::string_view archive,
                         std::string_view wanted, std::string_view subject, errors::Op op) {
  const Signature* signature = signatureOf(archive.substr(0, kArchiveSignatureBytes));
  // The reader's own word for the kind comes first, then the signature's, then plain "archive"
  // when neither knows.
  const std::string kind = !contents.kind.empty() ? contents.kind
                           : signature            ? std::string(signature->kind)
                                                  : "archive";
  const std::string detail = contents.detail.empty() ? "" : " (" + contents.detail + ")";
  // With no name asked for, the messages name the entry the reader had settled on; the index is
  // used only when there are files.
  const std::string member = wanted.empty() && !contents.files.empty()
                                 ? quoted(contents.files[contents.takenIndex])
                                 : std::string(wanted);
  // Each refusal raises and so leaves the function; only None goes on, to the cases where the
  // archive was read but gave no single listing.
  switch (contents.refusal) {
    case ArchiveRefusal::Damaged:
      raiseError(ErrorNumber::DeviceIoError, op, subject,
                 "the " + kind + " is damaged or cut short, and cannot be read" + detail);
    case ArchiveRefusal::Encrypted:
      raiseError(ErrorNumber::PermissionDenied, op, subject,
                 member + " in the " + kind + " is encrypted, and cannot be read without its " +
                     "password; take it out with the archiver and give its name");
    case ArchiveRefusal::TooLarge:
      raiseError(ErrorNumber::OutOfStringSpace, op, subject,
                 member + " in the " + kind + " holds more than " +
                     text::withThousands(kLargestArchiveListing) +
                     " bytes, the most a listing read from inside an archive may hold");
    case ArchiveRefusal::NoLibrary:
      raiseError(ErrorNumber::DeviceUnavailable, op, subject,
                 "the " + kind + " cannot be read: the archive library could not be loaded" +
                     detail + "; install libarchive13, or take the listing out with the archiver");
    case ArchiveRefusal::None:
      break;
  }
  // Must come before the cases below, which list the files and take the first one.
  if (contents.files.empty()) {
    raiseError(ErrorNumber::FileNotFound, op, subject, "the " + kind + " holds no file");
  }
  if (!wanted.empty()) {
    raiseError(
        ErrorNumber::FileNotFound, op, subject,
        "the " + kind + " holds no " + std::string(wanted) + "; it holds " + filesOf(contents));
  }
  // No name was asked for here, so the message shows how to give one, with the first file as the
  // example: A.ZIP holding X.LST and Y.LST suggests A.ZIP/X.LST.
  raiseError(ErrorNumber::FileNotFound, op, subject,
             "the " + kind + " holds " + text::withThousands(contents.files.size()) + " files (" +
                 filesOf(contents) + "); name the listing to read as " + std::string(subject) +
                 "/" + contents.files.front());
}

}  // namespace

bool beginsReadableArchive(std::string_view leadingBytes) {
  return signatureOf(leadingBytes) != nullptr;
}

bool mayBeginReadableArchive(std::string_view leadingBytes) {
  // Bytes already recognised are settled; true means only that more bytes could still complete a
  // signature.
  if (beginsReadableArchive(leadingBytes)) return false;
  constexpr std::size_t kTarMark = 257;
  for (const Signature& signature : kReadableSignatures) {
    // With this many bytes the signature was fully compared above and failed. Skipping it also
    // keeps the bytes seen shorter than the signature, as std::equal below needs, since it is
    // given no end for the second range.
    if (leadingBytes.size() >= signature.offset + signature.bytes.size()) continue;
    if (signature.offset == kTarMark) {
      // The tar mark lies too far in to compare yet, so a line end decides instead: short bytes
      // holding a CR or LF are not taken for the start of a tar file.
      if (leadingBytes.find_first_of("\r\n") == std::string_view::npos) return true;
      continue;
    }
    // The bytes there so far agree with the signature.
    const std::string_view seen =
        leadingBytes.size() > signature.offset ? leadingBytes.substr(signature.offset) : "";
    // Bytes that stop before the offset leave nothing to compare and so agree: "AB" may still
    // become an LZH archive, whose mark starts at offset 2.
    if (std::equal(seen.begin(), seen.end(), signature.bytes.begin(),
                   [](char byte, char wanted) { return wanted == '?' || byte == wanted; })) {
      return true;
    }
  }
  return false;
}

std::optional<ArchivePath> archivePathOf(std::string_view typed, os::FileSystem& fs,
                                         const options::Options& options) {
  if (deviceWordOf(typed)) return std::nullopt;
  // Starting at 1 and stopping before the last character leaves both the archive and the member
  // part non-empty.
  for (std::size_t at = 1; at + 1 < typed.size(); ++at) {
    if (typed[at] != '/' && typed[at] != '\\') continue;
    const std::optional<ResolvedName> part = resolveLongName(typed.substr(0, at), fs, options);
    if (!part) return std::nullopt;
    os::FileStatus status;
    // Once a leading part does not exist, no longer part is tried.
    if (fs.statusOfPath(part->hostPath, &status) != 0) return std::nullopt;
    // The first part that is not a directory is the split: in LISTS/A.ZIP/sub/X.LST, LISTS is
    // passed over and A.ZIP gives the member sub/X.LST. Its contents are not looked at here.
    if (status.isDirectory) continue;
    return ArchivePath{std::string(typed.substr(0, at)), std::string(typed.substr(at + 1))};
  }
  return std::nullopt;
}

std::string takeArchiveMember(os::ArchiveReader& reader, std::string_view archive,
                              std::string_view wanted, std::string_view subject,
                              ArchiveMember* taken, errors::Op op) {
  ArchiveContents contents = reader.read(archive, wanted, kLargestArchiveListing);
  // Without a wanted name the archive must hold exactly one file, even if the reader took one of
  // several. As refuse does not return, `taken` is written only on success.
  if (contents.refusal != ArchiveRefusal::None || !contents.taken ||
      (wanted.empty() && contents.files.size() != 1)) {
    refuse(contents, archive, wanted, subject, op);
  }
  *taken = {contents.kind, contents.files[contents.takenIndex]};
  // A member of a local object is not moved implicitly on return; without std::move the whole
  // listing would be copied.
  return std::move(contents.bytes);
}

}  // namespace pairlist::files
