// The compatibility check, with nginx serving the manifest and the page cache warm, beside the
// plain programs that touch the same files, in the same rounds:
//   (a) 300 present files, half binary with an early byte 26, half text without markers:
//       the check beside `cat` of the same files into /dev/null;
//   (b) 300 present jars (real zip files): the check beside listing the folder and asking the
//       status of every file, inside this process (also after fetching the manifest the way
//       the check does, so that only the work per file differs) and by `ls -l`;
//   (c) the same 300 jars with every SHA-256 in the manifest: the check of a client without keys
//       beside one with a key, the manifest signed, and what judging the signed manifest costs.
//   packwell-bench-check [--quick] [--rounds N]
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "bench/common/Bench.h"
#include "bench/common/Jar.h"
#include "bench/common/Rounds.h"
#include "core/check/CompatibilityCheck.h"
#include "core/check/HashCache.h"
#include "core/log/StatusLog.h"
#include "core/manifest/ManifestFetch.h"
#include "core/trust/KeyText.h"
#include "core/trust/ManifestTrust.h"
#include "core/trust/SignedFields.h"
#include "platform/Sha256.h"
#include "tests/support/Nginx.h"

namespace fs = std::filesystem;
using namespace packwell::bench;

namespace {

constexpr std::uint64_t kMiB = 1ull << 20;

// A game folder whose VersionModsDir holds every file the manifest lists.
struct Pack {
    fs::path root;
    fs::path versionModsDir;
    std::vector<fs::path> files;
    std::uint64_t bytes = 0;
};

// Compressed-looking bytes, with the first byte 26 at offset 100 and none before it.
void WriteBinary(const fs::path& path, std::uint64_t size, std::uint64_t seed) {
    WriteNoise(path, size, seed);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    char head[101];
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof head));
    file.read(head, static_cast<std::streamsize>(n));
    std::replace(head, head + std::min<std::size_t>(n, 100), '\x1a', '\x1b');
    if (n > 100) head[100] = 26;
    file.seekp(0);
    file.write(head, static_cast<std::streamsize>(n));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Plain text lines, no byte 26 and neither marker: read to the end by the check.
void WriteText(const fs::path& path, std::uint64_t size, std::uint64_t seed) {
    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (std::uint64_t line = 0; block.size() < 1 * kMiB; ++line)
        block += "config entry " + std::to_string(seed) + "." + std::to_string(line) +
                 " = some value of a mod's settings, not found: 404 reasons\n";
    for (std::uint64_t left = size; left > 0;) {
        const std::uint64_t n = std::min<std::uint64_t>(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

// Writes file i of `count` (name and size chosen by `write`) and the manifest listing them all.
Pack MakePack(const fs::path& root, int count,
              const std::function<std::pair<std::string, std::uint64_t>(int, const fs::path&)>& write) {
    Pack pack{root, root / "game" / "mods" / "1.12.2", {}, 0};
    fs::create_directories(pack.versionModsDir);
    fs::create_directories(root / "game" / "versions" / "1.12.2");
    fs::create_directories(root / "game" / "assets");
    fs::create_directories(root / "www");
    fs::create_directories(root / "appdata");
    std::string manifest = "[modlist]\nCount=" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        const auto [name, size] = write(i, pack.versionModsDir);
        pack.files.push_back(pack.versionModsDir / name);
        pack.bytes += size;
        const std::string k = "mod" + std::to_string(i + 1);
        manifest += k + "=" + name + "\n" + k + "size=" + std::to_string(size) + "\n";
    }
    std::ofstream(root / "www" / "Update", std::ios::binary) << manifest;
    return pack;
}

Pack TextAndBinaryPack(const fs::path& root, int count, std::uint64_t total) {
    const std::uint64_t each = total / static_cast<std::uint64_t>(count);
    return MakePack(root, count, [each](int i, const fs::path& folder) {
        const bool binary = i % 2 == 0;
        const std::string name = "mod" + std::to_string(i + 1) + (binary ? ".jar" : ".cfg");
        if (binary) WriteBinary(folder / name, each, static_cast<std::uint64_t>(i) + 1);
        else WriteText(folder / name, each, static_cast<std::uint64_t>(i) + 1);
        return std::pair{name, each};
    });
}

// Jar sizes spread evenly on a log scale between `smallest` and `largest`, as in a real pack
// (a few KiB for a library, megabytes for a content mod).
Pack JarPack(const fs::path& root, int count, std::uint64_t smallest, std::uint64_t largest) {
    return MakePack(root, count, [=](int i, const fs::path& folder) {
        const double t = count > 1 ? static_cast<double>((i * 7919) % count) / (count - 1) : 0;
        const auto size = static_cast<std::uint64_t>(static_cast<double>(smallest) *
                                                     std::pow(static_cast<double>(largest) / smallest, t));
        const std::string name = "mod" + std::to_string(i + 1) + "-1.12.2.jar";
        WriteJar(folder / name, size, static_cast<std::uint64_t>(i) + 1);
        return std::pair{name, static_cast<std::uint64_t>(fs::file_size(folder / name))};
    });
}

// Where each file's first byte 26 lies: what the check reads of a jar.
void PrintFirstEndOfText(const Pack& pack) {
    std::vector<std::size_t> at;
    for (const fs::path& f : pack.files) {
        std::ifstream in(f, std::ios::binary);
        std::size_t i = 0;
        for (char ch; in.get(ch) && ch != 26;) ++i;
        at.push_back(i);
    }
    std::sort(at.begin(), at.end());
    std::printf("first byte 26 in the jars at offset: median %zu, largest %zu\n", at[at.size() / 2], at.back());
}

// The pack's manifest with every mod's SHA-256, a serial and an expiry, signed with `key`: what
// a client with keys is served from `www`. Gives the manifest's bytes.
std::string PublishSigned(const Pack& pack, const fs::path& www, const platform::P256KeyPair& key) {
    std::string manifest = "[Update]\r\nserial=1\r\nexpires=2999-01-01T00:00:00Z\r\n[modlist]\r\nCount=" +
                           std::to_string(pack.files.size()) + "\r\n";
    for (std::size_t i = 0; i < pack.files.size(); ++i) {
        std::ifstream in(pack.files[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::Sha256 hash;
        hash.Update(bytes.data(), bytes.size());
        const std::string k = "mod" + std::to_string(i + 1);
        manifest += k + "=" + pack.files[i].filename().string() + "\r\n" + k + "size=" + std::to_string(bytes.size()) +
                    "\r\n" + k + "sha256=" + platform::Sha256Hex(hash.Final()) + "\r\n";
    }
    fs::create_directories(www);
    std::ofstream(www / "Update", std::ios::binary) << manifest;
    std::ofstream(www / "Update.sig", std::ios::binary) << packwell::SignatureText(platform::SignP256(key, manifest));
    return manifest;
}

// What judging a signed manifest of the pack's size adds to a check: the signature over all its
// bytes, then its fields (the check parses the manifest anyway, once for both).
void PrintJudgement(const std::string& manifest, const platform::P256KeyPair& key, const packwell::TrustKeys& keys) {
    const std::string signature = packwell::SignatureText(platform::SignP256(key, manifest));
    const packwell::IniData parsed = packwell::IniData::Parse(manifest);
    const int runs = 1000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        const auto verdict = packwell::JudgeManifest(keys, {.manifest = manifest,
                                                            .parsed = &parsed,
                                                            .signature = signature,
                                                            .highestSerial = 0,
                                                            .now = std::chrono::sys_seconds{}});
        if (!verdict) throw std::runtime_error("the signed manifest was refused");
    }
    const std::chrono::duration<double, std::micro> each = (std::chrono::steady_clock::now() - start) / runs;
    std::printf("judging the signed manifest (%zu bytes): %.0f us each, over %d runs\n", manifest.size(), each.count(),
                runs);
}

// The check of the pack, as the window runs it, inside this process; with `keys`, as a client
// built with them.
Peer CheckPeer(const Pack& pack, const packwell::test::Nginx& server, const packwell::TrustKeys* keys = nullptr) {
    auto request = std::make_shared<packwell::CheckRequest>();
    request->baseUrl = server.url("");
    request->manifestPath = pack.root / (keys ? "appdata-signed" : "appdata") / "Update.ini";
    fs::create_directories(request->manifestPath.parent_path());
    request->modsDir = pack.versionModsDir.parent_path();
    request->versionModsDir = pack.versionModsDir;
    request->isConnected = [] { return true; };
    request->keys = keys;
    auto lists = std::make_shared<packwell::SyncLists>();
    Peer peer{keys ? "check, signed pack" : "check", true, {}, {}, {}};
    peer.run = [request, lists] {
        return Measure([&] {
            packwell::StatusLog log;
            if (packwell::RunCompatibilityCheck(log, *request, *lists).result != packwell::CheckResult::Checked)
                throw std::runtime_error("the check did not run");
        });
    };
    peer.verify = [lists, count = pack.files.size()] {
        if (!lists->MissingList.empty() || !lists->DeleteList.empty())
            throw std::runtime_error("the check found work in a pack that has none");
        if (lists->ServerTotal == 0 && count > 0) throw std::runtime_error("the manifest was not read");
    };
    return peer;
}

Peer CatPeer(const Pack& pack) {
    std::vector<std::string> args{"cat"};
    for (const auto& f : pack.files) args.push_back(f.string());
    return {"cat", false, {}, [args] { return RunCommand(args); }, {}};
}

// What listing the folder with every file's status costs a program started for it.
Peer ListPeer(const Pack& pack) {
    const std::vector<std::string> args{"ls", "-l", "--color=never", pack.versionModsDir.string()};
    return {"ls -l", false, {}, [args] { return RunCommand(args); }, {}};
}

// Regular files in the folder, found by reading it and asking each entry's status.
std::size_t ListAndStat(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) throw std::runtime_error("cannot list " + folder.string());
    std::size_t files = 0;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++files;
    }
    ::closedir(dir);
    return files;
}

// Listing the folder with every file's status inside this process; with `fetch`, after
// fetching the manifest afresh the way the check does, so that only the work per file differs.
Peer ListHerePeer(const Pack& pack, const packwell::test::Nginx& server, bool fetch) {
    auto seen = std::make_shared<std::size_t>(0);
    Peer peer{fetch ? "fetch manifest, list and stat" : "list and stat", false, {}, {}, {}};
    peer.run = [folder = pack.versionModsDir, manifest = pack.root / "appdata" / "Update.ini",
                baseUrl = server.url(""), fetch, seen] {
        return Measure([&] {
            if (fetch) {
                std::error_code ec;
                fs::remove(manifest, ec);
                if (!packwell::FetchManifest(baseUrl, manifest)) throw std::runtime_error("manifest not fetched");
            }
            *seen = ListAndStat(folder);
        });
    };
    peer.verify = [seen, count = pack.files.size()] {
        if (*seen != count) throw std::runtime_error("listed " + std::to_string(*seen) + " files");
    };
    return peer;
}

void Run(const Options& options) {
    const int count = 300;
    const TempFolder temp("packwell-bench-check");
    setenv("APPDATA", (temp.path() / "appdata").c_str(), 1);

    {
        const std::uint64_t total = options.quick ? 256 * kMiB : 2048 * kMiB;
        std::printf("writing %d files, %.0f MiB in all ...\n", count, static_cast<double>(total) / kMiB);
        const Pack pack = TextAndBinaryPack(temp.path() / "a", count, total);
        packwell::test::Nginx server(pack.root / "www");
        const std::vector<Peer> peers = {CheckPeer(pack, server), CatPeer(pack)};
        RunRounds(peers, 1);  // fills the page cache, not counted
        PrintFigures("(a) " + std::to_string(count) + " files, " + std::to_string(pack.bytes / kMiB) +
                         " MiB, half binary with an early byte 26, half text (the check reads half the bytes)",
                     RunRounds(peers, options.rounds), options.rounds);
    }
    {
        const std::uint64_t largest = options.quick ? 2 * kMiB : 16 * kMiB;
        std::printf("writing %d jars, 16 KiB to %.0f MiB ...\n", count, static_cast<double>(largest) / kMiB);
        const Pack pack = JarPack(temp.path() / "b", count, 16 * 1024, largest);
        PrintFirstEndOfText(pack);
        packwell::test::Nginx server(pack.root / "www");
        const std::vector<Peer> peers = {CheckPeer(pack, server), ListHerePeer(pack, server, true),
                                         ListHerePeer(pack, server, false), ListPeer(pack)};
        RunRounds(peers, 1);
        PrintFigures("(b) " + std::to_string(count) + " jars, " + std::to_string(pack.bytes / kMiB) + " MiB",
                     RunRounds(peers, options.rounds), options.rounds);

        // (c) The same jars, each bound by its SHA-256: unsigned, and signed for a client with a key.
        const platform::P256KeyPair key = platform::GenerateP256();
        const packwell::TrustKeys keys = packwell::TrustKeys::FromText(packwell::PublicKeyText(key.point));
        const std::string manifest = PublishSigned(pack, pack.root / "www-signed", key);
        packwell::test::Nginx signedServer(pack.root / "www-signed");
        Peer unsignedCheck = CheckPeer(pack, signedServer);
        unsignedCheck.ours = false;  // today's check, what the signed one is measured against
        const std::vector<Peer> signedPeers = {unsignedCheck, CheckPeer(pack, signedServer, &keys)};
        // The verified cache vouches only for files written some seconds before it read them.
        std::this_thread::sleep_for(std::chrono::milliseconds(packwell::kRacyMicros / 1000 + 500));
        RunRounds(signedPeers, 1);  // reads every jar once; the verified cache vouches for them after
        PrintFigures("(c) the same jars, every SHA-256 listed: a client without keys and one with a key, the pack signed",
                     RunRounds(signedPeers, options.rounds), options.rounds);
        PrintJudgement(manifest, key, keys);
    }
    std::printf("page cache warm; the check includes fetching the manifest from nginx on 127.0.0.1\n");
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) return 2;
    if (!Installed({"nginx", "cat", "ls"})) return 2;
    return RunGuarded([&] { Run(*options); });
}
