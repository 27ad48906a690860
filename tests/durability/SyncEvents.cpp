/*
 * Keeps one list of file events, shared by the whole process and guarded by a mutex, in the order
 * Record was called from any thread. A test calls ClearEvents, runs, then calls the Expect checks,
 * which replay the list under the same lock. Events match by exact string, so every recorder must
 * pass its paths through EventPath.
 */
#include "tests/durability/SyncEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Utf8Path.h"

namespace packwell::test {
namespace {

std::mutex g_mutex;
std::vector<Event> g_events;

}  // namespace

void Record(Event e) {
    std::lock_guard lock(g_mutex);
    g_events.push_back(std::move(e));
}

void ClearEvents() {
    std::lock_guard lock(g_mutex);
    g_events.clear();
}

// lexically_normal folds "a/./b" into "a/b" without touching the disk; symlinks are not resolved.
std::string EventPath(const std::filesystem::path& path) { return Utf8FromPath(path.lexically_normal()); }

void ExpectSyncedBeforeLastWriteOf(const std::filesystem::path& file, const std::filesystem::path& record) {
    std::lock_guard lock(g_mutex);
    const std::string data = EventPath(file), vouching = EventPath(record);
    bool synced = false, recorded = false;
    for (const Event& e : g_events) {
        // A write of the data file undoes any earlier sync, and each write of the record takes the
        // current state. With write part, sync part, write record, write part, write record,
        // recorded ends false.
        if (e.kind == Event::Kind::Written && e.path == data) synced = false;
        if (e.kind == Event::Kind::Synced && e.path == data) synced = true;
        if (e.kind == Event::Kind::Written && e.path == vouching) recorded = synced;
    }
    EXPECT_TRUE(recorded) << vouching << " was last written while " << data << " was not synced, or never";
}

void ExpectSyncedBeforeNamed(const std::filesystem::path& target) {
    std::lock_guard lock(g_mutex);
    const std::string name = EventPath(target);
    bool named = false;
    // Only the first naming of the target is checked; later ones are ignored.
    for (std::size_t i = 0; i < g_events.size() && !named; ++i) {
        const Event& e = g_events[i];
        if (e.kind != Event::Kind::Named || e.path != name) continue;
        named = true;
        bool synced = false;
        // Only events before the naming count, and only those of the file it was named from.
        for (std::size_t j = 0; j < i; ++j) {
            const Event& before = g_events[j];
            if (before.kind == Event::Kind::Written && before.path == e.from) synced = false;
            if (before.kind == Event::Kind::Synced && before.path == e.from) synced = true;
        }
        EXPECT_TRUE(synced) << e.from << " took the name " << name << " without a sync after its last write";
    }
    EXPECT_TRUE(named) << "nothing took the name " << name;
}

std::size_t FileSystemSyncCount() {
    std::lock_guard lock(g_mutex);
    return static_cast<std::size_t>(std::count_if(g_events.begin(), g_events.end(),
                                                  [](const Event& e) { return e.kind == Event::Kind::SyncedAll; }));
}

}  // namespace packwell::test
