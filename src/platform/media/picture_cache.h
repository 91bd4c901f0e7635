#pragma once
// Rasterised pictures kept on disk between starts, so a second start draws no
// SVG it has drawn before. Rasterising is by far the dearest part of loading a
// scene; reading back the pixels costs a fraction of it.
//
// An entry is one file named by its key: a hash of the picture file's
// content, the pixel size and the scale the renderer draws at, so an edited
// picture or another window size simply misses. Each file carries its size,
// pixel format and a checksum of its header and pixels; anything that does not match is
// removed and rebuilt, never drawn. Entries are written to a temporary file
// and renamed, and a folder that cannot be written only means no cache: the
// game draws as before. The folder is bounded: the least recently used
// entries go when it grows past its cap.
//
// `load` and `store` may be called from several threads at once (each works
// on its own file); they never log, they count what went wrong instead.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sv {

class PictureCache {
public:
    // What an entry holds besides its pixels: 32-bit pixels, rows packed, in
    // `format` (an SDL pixel format value).
    struct Entry {
        int w = 0, h = 0;
        uint32_t format = 0;
        bool opaque = false;
    };
    // Where `load` puts an entry's pixels: room for w * h pixels in the entry's format, or nullptr to give up.
    using Destination = std::function<uint32_t*(const Entry&)>;

    // `folder` empty: no disk cache at all.
    explicit PictureCache(std::string folder, uint64_t maxBytes = uint64_t(256) << 20);
    // $XDG_CACHE_HOME/stormvane, else ~/.cache/stormvane ("" when no home folder is known).
    static std::string defaultFolder();
    // A 64-bit hash of bytes (content keys).
    static uint64_t hash(const void* data, size_t bytes, uint64_t seed = 0);
    // A 64-bit checksum of an entry's pixels: eight independent lanes, so it runs
    // several times faster than `hash` (it is read over every entry a start loads);
    // any changed bit and any words moved to another place change it.
    static uint64_t checksum(const void* data, size_t bytes);
    // The key of a picture of this content asked for at this pixel size and renderer scale
    // (the rasteriser may keep the picture's shape and give a pixel less).
    static uint64_t key(uint64_t contentHash, int w, int h, float scale);

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    // Reads the entry under `key` into the destination (the entry tells its
    // size); false for a miss, or a damaged entry (which is removed).
    bool load(uint64_t key, const Destination& into);
    // Writes an entry of e.w * e.h packed pixels; false when it could not be written.
    bool store(uint64_t key, const Entry& e, const uint32_t* pixels);
    // A short text kept beside the pictures under a name (what a scene showed
    // last time); "" when there is none, it is too long or cannot be read.
    std::string loadNote(const std::string& name) const;
    // Writes a note through a temporary file; false when it could not be written.
    bool storeNote(const std::string& name, const std::string& text);
    // Removes the temporary files of killed starts (older than this cache and
    // their writer gone), then the least recently used entries until the folder,
    // temporary files of running copies included, is under its cap.
    void trim();
    // Temporary files of killed starts removed so far.
    uint64_t staleRemoved() const { return staleRemoved_; }
    // What happened so far: hits, misses, damaged entries removed, failed writes.
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    uint64_t damaged() const { return damaged_; }
    uint64_t failedWrites() const { return failedWrites_; }
    // The file of an entry (tests damage it).
    std::string fileOf(uint64_t key) const;

private:
    std::string folder_;
    uint64_t maxBytes_;
    std::atomic<uint64_t> hits_{0}, misses_{0}, damaged_{0}, failedWrites_{0}, serial_{0}, staleRemoved_{0};
    std::filesystem::file_time_type started_;  // when this cache was opened: older temporary files are stale
    bool folderMade_ = false;
};

}  // namespace sv
