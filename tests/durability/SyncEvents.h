#pragma once
// What the durability tests record of the file calls a run makes, and the rule they check:
// a file reaches the disk before it takes a mod's name.
#include <cstddef>
#include <filesystem>
#include <string>

namespace packwell::test {

struct Event {
    enum class Kind { Written, Synced, SyncedAll, Named } kind;
    std::string path;  // Written, Synced: the file; Named: the new name; SyncedAll: none
    std::string from;  // Named: the old name
};

// Called from the recording stand-ins of the system's calls, on any thread.
void Record(Event e);
void ClearEvents();

// The file that took `target`'s name was synced under its part name after its last write and
// before it took the name. A sync of the whole file system does not count: it would make the run
// wait for every other program's writes.
void ExpectSyncedBeforeNamed(const std::filesystem::path& target);

// The last write of `record` came after `file` was synced, itself after the file's last write
// before it: a record vouching for bytes still in the cache would survive a power cut without them.
void ExpectSyncedBeforeLastWriteOf(const std::filesystem::path& file, const std::filesystem::path& record);

// Syncs of a whole file system (SyncedAll).
std::size_t FileSystemSyncCount();

// A path as the events name it.
std::string EventPath(const std::filesystem::path& path);

}  // namespace packwell::test
