#include "files/names_by_bytes.h"

#include <utility>

#include "options/options.h"

namespace pairlist::files {

void NamesByBytes::add(std::string shown, std::string bytes) {
  named_.push_back({std::move(shown), std::move(bytes)});
}

std::optional<ResolvedName> NamesByBytes::resolve(std::string_view name, os::FileSystem& fs) const {
  for (const Named& named : named_) {
    if (named.shown != name) continue;
    // The bytes are Linux's own: they are resolved as they stand, with no option of the run, so
    // nothing is encoded on their way.
    std::optional<ResolvedName> resolved = resolveLongName(named.bytes, fs, options::kRulesOnly);
    if (resolved) resolved->typed = name;
    return resolved;
  }
  return std::nullopt;
}

void NamesByBytes::refuseUnopened(std::string_view name, bool longNames, errors::Op op) const {
  for (const Named& named : named_) {
    if (named.shown != name) continue;
    errors::checkPendingSignal();
    errors::raiseErrorAsGiven(errors::ErrorNumber::BadFileName, op, named.bytes,
                              longNames ? "this name names no one file, and no 8.3 name holds "
                                          "characters that code page 437 lacks"
                                        : "the name holds characters that code page 437 lacks "
                                          "(run again with --long-names)");
  }
}

}  // namespace pairlist::files
