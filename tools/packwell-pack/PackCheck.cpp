#include "tools/packwell-pack/PackCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "core/extras/ForgeInstall.h"
#include "core/settings/IniFile.h"
#include "core/manifest/Manifest.h"
#include "core/manifest/ModFileName.h"
#include "core/extras/SetupsPlus.h"
#include "platform/Utf8Path.h"
#include "core/trust/KeyText.h"
#include "core/trust/ManifestTrust.h"
#include "core/trust/SignedFields.h"
#include "core/update/NewProgram.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "tools/packwell-pack/PackError.h"
#include "tools/packwell-pack/PackLayout.h"
#include "tools/packwell-pack/PackSigning.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

using Kind = Problem::Kind;

// A file name's limit on Linux file systems, in bytes of UTF-8 (NTFS counts 255 UTF-16 units,
// which such a name never exceeds).
constexpr std::size_t kMaxNameBytes = 255;

// An admin re-signs before this; a cron line every week keeps a 30-day manifest fresh.
constexpr std::chrono::days kExpiryWarning{7};

bool HasKey(const IniData& ini, const std::string& section, const std::string& key) {
    // The reader hands back the default only for an absent key, so two defaults tell.
    return ini.ReadString(section, key, "a") == ini.ReadString(section, key, "b");
}

// The integer a client reads, or nothing when the text does not convert (the client then
// silently takes its default).
std::optional<std::int32_t> Integer(const IniData& ini, const std::string& section, const std::string& key) {
    const std::int32_t a = ini.ReadInteger(section, key, 0);
    if (a != ini.ReadInteger(section, key, 1)) return std::nullopt;
    return a;
}

class Checker {
public:
    Checker(fs::path dir, const CheckOptions& options) : dir_(std::move(dir)), options_(options) {
        std::error_code ec;
        signed_ = fs::exists(dir_ / kSignatureFile, ec) || (options_.keys && options_.keys->required);
    }

    std::vector<Problem> Run() {
        CheckManifest();
        // A signed manifest holds each program to its digest (CheckSigned); unsigned, it is only looked at.
        if (!signed_)
            for (const char* name : {kSetupsFileName, kForgeInstallerName}) CheckPublishedFile(name, std::nullopt);
        return std::move(problems_);
    }

private:
    void Add(Kind kind, std::string text) { problems_.push_back({kind, std::move(text)}); }
    void Warn(Kind kind, std::string text) { problems_.push_back({kind, std::move(text), true}); }

    // What clients built with keys rely on: a signature over these very bytes, a serial, an
    // expiry ahead, and a digest for every mod and every program they may run.
    void CheckSigned(const std::string& manifest, const IniData& ini) {
        const std::string sig = std::string(kSignatureFile) + ": ";
        std::error_code ec;
        if (!fs::exists(dir_ / kSignatureFile, ec)) {
            Add(Kind::Unsigned, sig + "missing; clients built with keys refuse the pack (packwell-pack sign)");
        } else {
            std::ifstream in(dir_ / kSignatureFile, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const auto signature = ParseSignatureText(text.str());
            if (!signature) {
                Add(Kind::BadSignature, sig + "not one line of base64 giving 64 bytes (r || s)");
            } else if (!options_.keys || options_.keys->keys.empty()) {
                Warn(Kind::Unverified, sig + "not verified: no key given (--pubkey)");
            } else if (!SignedByAny(*options_.keys, manifest, *signature)) {
                Add(Kind::BadSignature, sig + "does not verify over " + kManifestFile +
                                                " with the key given; clients refuse the pack (sign it again)");
            }
        }

        const SignedFields fields = ReadSignedFields(ini);
        const std::string update = "Update: ";
        if (!fields.serial) Add(Kind::BadSerial, update + "serial: missing or not a positive whole number");
        if (!fields.expires) {
            Add(Kind::BadExpiry, update + "expires: missing or not YYYY-MM-DDTHH:MM:SSZ");
        } else if (*fields.expires <= options_.now) {
            Add(Kind::BadExpiry, update + "expires: " + UtcStampText(*fields.expires) + " has passed; clients refuse the pack");
        } else if (*fields.expires - options_.now < kExpiryWarning) {
            Warn(Kind::ExpiresSoon, update + "expires: " + UtcStampText(*fields.expires) +
                                        " is less than 7 days away; sign again before then");
        }
        for (const auto& [program, file] : SignedProgramFiles()) {
            if (IsClientProgram(program) && Announced(ini) && !fs::is_regular_file(dir_ / file, ec))
                continue;  // CheckNewPrograms says what that costs
            const auto& digest = fields.programs.Of(program);
            if (digest) {
                CheckPublishedFile(file, std::nullopt, digest);
                continue;
            }
            if (fs::exists(dir_ / file, ec))
                Add(Kind::ProgramUnsigned, update + DigestKey(program) + ": missing; clients with keys never run " + file +
                                               " (sign again)");
            else if (!IsClientProgram(program))
                CheckPublishedFile(file, std::nullopt);  // said missing, as for an unsigned pack
        }
    }

    // One file a client downloads: there, of the stated size (or not empty when none is
    // stated), of the stated content when a digest is given, and free of the phrases that make a
    // client throw the download away.
    void CheckPublishedFile(const std::string& relative, std::optional<std::int64_t> size,
                            const std::optional<platform::Sha256Digest>& sha256 = std::nullopt) {
        const fs::path path = dir_ / PathFromUtf8(relative);
        const std::string where = Shown(relative) + ": ";
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            Add(Kind::FileMissing, where + (fs::exists(path, ec) ? "not a file" : "missing"));
            return;
        }
        const auto actual = static_cast<std::int64_t>(fs::file_size(path, ec));
        if (ec) {
            Add(Kind::Unreadable, where + "cannot be read: " + ec.message());
            return;
        }
        if (size && actual != *size)
            Add(Kind::WrongSize, where + "size is " + std::to_string(actual) + " bytes, the manifest says " +
                                     std::to_string(*size));
        if (!size && actual == 0) Add(Kind::EmptyFile, where + "empty");
        try {
            if (ContentOf(path, sha256, where) == FutureDownloads::SavedFile::ErrorPage)
                Add(Kind::ErrorPhrase,
                    where + "contains \"404: Not Found\" or \"unknown domain\"; clients throw the download away");
        } catch (const std::system_error& e) {
            Add(Kind::Unreadable, where + "cannot be read: " + e.code().message());
        }
    }

    // The marker test's answer; with a digest, the same read hashes the file and a difference is
    // reported.
    FutureDownloads::SavedFile ContentOf(const fs::path& path, const std::optional<platform::Sha256Digest>& sha256,
                                         const std::string& where) {
        if (!sha256) return FutureDownloads::InspectSavedFile(path);
        const FutureDownloads::HashedFile file = FutureDownloads::HashSavedFile(path);
        if (!file.sha256) Add(Kind::Unreadable, where + "cannot be read");
        else if (*file.sha256 != *sha256)
            Add(Kind::WrongHash, where + "content is not the one the manifest's digest names (its SHA-256 is " +
                                     platform::Sha256Hex(*file.sha256) + "); clients throw the download away");
        return file.kind;
    }

    // mod<i>sha256 as a client reads it; a value that is not 64 hex digits is reported.
    std::optional<platform::Sha256Digest> Digest(const IniData& ini, std::int32_t i) {
        const std::string key = "mod" + std::to_string(i) + "sha256";
        if (!HasKey(ini, "modlist", key)) return std::nullopt;
        const std::string text = ini.ReadString("modlist", key, "");
        const auto digest = platform::ParseSha256Hex(text);
        if (!digest)
            Add(Kind::BadHash, "modlist: " + key + ": \"" + Shown(text) +
                                   "\" is not 64 hex digits; clients ignore it and verify nothing");
        return digest;
    }

    void CheckManifest() {
        const fs::path path = dir_ / kManifestFile;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            Add(Kind::ManifestMissing, std::string(kManifestFile) + ": missing; clients find no mods");
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            Add(Kind::Unreadable, std::string(kManifestFile) + ": cannot be read");
            return;
        }
        try {
            if (FutureDownloads::IsErrorPage(path))
                Add(Kind::ErrorPhrase, std::string(kManifestFile) +
                                           ": contains \"404: Not Found\" or \"unknown domain\"; clients "
                                           "take it for an error page and stop");
        } catch (const std::system_error&) {
        }
        const IniData ini = IniData::Parse(text.str());
        if (signed_) CheckSigned(text.str(), ini);

        std::set<std::string> mods;  // as Windows compares names
        std::set<std::string> listed;
        for (const auto& [i, name] : CheckList(ini, "modlist")) {
            mods.insert(WindowsNameKey(name));
            listed.insert(name);
            const std::string sizeKey = "mod" + std::to_string(i) + "size";
            const auto size = Integer(ini, "modlist", sizeKey);
            const std::string where = "modlist: " + sizeKey + ": ";
            if (!HasKey(ini, "modlist", sizeKey)) Add(Kind::BadSize, where + "missing");
            else if (!size) Add(Kind::BadSize, where + "\"" + Shown(ini.ReadString("modlist", sizeKey, "")) + "\" is not a number");
            else if (*size < 0) Add(Kind::BadSize, where + "negative");
            const auto digest = Digest(ini, i);
            if (signed_ && !digest)
                Add(Kind::ModUnsigned, "modlist: mod" + std::to_string(i) + "sha256: missing; clients with keys skip \"" +
                                           Shown(name) + "\" (run refresh)");
            CheckPublishedFile(std::string(kModsFolder) + "/" + name,
                               size && *size >= 0 ? std::optional<std::int64_t>(*size) : std::nullopt, digest);
        }
        CheckUnlisted(listed);
        for (const auto& [i, name] : CheckList(ini, "dellist")) {
            if (mods.contains(WindowsNameKey(name)))
                Add(Kind::DeletesAMod, "dellist: mod" + std::to_string(i) + " \"" + Shown(name) +
                                           "\" is also a mod of the pack (as Windows reads names, letter case aside); "
                                           "clients keep it instead of deleting it");
        }

        CheckMirrorList(ini);
        CheckLayout(ini);

        if (Announced(ini)) {
            const std::string version = ini.ReadString("Update", "lastversion", "");
            if (!IsSafeVersionText(version))
                Add(Kind::UnsafeVersion, "Update: lastversion \"" + Shown(version) +
                                             "\" may hold only letters, digits, \".\", \"-\" and \"_\", at most " +
                                             std::to_string(kMaxVersionLength) + " of them; clients refuse the update");
            CheckNewPrograms(ini, version);
        }
    }

    static bool Announced(const IniData& ini) { return HasKey(ini, "Update", "lastversion"); }
    static bool IsClientProgram(SignedProgram program) {
        return program == SignedProgram::WindowsClient || program == SignedProgram::LinuxClient;
    }

    // A client whose version differs from "lastversion" must update at start, and ends when it
    // cannot fetch the new program: every player of that build is locked out. Windows clients are
    // always meant; Linux ones are known only from a signed "linuxsha256", so without it a missing
    // Update-linux is a warning.
    void CheckNewPrograms(const IniData& ini, const std::string& version) {
        const SignedFields fields = ReadSignedFields(ini);
        for (const auto& [program, file] : SignedProgramFiles()) {
            if (!IsClientProgram(program)) continue;
            std::error_code ec;
            const fs::path path = dir_ / file;
            if (fs::is_regular_file(path, ec)) {
                // A signed manifest holds it to its digest (CheckSigned); unsigned, it is only looked at.
                if (!signed_) CheckPublishedFile(file, std::nullopt);
                continue;
            }
            const bool windows = program == SignedProgram::WindowsClient;
            const bool meant = windows || (signed_ && fields.programs.linuxClient);
            const std::string text = std::string(file) + ": " + (fs::exists(path, ec) ? "not a file" : "missing") +
                                     ", yet lastversion \"" + Shown(version) + "\" is announced; " +
                                     (windows ? "Windows clients" : meant ? "Linux clients" : "Linux clients, if any,") +
                                     " cannot fetch the new program and end at every start (publish it, or "
                                     "remove lastversion)";
            if (meant) Add(Kind::NoNewProgram, text);
            else Warn(Kind::NoNewProgram, text);
        }
    }

    // The numbering and names of one list; returns the entries whose name is publishable.
    std::vector<std::pair<std::int32_t, std::string>> CheckList(const IniData& ini, const std::string& section) {
        std::vector<std::pair<std::int32_t, std::string>> usable;
        const std::string head = section + ": ";
        const auto count = Integer(ini, section, "Count");
        std::int32_t n = count.value_or(0);
        bool countUsable = false;  // whether keys after it say something about the numbering
        if (!HasKey(ini, section, "Count")) {
            if (HasKey(ini, section, "mod1")) Add(Kind::BadCount, head + "no \"Count\"; clients read none of its entries");
        } else if (!count) {
            Add(Kind::BadCount, head + "\"Count\" is \"" + Shown(ini.ReadString(section, "Count", "")) +
                                    "\", not a number; clients read none of its entries");
        } else if (n < 0) {
            Add(Kind::BadCount, head + "\"Count\" is negative; clients read none of its entries");
            n = 0;
        } else if (n > kMaxManifestEntries) {
            Add(Kind::BadCount, head + "\"Count\" " + std::to_string(n) + " is above the limit of " +
                                    std::to_string(kMaxManifestEntries));
            n = kMaxManifestEntries;
        } else {
            countUsable = true;
        }

        std::map<std::string, std::int32_t> seen, seenFolded;
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::string key = "mod" + std::to_string(i);
            const std::string where = head + key + ": ";
            if (!HasKey(ini, section, key)) {
                Add(Kind::Gap, where + "missing, a gap in the numbering 1.." + std::to_string(n));
                continue;
            }
            const std::string name = ini.ReadString(section, key, "");
            if (name.empty()) {
                Add(Kind::EmptyName, where + "empty name");
                continue;
            }
            if (name.size() > kMaxNameBytes) {
                Add(Kind::NameTooLong, where + "\"" + Shown(name) + "\" is " + std::to_string(name.size()) +
                                           " bytes long; file systems hold names of at most " +
                                           std::to_string(kMaxNameBytes));
                continue;
            }
            if (!IsPublishableName(name)) {
                Add(Kind::UnsafeName, where + "\"" + Shown(name) + "\" is not a bare file name clients accept");
                continue;
            }
            if (const auto [it, fresh] = seen.emplace(name, i); !fresh) {
                Add(Kind::Duplicate, where + "\"" + Shown(name) + "\" repeats mod" + std::to_string(it->second));
                continue;
            }
            if (const auto [it, fresh] = seenFolded.emplace(WindowsNameKey(name), i); !fresh)
                Add(Kind::CaseClash, where + "\"" + Shown(name) + "\" differs from mod" + std::to_string(it->second) +
                                         " only in letter case; Windows clients keep one file for both");
            usable.emplace_back(i, name);
        }
        if (countUsable) counts_[section] = n;
        return usable;
    }

    // Each mirror an address clients take.
    void CheckMirrorList(const IniData& ini) {
        const auto count = Integer(ini, "mirrors", "Count");
        if (!count) {
            if (HasKey(ini, "mirrors", "Count") || HasKey(ini, "mirrors", "url1"))
                Add(Kind::BadCount, "mirrors: \"Count\" missing or not a number; clients read none of its entries");
            return;
        }
        counts_["mirrors"] = std::clamp<std::int32_t>(*count, 0, kMaxMirrors);
        for (std::int32_t i = 1; i <= counts_["mirrors"]; ++i) {
            const std::string key = "url" + std::to_string(i);
            const std::string text = ini.ReadString("mirrors", key, "");
            if (!MirrorBase(text))
                Add(Kind::BadMirror, "mirrors: " + key + ": \"" + Shown(text) +
                                         "\" is not an http:// or https:// base address; clients leave it out");
        }
    }

    // Every section and key clients would not read: a misspelt one means a list or a value they
    // never see. Keys numbered past a usable "Count" are named once per number.
    void CheckLayout(const IniData& ini) {
        for (const std::string& section : ini.SectionNames()) {
            if (section.empty()) {  // lines before the first header
                for (const std::string& key : ini.KeyNames(section))
                    Add(Kind::UnreadKey, Shown(key) + ": before any section; clients do not read it");
                continue;
            }
            const auto known = kReadKeys.find(section);
            if (known == kReadKeys.end()) {
                std::string text(1, '[');
                text += Shown(section);
                text += "]: clients read no such section (they read [Update], [modlist], [dellist] and [mirrors])";
                Add(Kind::UnreadSection, text);
                continue;
            }
            std::set<std::int32_t> beyond;
            for (const std::string& key : ini.KeyNames(section)) {
                const auto numbered = NumberedKey(key, known->second);
                if (!numbered && !known->second.fixed.contains(key)) {
                    Add(Kind::UnreadKey, section + ": " + Shown(key) + ": clients do not read this key");
                    continue;
                }
                const auto count = counts_.find(section);
                if (numbered && count != counts_.end() && *numbered > count->second) beyond.insert(*numbered);
            }
            for (const std::int32_t i : beyond)
                Add(Kind::BeyondCount, section + ": " + known->second.numbered.front() + std::to_string(i) +
                                           " lies beyond \"Count\" " + std::to_string(counts_.at(section)) +
                                           " and is ignored by clients");
        }
    }

    // The files of mods3 no usable entry names: an admin's new mod that never reached the list.
    void CheckUnlisted(const std::set<std::string>& listed) {
        std::error_code ec;
        for (auto it = fs::directory_iterator(dir_ / kModsFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = Utf8FromPath(it->path().filename());
            std::error_code fileEc;
            if (name.starts_with(".") || !it->is_regular_file(fileEc) || listed.contains(name)) continue;
            Add(Kind::Unlisted, std::string(kModsFolder) + "/" + Shown(name) +
                                    ": not in the manifest; clients never fetch it (run refresh)");
        }
    }

    // What clients read of a section: keys of their own, and keys of a name and a number from 1
    // ("mod1", "mod1size"): the names before the number and what may follow it.
    struct ReadKeys {
        std::set<std::string> fixed;
        std::vector<std::string> numbered;  // the name before the number; one only, in use here
        std::set<std::string> suffixes;     // what may follow the number ("" for none)
    };
    static inline const std::map<std::string, ReadKeys> kReadKeys = {
        {"update",
         {{"lastversion", "serial", "expires", "exesha256", "linuxsha256", "setupssha256", "forgesha256"}, {}, {}}},
        {"modlist", {{"count"}, {"mod"}, {"", "size", "sha256"}}},
        {"dellist", {{"count"}, {"mod"}, {""}}},
        {"mirrors", {{"count"}, {"url"}, {""}}},
    };

    // The number of a numbered key clients read ("mod12size": 12), none for any other key.
    static std::optional<std::int32_t> NumberedKey(const std::string& key, const ReadKeys& read) {
        for (const std::string& name : read.numbered) {
            if (!key.starts_with(name)) continue;
            std::size_t end = name.size();
            while (end < key.size() && key[end] >= '0' && key[end] <= '9') ++end;
            const std::string digits = key.substr(name.size(), end - name.size());
            // Clients ask for "mod1", never "mod01": a leading zero is another key.
            if (digits.empty() || digits.front() == '0' || digits.size() > 9 || !read.suffixes.contains(key.substr(end)))
                continue;
            return static_cast<std::int32_t>(std::stol(digits));
        }
        return std::nullopt;
    }

    fs::path dir_;
    const CheckOptions& options_;
    bool signed_ = false;
    std::map<std::string, std::int32_t> counts_;  // each list's "Count", where it is usable
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckPack(const fs::path& dir, const CheckOptions& options) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw PackError(Utf8FromPath(dir) + " is not a folder");
    return Checker(dir, options).Run();
}

}  // namespace packwell::pack
