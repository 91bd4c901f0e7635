// The picture cache on disk. An entry file is a fixed header followed by the
// pixels as they are in memory:
//   "SVPC", format version, key, width, height, pixel format, opaque flag,
//   checksum, then width * height 32-bit pixels.
// The checksum covers the header (its own field read as zero) as well as the
// pixels, so a changed bit in the format word is caught like one in a pixel.
// A temporary file ("<entry>.tmp-<process>-<n>") that a killed start left
// behind is removed by the next trim; one of a copy still running is counted.
#include "platform/media/picture_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/store/game_files.h"

namespace sv {

namespace {

constexpr char kMagic[4] = {'S', 'V', 'P', 'C'};
constexpr uint32_t kVersion = 3;  // 2: the pixels' checksum is `checksum`; 3: it covers the header too
constexpr int kMaxSide = 8192;
constexpr long kMaxNote = 256 * 1024;  // a note is a list of picture names

struct Header {
    char magic[4];
    uint32_t version;
    uint64_t key;
    int32_t w, h;
    uint32_t format;
    uint32_t opaque;
    uint64_t checksum;
};

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

uint64_t fmix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// The checksum stored in an entry: its header (checksum field zero) and its pixels.
uint64_t entryChecksum(Header hd, const void* pixels, size_t bytes) {
    hd.checksum = 0;
    return fmix(PictureCache::checksum(pixels, bytes) ^ PictureCache::hash(&hd, sizeof hd, 0x5350564350ULL));
}

// The process that wrote a temporary file "NAME.tmp-PID-N", or 0 when the name is not one.
long tempWriter(const std::string& name) {
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + at + 5, &end, 10);
    return pid > 0 && end && *end == '-' ? pid : 0;
}

bool readAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool writeAll(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        ssize_t r = ::write(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// Marks the folder as a cache (https://bford.info/cachedir/), so backups skip it; written once.
void tagAsCache(const std::string& folder) {
    const std::string tag = folder + "/CACHEDIR.TAG";
    std::error_code ec;
    if (std::filesystem::symlink_status(tag, ec).type() != std::filesystem::file_type::not_found) return;
    int fd = ::open(tag.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;  // another copy of the game wrote it, or the folder is read-only: either is fine
    static const char kTag[] =
        "Signature: 8a477f597d28d172789f06886806bc55\n"
        "# This file is a cache directory tag created by Stormvane.\n"
        "# For information about cache directory tags, see https://bford.info/cachedir/\n";
    const bool whole = ::write(fd, kTag, sizeof kTag - 1) == ssize_t(sizeof kTag - 1);
    ::close(fd);
    if (!whole) ::unlink(tag.c_str());
}

}  // namespace

PictureCache::PictureCache(std::string folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes), started_(std::filesystem::file_time_type::clock::now()) {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    folderMade_ = !ec;
    if (folderMade_) tagAsCache(folder_);
}

std::string PictureCache::defaultFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }

uint64_t PictureCache::hash(const void* data, size_t bytes, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(bytes) * 0x9E3779B97F4A7C15ULL);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        w *= 0x87c37b91114253d5ULL;
        w = rotl(w, 31);
        w *= 0x4cf5ad432745937fULL;
        h ^= w;
        h = rotl(h, 27) * 5 + 0x52dce729;
    }
    uint64_t tail = 0;
    for (size_t k = 0; i + k < bytes; ++k) tail |= uint64_t(p[i + k]) << (8 * k);
    h ^= fmix(tail + 1);
    return fmix(h);
}

uint64_t PictureCache::checksum(const void* data, size_t bytes) {
    // Each 8-byte word adds itself to its neighbour lane and the product of its
    // halves, mixed with a per-lane constant and the block's place, to its own lane;
    // the lanes do not wait on one another (the loop is a few cycles per block).
    static constexpr uint64_t kLane[8] = {0x9E3779B185EBCA87ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                          0x85EBCA77C2B2AE63ULL, 0x27D4EB2F165667C5ULL, 0x94D049BB133111EBULL,
                                          0xBF58476D1CE4E5B9ULL, 0xFF51AFD7ED558CCDULL};
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t acc[8];
    for (int l = 0; l < 8; ++l) acc[l] = kLane[(l + 3) & 7];
    size_t i = 0;
    uint64_t place = 0;
    for (; i + 64 <= bytes; i += 64, place += 0x9E3779B97F4A7C15ULL)
        for (int l = 0; l < 8; ++l) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * size_t(l), 8);
            const uint64_t k = w ^ (kLane[l] + place);
            acc[l ^ 1] += w;
            acc[l] += (k & 0xFFFFFFFFULL) * (k >> 32);
        }
    uint64_t h = uint64_t(bytes) * 0x9E3779B97F4A7C15ULL;
    for (int l = 0; l < 8; ++l) h = fmix(h ^ acc[l]) + kLane[l];
    return fmix(h ^ hash(p + i, bytes - i, h));
}

uint64_t PictureCache::key(uint64_t contentHash, int w, int h, float scale) {
    uint32_t s = 0;
    std::memcpy(&s, &scale, sizeof s);
    const uint64_t parts[4] = {contentHash, (uint64_t(uint32_t(w)) << 32) | uint32_t(h), s, kVersion};
    return hash(parts, sizeof parts);
}

std::string PictureCache::fileOf(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.px", static_cast<unsigned long long>(key));
    return folder_ + name;
}

bool PictureCache::load(uint64_t key, const Destination& into) {
    if (folder_.empty()) return false;
    const std::string file = fileOf(key);
    // O_NONBLOCK: a named pipe planted at the name is refused below, never waited on.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        ++misses_;
        return false;
    }
    struct stat st {};
    Header hd{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAll(fd, &hd, sizeof hd) &&
              std::memcmp(hd.magic, kMagic, 4) == 0 && hd.version == kVersion && hd.key == key && hd.w > 0 &&
              hd.h > 0 && hd.w <= kMaxSide && hd.h <= kMaxSide &&
              uint64_t(st.st_size) == sizeof(Header) + uint64_t(hd.w) * uint64_t(hd.h) * 4;
    const size_t pixels = ok ? size_t(hd.w) * size_t(hd.h) : 0;
    Entry meta{hd.w, hd.h, hd.format, hd.opaque != 0};
    uint32_t* to = ok ? into(meta) : nullptr;
    if (ok && !to) {
        ::close(fd);
        return false;
    }
    if (ok) ok = readAll(fd, to, pixels * 4) && entryChecksum(hd, to, pixels * 4) == hd.checksum;
    if (ok) ::futimens(fd, nullptr);  // recently used: kept longest when the folder is trimmed
    ::close(fd);
    if (!ok) {
        ++damaged_;
        ++misses_;
        ::unlink(file.c_str());
        return false;
    }
    ++hits_;
    return true;
}

bool PictureCache::store(uint64_t key, const Entry& e, const uint32_t* data) {
    if (folder_.empty()) return false;
    const size_t pixels = size_t(e.w) * size_t(e.h);
    if (!folderMade_ || e.w <= 0 || e.h <= 0 || !data) {
        ++failedWrites_;
        return false;
    }
    Header hd{};
    std::memcpy(hd.magic, kMagic, 4);
    hd.version = kVersion;
    hd.key = key;
    hd.w = e.w;
    hd.h = e.h;
    hd.format = e.format;
    hd.opaque = e.opaque ? 1 : 0;
    hd.checksum = entryChecksum(hd, data, pixels * 4);
    const std::string file = fileOf(key);
    const std::string tmp = file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        ++failedWrites_;
        return false;
    }
    bool ok = writeAll(fd, &hd, sizeof hd) && writeAll(fd, data, pixels * 4);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        ++failedWrites_;
    }
    return ok;
}

std::string PictureCache::loadNote(const std::string& name) const {
    if (folder_.empty()) return {};
    char file[40];
    std::snprintf(file, sizeof file, "/%016llx.note", static_cast<unsigned long long>(hash(name.data(), name.size())));
    int fd = ::open((folder_ + file).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxNote) {
        text.resize(size_t(st.st_size));
        if (::read(fd, text.data(), text.size()) != ssize_t(text.size())) text.clear();
    }
    ::close(fd);
    return text;
}

bool PictureCache::storeNote(const std::string& name, const std::string& text) {
    if (folder_.empty() || !folderMade_ || text.size() > size_t(kMaxNote)) return false;
    char file[40];
    std::snprintf(file, sizeof file, "/%016llx.note", static_cast<unsigned long long>(hash(name.data(), name.size())));
    const std::string path = folder_ + file;
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text.data(), text.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

void PictureCache::trim() {
    if (folder_.empty()) return;
    namespace fs = std::filesystem;
    struct Item {
        fs::file_time_type when;
        uint64_t bytes;
        fs::path path;
        bool temp;  // a running copy's temporary file: counted, never removed
    };
    std::vector<Item> items;
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(folder_, ec)) {
        std::error_code e2;
        if (!de.is_regular_file(e2)) continue;
        const std::string name = de.path().filename().string();
        const long writer = tempWriter(name);
        if (de.path().extension() != ".px" && writer == 0) continue;
        uint64_t bytes = de.file_size(e2);
        if (e2) continue;
        const auto when = de.last_write_time(e2);
        // A killed start's temporary file: older than this process and its writer gone.
        if (writer != 0 && when < started_ && writer != long(::getpid()) && ::kill(pid_t(writer), 0) != 0 &&
            errno == ESRCH) {
            if (fs::remove(de.path(), e2)) ++staleRemoved_;
            continue;
        }
        items.push_back({when, bytes, de.path(), writer != 0});
        total += bytes;
    }
    if (total <= maxBytes_) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.when < b.when; });
    for (const Item& it : items) {
        if (total <= maxBytes_ * 3 / 4) break;
        if (!it.temp && fs::remove(it.path, ec)) total -= it.bytes;
    }
}

}  // namespace sv
