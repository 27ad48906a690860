// Writes COUNT files of SIZE bytes into FOLDER as a careful downloader must: each into a part file
// of its own, synced (fdatasync) before it takes its name, 32 files under way at once (as many as
// the client syncs at once). No network and nothing else: what durable small files cost on this disk.
//   packwell-bench-disk-floor FOLDER COUNT SIZE
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kAtOnce = 32;

struct Job {
    std::string folder;
    int count = 0;
    std::size_t size = 0;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
};

// Files written, synced and named, one after another, until none is left.
void MakeFiles(Job& job) {
    // Written a mebibyte at a time, as a download arrives in pieces; big files need no copy in memory.
    const std::vector<char> bytes(std::min<std::size_t>(job.size, 1 << 20), 'x');
    for (int i; (i = job.next.fetch_add(1)) < job.count;) {
        const std::string part = job.folder + "/.file" + std::to_string(i) + ".part";
        const std::string name = job.folder + "/file" + std::to_string(i) + ".jar";
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        bool ok = fd >= 0;
        for (std::size_t left = job.size; ok && left > 0;) {
            const std::size_t piece = std::min(left, bytes.size());
            ok = ::write(fd, bytes.data(), piece) == static_cast<ssize_t>(piece);
            left -= piece;
        }
        if (!ok || ::fdatasync(fd) != 0 || ::rename(part.c_str(), name.c_str()) != 0) job.failed = true;
        if (fd >= 0) ::close(fd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: packwell-bench-disk-floor FOLDER COUNT SIZE\n");
        return 2;
    }
    Job job;
    job.folder = argv[1];
    job.count = std::atoi(argv[2]);
    job.size = static_cast<std::size_t>(std::atoll(argv[3]));
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(kAtOnce, job.count); ++t) threads.emplace_back([&job] { MakeFiles(job); });
    for (auto& thread : threads) thread.join();
    if (job.failed) {
        std::perror("packwell-bench-disk-floor");
        return 1;
    }
    return 0;
}
