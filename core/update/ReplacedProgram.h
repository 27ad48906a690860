#pragma once
// The old program's file after an exchange. The exchange script gives up on it after some
// seconds (a virus scanner, a slow ending still holding it), and would leave it beside the new
// program with no word: the new program, started next, looks once more.
#include <filesystem>
#include <optional>

#include "core/update/UpdateMessages.h"

namespace packwell {

class ReplacedProgram {
public:
    explicit ReplacedProgram(const std::filesystem::path& appDataDir);

    // Noted just before the exchange starts: the file that is to go.
    void Remember(const std::filesystem::path& oldProgram) const;

    // At a start: removes the noted file when it is still there and is not this program, and
    // forgets the note. Returns the box to show once when the file stays.
    std::optional<UpdateMessage> Tidy(const std::filesystem::path& self) const;

private:
    std::filesystem::path note_;
};

}  // namespace packwell
