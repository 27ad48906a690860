#include "core/sync/FileStep.h"

#include <exception>
#include <system_error>

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "platform/Utf8Path.h"
#include "core/manifest/ModFileName.h"
#include "core/sync/RunTexts.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

StepResult Failure(std::string detail) { return {StepKind::Failed, 0, std::move(detail)}; }

std::int64_t SizeInPlace(const fs::path& file) { return AllInOne::LocalFileSize(file); }

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(platform::FileCallPath(p), ec);
}

// What giving a fetched file its name came to, as the step's result. `size` is the file's as
// it was handed over (-1: not known, then it is read under its name).
StepResult NamingOutcome(platform::PartFile::CommitResult result, const std::string& error, const fs::path& target,
                         std::int64_t size) {
    using platform::PartFile;
    if (result == PartFile::CommitResult::Done)
        return {StepKind::Downloaded, size >= 0 ? size : SizeInPlace(target), {}};
    FutureDownloads::DownloadResult failed;
    failed.error = result == PartFile::CommitResult::TargetExists ? FutureDownloads::DownloadError::TargetExists
                                                                  : FutureDownloads::DownloadError::WriteFailed;
    failed.detail = error;
    return Failure(FutureDownloads::FailureText(failed));
}

// The detail says how many retries a file took, so a flaky server shows in the headless
// client's output though the log has one line per file as ever.
StepResult NoteRetries(StepResult result, int retries) {
    if (retries == 0) return result;
    const std::string note = "повторных попыток: " + std::to_string(retries);
    result.detail = result.detail.empty() ? note : result.detail + " (" + note + ")";
    return result;
}

// Whether a failure's Retry-After asks for a longer wait than another's.
bool AsksLonger(const FutureDownloads::DownloadResult& a, const FutureDownloads::DownloadResult& b) {
    return a.retryAfter.value_or(std::chrono::seconds(0)) > b.retryAfter.value_or(std::chrono::seconds(0));
}

// Names the copy a file came from when it was not the server.
StepResult NoteSource(StepResult result, const std::string& source) {
    if (source.empty() || result.kind == StepKind::Failed) return result;
    const std::string note = "источник: " + source;
    result.detail = result.detail.empty() ? note : result.detail + " (" + note + ")";
    return result;
}

}  // namespace

bool IsAdmissibleModName(const std::string& name) { return !name.empty() && IsBareFileName(name); }

StepResult FetchInto(const std::string& url, const fs::path& saveTo, const FetchContext& context) {
    // A mod cut off keeps its bytes for the next attempt, in this run or the next; only one with a
    // hash, since bytes that cannot be checked are never continued.
    // A body longer than the listed size is not the listed file, and an endless one would fill the disk.
    FutureDownloads::DownloadOptions options{.bar = context.bar,
                                             .cancel = context.cancel,
                                             .maxBytes = context.expected.size > 0 ? context.expected.size : -1,
                                             .sha256 = context.expected.sha256,
                                             .resume = context.expected.sha256.has_value()};
    if (context.retry) options.stallTimeout = context.retry->stall;
    ModSources single(url, {});
    ModSources& sources = context.sources ? *context.sources : single;
    // Only bytes a hash checks may come from a copy: nothing else tells a copy's wrong bytes from right ones.
    const bool anySource = context.expected.sha256.has_value();
    int retries = 0;
    std::string source;  // the copy the file came from; empty: the server
    if (context.publisher) {
        options.publish = [&context, &retries, &source, saveTo](std::unique_ptr<platform::PartFile> file) {
            // Asked of the open file now: cheaper than opening it again under its name.
            const std::int64_t size = file->Size();
            context.publisher->Publish(std::move(file), [saveTo, named = context.named, retries, source, size](
                                                            platform::PartFile::CommitResult result,
                                                            const std::string& error) {
                named(NoteSource(NoteRetries(NamingOutcome(result, error, saveTo, size), retries), source));
            });
        };
    }
    const auto usable = [&](std::size_t s) { return !context.watch || !context.watch->GivenUp(sources.UrlAt(s, url)); };

    std::optional<FutureDownloads::DownloadResult> result;
    for (;;) {
        // One round: each source in use once, until one delivers or the failure is no source's.
        std::vector<bool> tried(sources.Count());
        std::optional<FutureDownloads::DownloadResult> waitFor;  // the round's passing failure with the longest Retry-After
        while (const auto s = sources.Take(tried, anySource, usable)) {
            tried[*s] = true;
            const std::string at = sources.UrlAt(*s, url);
            source = *s == ModSources::kPrimary ? std::string() : sources.Base(*s);
            result = FutureDownloads::Download(at, saveTo, options);
            sources.Done(*s, FutureDownloads::IsSourceFault(*result));
            if (context.watch) context.watch->Note(at, *result);
            if (*result || !FutureDownloads::IsSourceFault(*result)) break;
            if (FutureDownloads::IsTransient(*result) && (!waitFor || AsksLonger(*result, *waitFor))) waitFor = *result;
        }
        if (!result) return Failure(run_texts::kGivenUpDetail);
        if (*result || !FutureDownloads::IsSourceFault(*result) || !waitFor || !context.retry ||
            static_cast<std::size_t>(retries) >= context.retry->waits.size() ||
            !WaitUnlessCancelled(WaitBefore(*context.retry, static_cast<std::size_t>(retries), *waitFor), context.cancel))
            break;
        ++retries;
    }
    if (!*result) return NoteRetries(Failure(FutureDownloads::FailureText(*result)), retries);
    if (context.publisher) return {StepKind::Handed, 0, {}};
    return NoteSource(NoteRetries({StepKind::Downloaded, SizeInPlace(saveTo), {}}, retries), source);
}

StepResult FetchMod(const SyncPaths& paths, const std::string& name, const FetchContext& context) {
    if (!IsAdmissibleModName(name)) return Failure("недопустимое имя файла");
    return FetchInto(paths.SourceUrl(name), paths.Target(name), context);
}

StepResult ObtainMod(const SyncPaths& paths, const std::string& name, const FetchContext& context) {
    if (!IsAdmissibleModName(name)) return Failure("недопустимое имя файла");
    const fs::path stray = paths.StrayCopy(name);
    // A copy of other content than the manifest names would pass for the file: fetched instead.
    if (!IsFile(stray) || (context.expected.sha256 && FutureDownloads::HashSavedFile(stray).sha256 != context.expected.sha256))
        return FetchMod(paths, name, context);
    // A move that fails leaves nothing obtained; counting it would report a missing file as there.
    if (!AllInOne::MoveFileReplacing(stray, paths.Target(name), /*FailIfExists=*/false))
        return Failure("не удалось перенести " + Utf8FromPath(stray));
    return {StepKind::Reused, SizeInPlace(paths.Target(name)), {}};
}

StepResult GuardedStep(const std::function<StepResult()>& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        return Failure(e.what());
    } catch (...) {
        return Failure("неизвестная ошибка");
    }
}

void ReportStep(const StepResult& result, const std::string& name, StatusLog& log, RunCounters& counters) {
    switch (result.kind) {
        case StepKind::Reused: log.Console(run_texts::kReused + name); break;
        case StepKind::Downloaded: log.Console(run_texts::kDownloaded + name); break;
        case StepKind::Failed: log.Console(run_texts::kFailed + name); return;
        case StepKind::Handed: return;  // reported once it has its name
    }
    counters.DoneBytes.fetch_add(result.bytes);
    counters.DoneCount.fetch_add(1);
}

}  // namespace packwell
