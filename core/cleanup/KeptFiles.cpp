#include "core/cleanup/KeptFiles.h"

#include <string_view>
#include <vector>

namespace packwell {
namespace {

// The entries as Windows opens them: it drops trailing dots and blanks ("kept.jar. " is
// "kept.jar"). An entry that still names no bare file (a hand-edited path) matches only as written.
std::vector<std::string> AsWindowsOpensThem(const WhiteList& list) {
    std::vector<std::string> names;
    for (std::string_view entry : list.ExactEntries()) {
        while (!entry.empty() && (entry.back() == '.' || entry.back() == ' ')) entry.remove_suffix(1);
        names.emplace_back(entry);
    }
    return names;
}

}  // namespace

KeptFiles::KeptFiles(const std::filesystem::path& folder, const WhiteList& list)
    : list_(list), files_(folder, AsWindowsOpensThem(list)) {}

bool KeptFiles::Keeps(const std::string& name) const { return list_.Contains(name) || files_.Holds(name); }

}  // namespace packwell
