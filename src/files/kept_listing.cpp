/*
 * Lets input that can be read only once serve several passes, by replaying stored bytes and
 * fetching further ones from the device on demand. Keeping a listing yields its index as a handle,
 * which the replaying file system takes in its reads. Reopening by number and name rewinds the
 * listing; the stored bytes stay. Releasing everything closes the owned devices and drops the
 * listings, so handles given out before are void after it.
 */
#include "files/kept_listing.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "os/refusing_file_system.h"

namespace pairlist::files {

struct KeptListings::Listing {
  int number;
  std::string name;
  int device;
  bool owned;
  KeptOrigin origin;
  // Every byte the device gave, once; the memory a kept listing takes.
  std::string bytes;
  // At most bytes.size(); when equal, the next read turns to the device.
  std::size_t position = 0;  // of the pass that reads it now
  bool ended = false;        // the device gave its last byte
};

// The file system that a kept listing's TextFile reads through. Its handles are places in the
// list of kept listings, never descriptors, so nothing else may reach it: a kept listing is
// only ever read, and every other call is refused (EBADF).
class KeptListings::Replay : public os::RefusingFileSystem {
 public:
  explicit Replay(KeptListings& kept) : kept_(kept) {}

  // One call takes from memory or from the device, not both, so a read may come back short. With
  // 10 bytes kept and a buffer of 8, a second pass gets 8, then 2, and only its third call reaches
  // the device.
  int read(int handle, void* buffer, std::size_t size, std::size_t* got) override {
    Listing& listing = *kept_.listings_.at(static_cast<std::size_t>(handle));
    *got = 0;
    if (listing.position < listing.bytes.size()) {
      *got = std::min(size, listing.bytes.size() - listing.position);
      std::memcpy(buffer, listing.bytes.data() + listing.position, *got);
      listing.position += *got;
      return 0;
    }
    // Without this, a later pass would ask a device again after its end, and one such as a
    // terminal could wait for more input or give some.
    if (listing.ended) return 0;
    if (const int error = kept_.fs_.read(listing.device, buffer, size, got); error != 0) {
      return error;
    }
    if (*got == 0) listing.ended = true;
    listing.bytes.append(static_cast<const char*>(buffer), *got);
    listing.position += *got;
    return 0;
  }
  // The handle stays the kept listing's; the device is released by releaseAll.
  int close(int) override { return 0; }

 private:
  KeptListings& kept_;
};

KeptListings::KeptListings(os::FileSystem& fs)
    : fs_(fs), replay_(std::make_unique<Replay>(*this)) {}

KeptListings::~KeptListings() {
  std::string name;
  bool isDevice = false;
  // Both results are dropped here, since a destructor has no caller to report a failed close to.
  releaseAll(&name, &isDevice);
}

// Each Listing has its own allocation, so the origin reference returned stays valid while the
// vector grows, until releaseAll destroys the listing.
KeptOpen KeptListings::keep(int number, std::string_view name, int handle, bool owned,
                            KeptOrigin origin) {
  listings_.push_back(std::make_unique<Listing>(Listing{.number = number,
                                                        .name = std::string(name),
                                                        .device = handle,
                                                        .owned = owned,
                                                        .origin = std::move(origin),
                                                        .bytes = {}}));
  return {static_cast<int>(listings_.size() - 1), listings_.back()->origin};
}

// With `ended` set from the start and `owned` false, the -1 is neither read nor closed.
KeptOpen KeptListings::keepBytes(int number, std::string_view name, std::string bytes,
                                 KeptOrigin origin) {
  listings_.push_back(std::make_unique<Listing>(Listing{.number = number,
                                                        .name = std::string(name),
                                                        .device = -1,
                                                        .owned = false,
                                                        .origin = std::move(origin),
                                                        .bytes = std::move(bytes),
                                                        .ended = true}));
  return {static_cast<int>(listings_.size() - 1), listings_.back()->origin};
}

KeptOpen KeptListings::replaceBytes(int handle, std::string bytes, KeptOrigin origin) {
  Listing& listing = *listings_.at(static_cast<std::size_t>(handle));
  listing.bytes = std::move(bytes);
  listing.position = 0;
  listing.ended = true;
  listing.origin = std::move(origin);
  return {handle, listing.origin};
}

// A listing has a single position, so this also rewinds a reader still using the same handle.
std::optional<KeptOpen> KeptListings::reopen(int number, std::string_view name) {
  for (std::size_t i = 0; i < listings_.size(); ++i) {
    Listing& listing = *listings_[i];
    if (listing.number != number || listing.name != name) continue;
    listing.position = 0;
    return KeptOpen{static_cast<int>(i), listing.origin};
  }
  return std::nullopt;
}

os::FileSystem& KeptListings::fileSystem() { return *replay_; }

int KeptListings::releaseAll(std::string* name, bool* isDevice) {
  int firstError = 0;
  for (const std::unique_ptr<Listing>& listing : listings_) {
    if (!listing->owned) continue;
    // Cleared before the close, so that no handle is closed twice, even when its close reports an
    // error.
    listing->owned = false;
    const int error = fs_.close(listing->device);
    if (error != 0 && firstError == 0) {
      firstError = error;
      *name = listing->name;
      *isDevice = listing->origin.kind.isDevice;
    }
  }
  listings_.clear();
  return firstError;
}

}  // namespace pairlist::files
