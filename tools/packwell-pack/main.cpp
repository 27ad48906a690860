// packwell-pack: the server admin's tool for a Packwell server directory.
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <map>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Utf8Path.h"
#include "core/trust/KeyText.h"
#include "core/trust/SignedFields.h"
#include "core/trust/TrustKeys.h"
#include "platform/Console.h"
#include "tools/packwell-pack/MirrorCheck.h"
#include "tools/packwell-pack/PackCheck.h"
#include "tools/packwell-pack/PackLayout.h"
#include "tools/packwell-pack/PackFiles.h"
#include "tools/packwell-pack/PackRefresh.h"
#include "tools/packwell-pack/PackServer.h"
#include "tools/packwell-pack/PackSigning.h"
#include "tools/packwell-pack/StopWait.h"

namespace {

using namespace packwell::pack;

// Distinct from kExitError, so scripts can tell "check ran and found problems" apart from "nothing
// could be done".
constexpr int kExitProblems = 1;
constexpr int kExitError = 2;

constexpr const char* kUsage =
    "usage:\n"
    "  packwell-pack refresh DIR [--dellist FILE] [--mirror URL]... [--sign KEYFILE [--valid-days N]]\n"
    "                                               write DIR/Update from the files in DIR/mods3 (and sign it);\n"
    "                                               --mirror: the copies listed in [mirrors], exactly these\n"
    "  packwell-pack check DIR [--pubkey KEY] [--mirrors]\n"
    "                                               list every problem a client would meet; --mirrors also\n"
    "                                               fetches every mod from every mirror and compares it\n"
    "  packwell-pack serve DIR [--port N]           serve DIR on 127.0.0.1 (N 0: a free port; default 8765)\n"
    "  packwell-pack keygen KEYFILE                 make a signing key (owner-only, never overwritten);\n"
    "                                               prints its public key for PACKWELL_TRUSTED_KEYS\n"
    "  packwell-pack sign DIR --key KEYFILE [--valid-days N]\n"
    "                                               sign DIR/Update into DIR/Update.sig (N days, default 30)\n"
    "exit status: 0 done (check: no problems found); 1 check found problems (one line each);\n"
    "             2 bad arguments, or nothing done: DIR or KEYFILE could not be read or written,\n"
    "             or refresh refused a file (the reason is printed)\n"
#ifdef _WIN32
    "Вывод в файл или канал — в кодировке консоли (chcp), без консоли — UTF-8.\n"
#endif
    ;

// Not derived from std::exception, so Main catches it apart from other errors and prints the usage
// text after the message.
struct UsageError {
    std::string text;
};

// The one name the command takes (DIR or KEYFILE) and the values of its options.
struct Arguments {
    std::string dir;
    // std::less<> lets Option look names up by string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> repeated;  // the values of the one option that may come again
    bool flag = false;                  // the one option without a value was given
    std::optional<std::string> Option(std::string_view name) const {
        const auto it = options.find(name);
        return it == options.end() ? std::nullopt : std::optional(it->second);
    }
};

// `repeatable` may come any number of times, `flag` takes no value; either may be empty.
Arguments Parse(const std::vector<std::string_view>& args, std::initializer_list<std::string_view> optionNames,
                std::string_view repeatable = {}, std::string_view flag = {}) {
    Arguments parsed;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Tests run in this order: the flag, the repeatable option, the named options, then DIR; a
        // flag given twice just stays true.
        if (!flag.empty() && args[i] == flag) {
            parsed.flag = true;
        } else if (!repeatable.empty() && args[i] == repeatable) {
            // The next argument is taken as the value verbatim, even when it starts with "--".
            if (i + 1 >= args.size()) throw UsageError{std::string(args[i]) + " needs a value"};
            parsed.repeated.emplace_back(args[++i]);
        } else if (std::find(optionNames.begin(), optionNames.end(), args[i]) != optionNames.end()) {
            if (i + 1 >= args.size()) throw UsageError{std::string(args[i]) + " needs a value"};
            // A named option given twice is refused rather than silently overwritten.
            if (!parsed.options.emplace(std::string(args[i]), std::string(args[i + 1])).second)
                throw UsageError{std::string(args[i]) + " given twice"};
            ++i;
        } else if (args[i].starts_with("--") || haveDir) {
            throw UsageError{"unexpected argument " + std::string(args[i])};
        } else {
            parsed.dir = std::string(args[i]);
            haveDir = true;
        }
    }
    if (!haveDir) throw UsageError{"DIR (or KEYFILE) is missing"};
    return parsed;
}

int ValidDays(const Arguments& a) {
    const auto text = a.Option("--valid-days");
    if (!text) return kDefaultValidDays;
    int days = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), days);
    // from_chars takes no sign or blanks, and the end check refuses trailing text: "30" gives 30,
    // while "30d", "+30" and "0" are refused.
    if (ec != std::errc() || end != text->data() + text->size() || days < 1 || days > 3650)
        throw UsageError{"--valid-days takes a number of days from 1 to 3650"};
    return days;
}

void PrintSigned(std::int64_t serial, const packwell::pack::SignedManifest* signedManifest) {
    std::cout << "Update.sig written: serial " << serial;
    // Refresh passes null because RefreshResult carries only the serial; sign also shows the
    // expiry and program count.
    if (signedManifest)
        std::cout << ", expires " << packwell::UtcStampText(signedManifest->expires) << ", " << signedManifest->programs
                  << " programs";
    std::cout << std::endl;
}

int Refresh(const Arguments& a) {
    RefreshRequest request{.dir = packwell::PathFromUtf8(a.dir)};
    if (const auto dellist = a.Option("--dellist")) request.dellistFile = packwell::PathFromUtf8(*dellist);
    if (const auto key = a.Option("--sign")) request.signKey = packwell::PathFromUtf8(*key);
    else if (a.Option("--valid-days")) throw UsageError{"--valid-days goes with --sign"};
    // Without --valid-days this is kDefaultValidDays, which RefreshPack ignores unless signKey is
    // set.
    request.validDays = ValidDays(a);
    request.mirrors = a.repeated;
    // A PackError from here reaches Main and ends with exit status 2; no change lines are printed
    // for a failed run.
    const RefreshResult r = RefreshPack(request);
    for (const auto& line : r.changes) std::cout << line << "\n";
    for (const auto& line : r.notes) std::cout << "note: " << line << "\n";
    std::cout << (r.written ? "Update written: " : "Update unchanged: ") << r.mods << " mods, " << r.totalBytes
              << " bytes, " << r.deletions << " names in dellist" << std::endl;
    if (request.signKey) PrintSigned(r.serial, nullptr);
    return 0;
}

int Sign(const Arguments& a) {
    const auto key = a.Option("--key");
    if (!key) throw UsageError{"sign needs --key KEYFILE"};
    const SignedManifest signedManifest = SignPack(packwell::PathFromUtf8(a.dir), packwell::PathFromUtf8(*key), ValidDays(a));
    PrintSigned(signedManifest.serial, &signedManifest);
    return 0;
}

int KeyGen(const Arguments& a) {
    // Only the public key goes to stdout and the advice to stderr, so redirecting stdout captures
    // just the key line.
    std::cout << GenerateKeyFile(packwell::PathFromUtf8(a.dir)) << std::endl;
    std::cerr << "Private key written to " << a.dir
              << "; keep it off the web server. Build clients with the line above in PACKWELL_TRUSTED_KEYS." << std::endl;
    return 0;
}

// --pubkey: the key's one line, or a file holding it.
packwell::TrustKeys CheckKeys(const Arguments& a) {
    const auto given = a.Option("--pubkey");
    if (!given) return packwell::BuiltInTrustKeys();
    std::string text = *given;
    // When the option is not a key itself it is taken as a path, and the file's text must parse as
    // one.
    if (!packwell::ParsePublicKey(text)) text = ReadWhole(packwell::PathFromUtf8(text));
    if (!packwell::ParsePublicKey(text)) throw UsageError{"--pubkey takes a P-256 public key (base64 DER), or a file holding one"};
    return packwell::TrustKeys::FromText(text);
}

int Check(const Arguments& a) {
    const packwell::TrustKeys keys = CheckKeys(a);
    const std::vector<Problem> problems = CheckPack(packwell::PathFromUtf8(a.dir), {.keys = &keys});
    std::size_t count = 0;
    for (const auto& p : problems) {
        std::cout << (p.warning ? "warning: " : "") << p.text << "\n";
        // Warnings are printed but not counted, so a pack with warnings only still exits 0.
        if (!p.warning) ++count;
    }
    // The flag here is --mirrors; each mirror fault counts as one problem.
    if (a.flag) {
        const std::vector<MirrorFault> faults = CheckMirrors(packwell::PathFromUtf8(a.dir));
        for (const MirrorFault& f : faults)
            std::cout << "mirror " << f.mirror << ": " << Shown(f.file) << ": " << f.what << "\n";
        count += faults.size();
    }
    std::cout.flush();
    // The summary goes to stderr, so stdout holds only problem lines.
    if (count == 0) {
        std::cerr << a.dir << ": no problems found" << std::endl;
        return 0;
    }
    std::cerr << a.dir << ": " << count << (count == 1 ? " problem" : " problems") << std::endl;
    return kExitProblems;
}

int ParsePort(const std::string& text) {
    int port = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // 0 is allowed: PackServer::Bind then picks any free port and the bound one is printed.
    if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
        throw UsageError{"--port takes a number from 0 to 65535"};
    return port;
}

int Serve(const Arguments& a) {
    const auto port = a.Option("--port");
    const int wanted = port ? ParsePort(*port) : 8765;
    StopWait stop;  // before the server's threads
    PackServer server(packwell::PathFromUtf8(a.dir), std::cout);
    // Bind runs before the server thread starts, so a busy port fails here and the printed port is
    // the real one.
    const int bound = server.Bind(wanted);
    std::cout << "Serving " << a.dir << " at http://127.0.0.1:" << bound << " (Ctrl+C stops)" << std::endl;
    // Run blocks in the server loop on its own thread while this thread waits for the stop signal;
    // Stop keeps asking until Run returns, and join then waits for the thread itself.
    std::thread loop([&server] { server.Run(); });
    stop.Wait();
    server.Stop();
    loop.join();
    std::cout << "Stopped." << std::endl;
    return 0;
}

int Main(const std::vector<std::string>& utf8Args) {
    // Lives for the whole of Main, so every command's output goes through the same console setup.
    const platform::Utf8Console console;
    const std::vector<std::string_view> args(utf8Args.begin(), utf8Args.end());
    try {
        // No arguments at all is a usage error: usage goes to stderr with status 2, while --help
        // prints it to stdout with status 0.
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            (args.empty() ? std::cerr : std::cout) << kUsage;
            return args.empty() ? kExitError : 0;
        }
        const std::vector<std::string_view> rest(args.begin() + 1, args.end());
        if (args[0] == "refresh") return Refresh(Parse(rest, {"--dellist", "--sign", "--valid-days"}, "--mirror"));
        if (args[0] == "check") return Check(Parse(rest, {"--pubkey"}, {}, "--mirrors"));
        if (args[0] == "serve") return Serve(Parse(rest, {"--port"}));
        if (args[0] == "keygen") return KeyGen(Parse(rest, {}));
        if (args[0] == "sign") return Sign(Parse(rest, {"--key", "--valid-days"}));
        throw UsageError{"unknown command " + std::string(args[0])};
    } catch (const UsageError& e) {
        std::cerr << "packwell-pack: " << e.text << "\n" << kUsage;
    } catch (const std::exception& e) {
        std::cerr << "packwell-pack: " << e.what() << std::endl;
    }
    // Both kinds of error reach this line, so bad arguments and failed work share status 2.
    return kExitError;
}

}  // namespace

#ifdef _WIN32
// Windows hands wide arguments to wmain; converting them to UTF-8 keeps names outside the ANSI
// code page intact.
int wmain(int argc, wchar_t** argv) { return Main(packwell::Utf8Arguments(argc, argv)); }
#else
int main(int argc, char** argv) { return Main(packwell::Utf8Arguments(argc, argv)); }
#endif
