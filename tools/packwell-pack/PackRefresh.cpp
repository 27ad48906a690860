/*
 * Rebuilds a server directory's manifest from what its mods folder holds. RefreshPack reads the
 * signing key and the mirror list first, so a bad option stops the run before any file is read.
 * ScanMods then lists the folder, HashMods fills in each entry's digest (reading only files the
 * hash cache cannot vouch for), and ReadNameList reads the extra dellist names. The old manifest
 * is diffed against the new lists into change lines, and its "modlist", "dellist" and "mirrors"
 * sections are replaced. The new text is then either signed and published as a pair, or written
 * atomically, but only when it differs.
 */
#include "tools/packwell-pack/PackRefresh.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "core/check/HashCache.h"
#include "core/settings/IniFile.h"
#include "core/manifest/Manifest.h"
#include "core/manifest/ManifestWriter.h"
#include "platform/Utf8Path.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/AtomicFile.h"
#include "tools/packwell-pack/PackFiles.h"
#include "tools/packwell-pack/PackLayout.h"
#include "tools/packwell-pack/PackSigning.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

// Joins with a newline between entries and none at the end, so {"a","b"} gives "a\nb" and an empty
// list gives "". Used to put every refused name in one PackError message.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// mods holds name and size only; HashMods adds each sha256 later. notes end up in
// RefreshResult::notes.
struct Scan {
    std::vector<ManifestEntry> mods;
    std::vector<std::string> notes;
};

// The files of the mods folder in byte order of their names, so the manifest does not
// change when nothing in the folder did.
Scan ScanMods(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw PackError(Utf8FromPath(folder) + " is not a folder");
    Scan scan;
    // Refused names are collected rather than thrown at once, so one run reports every bad file in
    // the folder.
    std::vector<std::string> refused;
    // A listing error ends the loop and is thrown after it, so a partial listing never reaches the
    // manifest.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        // Editors' and downloaders' leftovers, never meant for players.
        if (name.starts_with(".")) {
            scan.notes.push_back("skipped hidden file " + Shown(name));
            continue;
        }
        // Per-entry errors are kept apart from ec: a failed is_directory or is_regular_file reads
        // as false here and never ends the listing.
        std::error_code fileEc;
        // The name first: Windows drops a trailing blank from a path, so a file listed under such
        // a name cannot even be examined and would pass for "not a file".
        if (!IsPublishableName(name) && !it->is_directory(fileEc)) {
            // A directory with such a name is not refused here; it falls through and is skipped
            // below as "not a file".
            refused.push_back(std::string(kModsFolder) + "/" + Shown(name) + ": a name clients do not accept; rename it");
            continue;
        }
        if (!it->is_regular_file(fileEc)) {
            scan.notes.push_back("skipped " + Shown(name) + ": not a file");
            continue;
        }
        const std::uintmax_t size = it->file_size(fileEc);
        if (fileEc) throw PackError("cannot read the size of " + Utf8FromPath(it->path()) + ": " + fileEc.message());
        // Clients read sizes as signed 32-bit numbers.
        if (size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
            refused.push_back(std::string(kModsFolder) + "/" + Shown(name) + ": 2 GiB or larger; clients cannot read its size");
            continue;
        }
        // sha256 stays empty here; HashMods fills it in.
        scan.mods.push_back({name, static_cast<std::int64_t>(size)});
    }
    if (ec) throw PackError("cannot list " + Utf8FromPath(folder) + ": " + ec.message());
    // Refused names are reported before the count limit, so the count is checked only on a folder
    // whose every name was accepted.
    if (!refused.empty()) throw PackError(Lines(refused));
    if (scan.mods.size() > static_cast<std::size_t>(kMaxManifestEntries))
        throw PackError("more than " + std::to_string(kMaxManifestEntries) + " files; clients read no more");
    std::sort(scan.mods.begin(), scan.mods.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.name < b.name; });
    return scan;
}

std::vector<std::string> ReadNameList(const fs::path& file) {
    // The whole file is read first; ReadWhole's failure ends the refresh before any line is
    // parsed.
    std::istringstream text(ReadWhole(file));
    std::vector<std::string> names, refused;
    std::string line;
    while (std::getline(text, line)) {
        // Spaces and tabs are trimmed at both ends, plus a trailing '\r' for files saved with
        // CRLF, so "  old.jar\r" gives "old.jar".
        const std::string_view trimmed = [&] {
            std::string_view v = line;
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
            return v;
        }();
        // A "#" after leading blanks also marks a comment, because the test runs on the trimmed
        // text.
        if (trimmed.empty() || trimmed.starts_with("#")) continue;
        if (!IsPublishableName(trimmed)) refused.push_back(Utf8FromPath(file) + ": \"" + Shown(trimmed) + "\" is not a bare file name clients accept");
        else names.emplace_back(trimmed);
    }
    if (!refused.empty()) throw PackError(Lines(refused));
    return names;
}

// Every mod's SHA-256, read with its size from one open of the file. A file whose stamp is the
// one the last refresh saw keeps the digest it had then, unread. Gives the number of files read.
std::size_t HashMods(const fs::path& folder, const fs::path& stateFile, std::vector<ManifestEntry>& mods,
                     std::vector<std::string>& notes) {
    HashCache state = HashCache::Load(stateFile);
    std::size_t read = 0;
    std::vector<std::string> refused;
    for (ManifestEntry& mod : mods) {
        // This time is recorded with a digest read now; a digest the cache vouched for keeps its
        // own record.
        const std::int64_t readAt = HashCache::Now();
        std::optional<platform::Sha256Digest> known;
        FutureDownloads::HashedFile file;
        try {
            // The callback gets the stamp of the opened file; answering true when the cache holds
            // a digest for that stamp skips the read, leaving file.sha256 empty and the digest in
            // known.
            file = FutureDownloads::HashSavedFile(folder / PathFromUtf8(mod.name), [&](const FutureDownloads::FileStamp& stamp) {
                known = state.Known(mod.name, stamp);
                return known.has_value();
            });
        } catch (const std::system_error& e) {
            throw PackError("cannot read " + Utf8FromPath(folder / PathFromUtf8(mod.name)) + ": " + e.code().message());
        }
        // Neither a fresh nor a cached digest means the file cannot be published without one, so
        // the whole refresh stops.
        if (file.kind == FutureDownloads::SavedFile::None || (!file.sha256 && !known))
            throw PackError("cannot read " + Utf8FromPath(folder / PathFromUtf8(mod.name)));
        // Clients take such a file for the server's error page and throw every download of it away.
        if (file.kind == FutureDownloads::SavedFile::ErrorPage) {
            refused.push_back(std::string(kModsFolder) + "/" + Shown(mod.name) +
                              ": contains \"404: Not Found\" or \"unknown domain\"; clients throw it away as an error page");
            continue;
        }
        mod.size = file.stamp.size;  // the size of the content hashed, should it have changed since the listing
        mod.sha256 = file.sha256 ? file.sha256 : known;
        // Only fresh reads are recorded and counted, so filesRead is 0 when every mod matched its
        // cached stamp.
        if (file.sha256) {
            state.Record(mod.name, file.stamp, *file.sha256, readAt);
            ++read;
        }
    }
    // The state is saved before refused files are thrown, so digests read in a failed run still
    // spare the next run from reading those files.
    if (!state.Save(stateFile)) notes.push_back("could not write " + Utf8FromPath(stateFile) + "; the next refresh reads every file again");
    if (!refused.empty()) throw PackError(Lines(refused));
    return read;
}

// Both lists are keyed by name. Size is compared before content, and content only when the old
// entry had a digest, so a manifest without digests yields "resized" but never "changed". Example:
// old a.jar 10 bytes, new a.jar 12 bytes gives "resized a.jar: 10 -> 12 bytes".
void DescribeModChanges(const std::vector<ManifestEntry>& before, const std::vector<ManifestEntry>& after,
                        std::vector<std::string>& changes) {
    std::map<std::string, ManifestEntry> old, fresh;
    for (const auto& e : before) old.emplace(e.name, e);
    for (const auto& e : after) fresh.emplace(e.name, e);
    for (const auto& [name, e] : fresh) {
        const auto it = old.find(name);
        if (it == old.end()) changes.push_back("added " + Shown(name) + " (" + std::to_string(e.size) + " bytes)");
        else if (it->second.size != e.size)
            changes.push_back("resized " + Shown(name) + ": " + std::to_string(it->second.size) + " -> " +
                              std::to_string(e.size) + " bytes");
        else if (it->second.sha256 && it->second.sha256 != e.sha256)
            changes.push_back("changed " + Shown(name) + ": same size, other content");
    }
    // Removals come after additions and changes, each group in name order, because std::map
    // iterates sorted.
    for (const auto& [name, e] : old)
        if (!fresh.contains(name)) changes.push_back("removed " + Shown(name));
}

// The addresses --mirror gave, as clients will read them; none when none was given.
std::optional<std::vector<std::string>> MirrorList(const std::vector<std::string>& given) {
    // nullopt (not an empty list) tells RefreshPack to leave the written "mirrors" section
    // untouched.
    if (given.empty()) return std::nullopt;
    std::vector<std::string> bases;
    for (const std::string& url : given) {
        const auto base = MirrorBase(url);
        if (!base) throw PackError("--mirror takes an http:// or https:// address, not " + Shown(url));
        // Duplicates are judged after MirrorBase has normalised each address, so two spellings of
        // one base count once; the first order is kept.
        if (std::find(bases.begin(), bases.end(), *base) == bases.end()) bases.push_back(*base);
    }
    // The limit applies after duplicates are removed.
    if (bases.size() > static_cast<std::size_t>(kMaxMirrors))
        throw PackError("at most " + std::to_string(kMaxMirrors) + " mirrors; clients read no more");
    return bases;
}

}  // namespace

RefreshResult RefreshPack(const RefreshRequest& request) {
    // A key that cannot be read stops the refresh before anything is written.
    const std::optional<platform::P256KeyPair> key =
        request.signKey ? std::optional(LoadSigningKey(*request.signKey)) : std::nullopt;
    // Mirrors are checked before the folder is scanned, so a bad --mirror costs no hashing.
    const std::optional<std::vector<std::string>> mirrors = MirrorList(request.mirrors);
    const fs::path manifestPath = request.dir / kManifestFile;
    Scan scan = ScanMods(request.dir / kModsFolder);
    // The state file lives in the pack directory, not in the mods folder, so ScanMods never lists
    // it.
    const std::size_t filesRead = HashMods(request.dir / kModsFolder, request.dir / kRefreshStateFile, scan.mods, scan.notes);
    // Without --dellist there are no extra names, and the written dellist can change only by
    // dropping names that are mods again.
    const std::vector<std::string> extra = request.dellistFile ? ReadNameList(*request.dellistFile) : std::vector<std::string>{};

    std::error_code ec;
    const bool hadManifest = fs::exists(manifestPath, ec);
    const std::string before = hadManifest ? ReadWhole(manifestPath) : std::string();
    // With no manifest the text is empty, so the old lists are empty and every mod is reported as
    // "added".
    const Manifest old = ReadManifest(IniData::Parse(before));

    RefreshResult result;
    result.filesRead = filesRead;
    result.notes = std::move(scan.notes);
    DescribeModChanges(old.modList.entries, scan.mods, result.changes);

    // The dellist stays as written unless a name joins it or must leave it: a name that is a
    // mod of the pack again would have clients offered to delete a file they need.
    std::set<std::string> mods;
    for (const auto& e : scan.mods) mods.insert(e.name);
    std::vector<std::string> deletions;
    std::set<std::string> listed;
    bool dellistChanged = false;
    for (const std::string& name : old.delList.entries) {
        // Blank and repeated old names are dropped silently; this alone does not set
        // dellistChanged, so they leave the section as written.
        if (name.empty() || !listed.insert(name).second) continue;
        if (mods.contains(name)) {
            result.changes.push_back("dellist: dropped " + Shown(name) + ", a mod of the pack again");
            dellistChanged = true;
            continue;
        }
        deletions.push_back(name);
    }
    for (const std::string& name : extra) {
        // A name already in the old dellist, or repeated in the file, is skipped without a change
        // line.
        if (!listed.insert(name).second) continue;
        if (mods.contains(name)) {
            result.notes.push_back("not added to dellist: " + Shown(name) + " is a mod of the pack");
            continue;
        }
        deletions.push_back(name);
        result.changes.push_back("dellist: added " + Shown(name));
        dellistChanged = true;
    }

    // The modlist is always rebuilt from the scan; when nothing changed the text comes out equal
    // to before, and the unsigned path writes nothing.
    std::string after = ReplaceSection(before, "modlist", FormatModList(scan.mods));
    if (dellistChanged) after = ReplaceSection(after, "dellist", FormatDelList(deletions));
    if (mirrors) {
        // A change line appears only when the list differs, but the section is rewritten from the
        // normalised list either way.
        if (*mirrors != old.mirrors) result.changes.push_back("mirrors: " + std::to_string(mirrors->size()));
        after = ReplaceSection(after, "mirrors", FormatMirrors(*mirrors));
    }

    result.mods = scan.mods.size();
    for (const auto& e : scan.mods) result.totalBytes += e.size;
    // With the dellist untouched, the count is that of the entries as they were read from the old
    // manifest.
    result.deletions = dellistChanged ? deletions.size() : old.delList.entries.size();
    if (key) {
        // Signing publishes even when after equals before, so each signed refresh raises the
        // serial and renews the expiry.
        const SignedManifest signedManifest = SignManifest(after, request.dir, *key, request.validDays,
                                                           std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
        PublishSigned(request.dir, signedManifest);
        result.serial = signedManifest.serial;
        result.written = true;
    } else if (after != before || !hadManifest) {
        try {
            platform::WriteFileAtomically(manifestPath, after);
        } catch (const std::system_error& e) {
            // Rethrown as PackError, so callers see the same error type whatever the cause.
            throw PackError(std::string(e.what()));
        }
        result.written = true;
    }
    return result;
}

}  // namespace packwell::pack
