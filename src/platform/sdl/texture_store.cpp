/*
 * Makes, keeps and destroys the renderer's textures. For pictures, find() answers from cache_,
 * rasterise() makes one from an SVG (through the disk cache) or an image file, and store() adds it
 * and trims the cache when it grows past its limits. Texts go through textTexture() alone, which
 * renders again only when text, size, wrap or alignment changed or no texture is held. Uses are
 * stamped with frame_, so trimming and forgetGoneTexts() depend on nextFrame() being called as
 * frames pass.
 */
#include "platform/sdl/texture_store.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/sdl/picture_jobs.h"
#include "platform/sdl/picture_steps.h"
#include "platform/sdl/sdl_window.h"

namespace sv {

// The window has to outlive the store: SDL frees a renderer's textures along with it, and fonts
// must be closed before SDL_ttf shuts down.
TextureStore::~TextureStore() {
    for (auto& [k, t] : cache_) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : particles_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : text_) SDL_DestroyTexture(t.tex);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

SDL_Texture* TextureStore::find(uint64_t key, bool* opaque) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.lastUsed = frame_;
    if (opaque) *opaque = it->second.opaque;
    return it->second.tex;
}

SDL_Texture* TextureStore::peek(uint64_t key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second.tex;
}

const TextureStore::Tex* TextureStore::particle(int id) const {
    auto it = particles_.find(id);
    return it == particles_.end() ? nullptr : &it->second;
}

void TextureStore::setParticle(int id, SDL_Texture* t, int w, int h) {
    Tex& e = particles_[id];
    if (e.tex && e.tex != t) SDL_DestroyTexture(e.tex);
    ++made_;
    // Zero bytes: particle textures stay out of cacheBytes_ and trimCache() does not touch them.
    e = {t, w, h, 0, 0};
}

void TextureStore::countMade(bool fromDisk, bool standIn, Uint64 ticks) {
    if (fromDisk)
        ++fromDisk_;
    else if (!standIn)
        ++rasterised_;
    rasteriseTicks_ += ticks;
}

float TextureStore::renderScale() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(window_.renderer(), &sx, &sy);
    return sx;
}

int TextureStore::textWidth(uint64_t key) const {
    auto it = text_.find(key);
    // The size fields can be left from an earlier text when a render failed, so tex is checked
    // too.
    return it != text_.end() && it->second.tex ? it->second.w : 0;
}

void TextureStore::forgetGoneTexts() {
    for (auto it = text_.begin(); it != text_.end();) {
        // Key 0 is the loading screen's text, which has no owner and would count as gone at once.
        // Other texts go when their owner is gone or after more than 600 frames unused.
        if (it->first != 0 && (!it->second.owner.get() || frame_ - it->second.lastUsed > 600)) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = text_.erase(it);
        } else {
            ++it;
        }
    }
}

const std::shared_ptr<const std::string>& TextureStore::svgText(const SpriteInfo& info, int id) {
    auto it = svgData_.find(id);
    // A file that cannot be read is remembered as an empty text and not opened again.
    if (it == svgData_.end()) {
        std::ifstream in(info.file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        it = svgData_.emplace(id, std::make_shared<const std::string>(std::move(data))).first;
    }
    return it->second;
}

SDL_Texture* TextureStore::finishPicture(Engine& engine, int id, SDL_Surface* s, const char* error) {
    if (!s) {
        if (!failed_[id])
            engine.log().error("Picture could not be drawn: " + engine.assets().info(id).file + " (" + error + ")");
        // failed() asks only whether an entry exists, so failed_ may be touched on this failing
        // path alone.
        failed_[id] = true;
        return nullptr;
    }
    return surfaceTexture(window_.renderer(), s);
}

SDL_Texture* TextureStore::rasterise(Engine& engine, int id, int w, int h, bool* opaque) {
    const SpriteInfo& info = engine.assets().info(id);
    const Uint64 started = SDL_GetPerformanceCounter();
    bool solid = false, fromDisk = false;
    SDL_Surface* s = nullptr;
    if (info.svg) {
        s = makeSvgPicture(diskCache(engine), diskKey(info, id, w, h), *svgText(info, id), w, h, solid, fromDisk);
    } else {
        // Image files are loaded at their own size; w and h count for SVGs only.
        s = IMG_Load(info.file.c_str());
        if (s) solid = surfaceOpaque(s);
    }
    if (opaque) *opaque = solid;
    if (fromDisk)
        ++fromDisk_;
    else
        ++rasterised_;
    rasteriseTicks_ += SDL_GetPerformanceCounter() - started;
    reportDisk(engine);
    return finishPicture(engine, id, s, s ? "" : IMG_GetError());
}

PictureCache* TextureStore::diskCache(Engine& engine) {
    if (!diskChecked_) {
        // Set before the folder is looked at, so a run without one does not ask again and keeps
        // getting nullptr.
        diskChecked_ = true;
        const std::string& folder = engine.options().cacheDir;
        if (!folder.empty()) {
            disk_ = std::make_shared<PictureCache>(folder);
            // Looking through a full folder takes a while: off the start-up's path
            // (trimming only ever removes whole entries, so it may run beside loads),
            // never waited for (the cache is shared with the task).
            tasks_.startOrRun(
                TaskPool::Priority::AsFrames, [disk = disk_](const TaskPool::Stop&) { disk->trim(); },
                TaskPool::Ending::LetGo);
        }
    }
    return disk_.get();
}

uint64_t TextureStore::diskKey(const SpriteInfo& info, int id, int w, int h) {
    auto it = svgHash_.find(id);
    if (it == svgHash_.end()) {
        const std::string& text = *svgText(info, id);
        // The key comes from the file's content, so an edited SVG gets new entries; the hash is
        // kept per id since it is needed for each size.
        it = svgHash_.emplace(id, PictureCache::hash(text.data(), text.size())).first;
    }
    return PictureCache::key(it->second, w, h, renderScale());
}

void TextureStore::reportDisk(Engine& engine) {
    if (disk_ && disk_->failedWrites() > 0 && !diskFailureLogged_) {
        diskFailureLogged_ = true;
        engine.log().info("Picture cache " + disk_->folder() + " cannot be written; pictures are drawn afresh");
    }
}

void TextureStore::forget(uint64_t key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    SDL_DestroyTexture(it->second.tex);
    cacheBytes_ -= it->second.bytes;
    cache_.erase(it);
}

// Expects a key that is not cached; forget() an old one first, which also takes its bytes off the
// total.
SDL_Texture* TextureStore::store(uint64_t key, SDL_Texture* t, bool opaque) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    ++made_;
    Tex& e = cache_[key];
    // Four bytes a pixel: 1024 x 1024 counts as 4 MiB, so 48 of them reach the cap.
    e = {t, w, h, frame_, size_t(w) * size_t(h) * 4, opaque};
    cacheBytes_ += e.bytes;
    // The new entry carries this frame's stamp, so trimming cannot take it and t stays valid to
    // return.
    if (cacheBytes_ > kCacheBytes || cache_.size() > kCacheEntries) trimCache();
    return t;
}

void TextureStore::trimCache() {
    // Forget the least recently used textures until well under the cap; never
    // the ones drawn this frame.
    while ((cacheBytes_ > kCacheBytes * 3 / 4 || cache_.size() > kCacheEntries * 3 / 4) && !cache_.empty()) {
        // Stopping at three quarters (144 MiB, 576 entries) leaves room for more stores before the
        // next trim, since each round searches the whole cache.
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == cache_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        // What is left was used this frame, so the cache may stay over its limit for now.
        if (oldest == cache_.end()) break;
        SDL_DestroyTexture(oldest->second.tex);
        cacheBytes_ -= oldest->second.bytes;
        cache_.erase(oldest);
    }
}

// `px` is the pixel size, plus kRegular for the regular (not bold) face.
TTF_Font* TextureStore::font(Engine& engine, int px) {
    // The flag is taken off for the clamp and put back: regular 500 becomes regular 400.
    px = std::clamp(px & ~kRegular, 4, 400) | (px & kRegular);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    // After one failed open no further size is tried; sizes already open are still served above.
    if (fontFailed_ || !window_.fontsUp()) return nullptr;
    std::string file = engine.assets().fontFile();
    if (px & kRegular) {
        // The regular face next to the bold one, when there is one.
        std::string regular = file;
        size_t at = regular.rfind("-Bold");
        if (at != std::string::npos) regular.erase(at, 5);
        std::error_code ec;
        if (std::filesystem::is_regular_file(regular, ec)) file = regular;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), px & ~kRegular);
    if (!f) {
        engine.log().error("Font could not be opened: " + file + " (" + TTF_GetError() + ")");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[px] = f;
    return f;
}

SDL_Texture* TextureStore::textTexture(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text,
                                       int px, int wrap, TextAlign align, int& w, int& h) {
    TextEntry& e = text_[key];
    e.lastUsed = frame_;
    if (e.tex && e.px == px && e.wrap == wrap && e.align == int(align) && e.text == text) {
        w = e.w;
        h = e.h;
        return e.tex;
    }
    // Cleared before the early returns below, so a failure leaves no dead pointer and the next
    // call tries again. On nullptr w and h keep the caller's values.
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.tex = nullptr;
    e.owner = ObjectRef(owner);
    e.text = text;
    e.px = px;
    e.wrap = wrap;
    e.align = int(align);
    TTF_Font* f = font(engine, px);
    if (!f || text.empty()) return nullptr;
    // `wrap` is the width of the box a label may wrap in: only a text that
    // does not fit on one line is wrapped.
    int wrapPx = 0;
    if (wrap > (px & ~kRegular) && text.find('\n') == std::string::npos) {
        int one = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &one, nullptr) == 0 && one > wrap) wrapPx = wrap;
    }
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at the text's own line breaks.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapPx));
    if (!s) return nullptr;
    e.w = s->w;
    e.h = s->h;
    e.tex = surfaceTexture(window_.renderer(), s);
    ++made_;
    w = e.w;
    h = e.h;
    return e.tex;
}

}  // namespace sv
