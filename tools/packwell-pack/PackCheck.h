#pragma once
// Everything a client relies on in a server directory, checked before players see it.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/trust/TrustKeys.h"

namespace packwell::pack {

struct Problem {
    enum class Kind {
        ManifestMissing,
        ErrorPhrase,     // a published file holds "404: Not Found" or "unknown domain"
        Unreadable,
        BadCount,        // "Count" absent while entries exist, not a number, negative or too large
        Gap,             // a mod<i> key missing inside 1..Count
        BeyondCount,     // an entry after Count, which clients ignore
        UnreadSection,   // a section clients never read ("[modlst]")
        UnreadKey,       // a key of a section clients read that they never look at ("mod1sise")
        Unlisted,        // a file in mods3 the manifest does not list: clients never fetch it
        BadMirror,       // a [mirrors] entry that is no http(s) base address
        EmptyName,
        UnsafeName,      // a name a client refuses or reads back differently
        NameTooLong,     // more than 255 bytes of UTF-8: no file system holds such a name
        Duplicate,       // the same name twice in one list
        CaseClash,       // two names one Windows client would store as one file
        BadSize,         // mod<i>size absent, not a number or negative
        FileMissing,
        WrongSize,       // the file differs from the size the manifest states
        BadHash,         // mod<i>sha256 is not 64 hex digits; clients ignore it
        WrongHash,       // the file's content is not the one mod<i>sha256 names
        EmptyFile,
        DeletesAMod,     // a dellist name that is also a mod of the pack
        UnsafeVersion,   // a "lastversion" clients refuse to turn into a file name
        NoNewProgram,    // a "lastversion" without the program file clients fetch for it: they end at start
        // A signed pack (Update.sig there, or keys given to check it with):
        Unsigned,        // Update.sig missing
        BadSignature,    // not a signature, or none of the keys made it over these bytes
        Unverified,      // a signature, and no key to check it with (a warning)
        BadSerial,       // "serial" absent or not a positive whole number
        BadExpiry,       // "expires" absent, not YYYY-MM-DDTHH:MM:SSZ, or past
        ExpiresSoon,     // "expires" less than 7 days away (a warning)
        ProgramUnsigned, // a program of the directory without its digest: clients with keys never run it
        ModUnsigned,     // a mod without mod<i>sha256: clients with keys skip it
    };
    Kind kind;
    std::string text;  // one line: where, then what is wrong
    bool warning = false;  // worth saying, but the pack works
    bool operator==(const Problem&) const = default;
};

struct CheckOptions {
    // Keys to verify Update.sig with; none: a signature there is read, but cannot be verified.
    const TrustKeys* keys = nullptr;
    std::chrono::sys_seconds now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
};

// Reads DIR the way a client would read it through BaseUrl; an empty result means clean.
// Throws PackError when DIR is not a folder.
std::vector<Problem> CheckPack(const std::filesystem::path& dir, const CheckOptions& options = {});

}  // namespace packwell::pack
