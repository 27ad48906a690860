#include "core/cleanup/KeptFiles.h"

#include <algorithm>

#include "core/manifest/ModFileName.h"
#include "platform/Utf8Path.h"

namespace packwell {
namespace {

// What Windows opens for a name: it drops trailing dots and blanks ("kept.jar. " is "kept.jar").
std::string_view AsWindowsOpensIt(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    return name;
}

}  // namespace

KeptFiles::KeptFiles(const std::filesystem::path& folder, const WhiteList& list) : folder_(folder), list_(list) {
    for (const std::string& entry : list.ExactEntries()) {
        const std::string_view opened = AsWindowsOpensIt(entry);
        // An entry that still names no bare file (a hand-edited path) can only match as written.
        if (opened.empty() || !IsBareFileName(opened)) continue;
        entries_.push_back({WindowsNameKey(opened), platform::IdentityOf(folder_ / PathFromUtf8(opened))});
    }
}

bool KeptFiles::Keeps(const std::string& name) const {
    if (list_.Contains(name)) return true;
    if (name.empty() || !IsBareFileName(name)) return false;
    const std::string key = WindowsNameKey(name);
    const auto file = platform::IdentityOf(folder_ / PathFromUtf8(name));
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key || (file && e.file == file); });
}

}  // namespace packwell
