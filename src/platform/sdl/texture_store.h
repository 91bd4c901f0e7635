#pragma once
// The textures of the video back end: each picture at the size steps it is
// drawn at (capped in bytes and entries, the least recently used forgotten),
// the particles' one texture per picture, the texts of labels with their
// fonts, and the pictures rasterised on this thread when nothing made them
// ahead, read back from (and kept in) the disk cache of rasterised pixels.
//
// Pictures are SVGs rasterised at the size they are drawn on this display, so
// they stay sharp on any screen. Rasterising is slow, so each picture keeps a
// few textures in size steps of about 10% and is only drawn again when its
// drawn size leaves the step. Text is rendered once per label and text change
// and tinted when drawn, so colour changes cost nothing.
//
// Everything here is the renderer's, on the frame's thread; the disk cache is
// shared with the scene preparer's helpers, and its trim runs as a task of
// this store's pool that is let go.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/task_pool.h"
#include "platform/media/picture_cache.h"

namespace sv {

class SdlWindow;

class TextureStore {
public:
    // A picture's texture at one size step.
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
        bool opaque = false;
    };
    static constexpr size_t kCacheBytes = size_t(192) << 20;
    static constexpr size_t kCacheEntries = 768;
    static constexpr int kRegular = 1 << 16;  // a font size flag: the regular (not bold) face

    explicit TextureStore(SdlWindow& window) : window_(window) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The frame count textures are marked used in (drawn frames and scene preparations).
    uint64_t frame() const { return frame_; }
    void nextFrame() { ++frame_; }

    // The cached texture of a key (marked used), nullptr when none; `opaque` receives whether it is.
    SDL_Texture* find(uint64_t key, bool* opaque = nullptr);
    // Whether a key is cached.
    bool has(uint64_t key) const { return cache_.count(key) != 0; }
    // The cached texture of a key without marking it used (nullptr when none).
    SDL_Texture* peek(uint64_t key) const;
    // Puts a picture's texture into the cache under its key.
    SDL_Texture* store(uint64_t key, SDL_Texture* t, bool opaque);
    // Drops a picture's texture from the cache.
    void forget(uint64_t key);
    // Textures made so far (a frame drawn from the same list as the last one may
    // still look different when one was made meanwhile); `noteMade` counts one made elsewhere.
    uint64_t made() const { return made_; }
    void noteMade() { ++made_; }
    // Pictures held (size steps and particles).
    size_t count() const { return cache_.size() + particles_.size(); }

    // The particle texture of a picture: found (tex may be null: it failed), or nullptr when not made.
    const Tex* particle(int id) const;
    // Keeps (or replaces) the particle texture of a picture; `t` may be null (it could not be made).
    void setParticle(int id, SDL_Texture* t, int w, int h);

    // Whether a picture could not be drawn (it is not tried again).
    bool failed(int id) const { return failed_.count(id) != 0; }
    // A picture rasterised (or read back) here, now; nullptr when it cannot be.
    SDL_Texture* rasterise(Engine& engine, int id, int w, int h, bool* opaque = nullptr);
    // The texture of a made surface (which it frees); nullptr and one error line for none.
    SDL_Texture* finishPicture(Engine& engine, int id, SDL_Surface* s, const char* error);
    // Counts a picture made elsewhere (rasterised or read back, a stand-in not counted).
    void countMade(bool fromDisk, bool standIn, Uint64 ticks);

    // The disk cache of rasterised pictures (none without a cache folder); opened once.
    PictureCache* diskCache(Engine& engine);
    // The disk cache, as opened so far (shared with helpers).
    const std::shared_ptr<PictureCache>& disk() const { return disk_; }
    // The disk cache key of an SVG picture at this pixel size.
    uint64_t diskKey(const SpriteInfo& info, int id, int w, int h);
    // One line when the disk cache could not be written to.
    void reportDisk(Engine& engine);
    // The text of an SVG picture, read once; shared with helpers that may outlive the store.
    const std::shared_ptr<const std::string>& svgText(const SpriteInfo& info, int id);
    // The renderer's scale (part of a picture's disk key).
    float renderScale() const;

    // The texture of a text (cached per owner); w and h receive its size.
    SDL_Texture* textTexture(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int px,
                             int wrap, TextAlign align, int& w, int& h);
    // The width of the text last made for a key (0 when none).
    int textWidth(uint64_t key) const;
    // Forgets the texts of labels that are gone (every 120 frames).
    void forgetGoneTexts();

    // What was rasterised and read back so far, and the time it took.
    uint64_t rasterised() const { return rasterised_; }
    uint64_t fromDisk() const { return fromDisk_; }
    double rasterisedMillis() const { return double(rasteriseTicks_) * 1e3 / double(SDL_GetPerformanceFrequency()); }

private:
    struct TextEntry {
        ObjectRef owner;
        std::string text;
        int px = 0, wrap = 0, align = 0;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    void trimCache();
    TTF_Font* font(Engine& engine, int px);

    SdlWindow& window_;
    uint64_t frame_ = 0;
    uint64_t made_ = 0;
    std::unordered_map<uint64_t, Tex> cache_;
    size_t cacheBytes_ = 0;
    std::unordered_map<int, Tex> particles_;
    std::unordered_map<int, std::shared_ptr<const std::string>> svgData_;  // file contents, read once per picture
    std::unordered_map<int, bool> failed_;
    std::unordered_map<uint64_t, TextEntry> text_;
    std::unordered_map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    uint64_t rasterised_ = 0;             // every picture rasterised so far
    uint64_t fromDisk_ = 0;               // every picture read back from the disk cache
    Uint64 rasteriseTicks_ = 0;           // and the time that took (performance counter)
    std::shared_ptr<PictureCache> disk_;  // shared with the helpers
    bool diskChecked_ = false, diskFailureLogged_ = false;
    std::unordered_map<int, uint64_t> svgHash_;  // content hash per picture
    TaskPool tasks_;                             // the disk cache's trim (let go)
};

}  // namespace sv
