/*
 * Converts points between pixels, viewport and world, keeps the input flags, draws random numbers
 * and finds asset files. The camera's pixel conversions pass through viewport coordinates in both
 * directions. Input changes last until beginFrame clears them, so it has to run before the new
 * frame's input is filled in. A picture's id is its index in a table that only grows, and two
 * caches keyed by path spare the disk from repeated look-ups.
 */
#include "platform/core/services.h"

#include <filesystem>
#include <fstream>

namespace sv {

Vec3 Camera::viewportToWorld(const Vec3& v) const {
    // With the default camera at 1280 x 720, viewport (1, 1) lands at about x = 8.89 and y = 5,
    // the view's top right corner.
    return {position.x + (v.x - 0.5f) * 2 * halfWidth(), position.y + (v.y - 0.5f) * 2 * orthoSize, position.z + v.z};
}

Vec3 Camera::worldToViewport(const Vec3& w) const {
    return {(w.x - position.x) / (2 * halfWidth()) + 0.5f, (w.y - position.y) / (2 * orthoSize) + 0.5f,
            w.z - position.z};
}

Vec3 Camera::screenToWorld(const Vec3& s) const {
    return viewportToWorld({s.x / float(pixelWidth), s.y / float(pixelHeight), s.z});
}

Vec3 Camera::worldToScreen(const Vec3& w) const {
    Vec3 v = worldToViewport(w);
    return {v.x * float(pixelWidth), v.y * float(pixelHeight), v.z};
}

void Input::beginFrame() {
    for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
    for (bool& k : keyDown) k = false;
    textTyped.clear();
    keyPressedName.clear();
    buttonPressedName.clear();
    focusLost = false;
    padRemoved = false;
    for (bool& a : actionDown) a = false;
    // Ended touches have to go first: the next loop overwrites the phase and would turn a lifted
    // finger into a resting one.
    std::erase_if(touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches) t.phase = Touch::Phase::Stationary;
}

void Input::blank() {
    touches.clear();
    for (int i = 0; i < 3; ++i) mouseHeld[i] = mouseDown[i] = mouseUp[i] = false;
    for (bool& k : keyDown) k = false;
    textTyped.clear();
    keyPressedName.clear();
    buttonPressedName.clear();
    // Held state goes too, so the next setAction with down set counts as a fresh press even if the
    // key was never let go.
    for (int i = 0; i < int(Action::Count); ++i) actionHeld[i] = actionDown[i] = false;
    stick = {};
}

void Input::setAction(Action a, bool down, Device from) {
    bool& h = actionHeld[int(a)];
    // Only the change from released to held is a press; a repeated down leaves actionDown alone.
    if (down && !h) actionDown[int(a)] = true;
    h = down;
    if (down) lastDevice = from;
    // Both actions also raise the Back key, so code that asks only backPressed() notices them.
    if ((a == Action::Back || a == Action::Pause) && down) keyDown[int(Key::Back)] = true;
}

float Random::range(float a, float b) {
    // The top 53 bits fit a double exactly, and dividing by 2^53 - 1 lets the largest draw reach
    // 1.
    double u = double(gen_() >> 11) / double((uint64_t(1) << 53) - 1);  // [0, 1] both ends
    return float(a + (double(b) - double(a)) * u);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow an int. For a = -2 and b = 3 the span is 5,
    // giving -2 to 2.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(gen_() % span));
}

void Events::clear() {
    sounds.clear();
    links.clear();
    scenes.clear();
    service.clear();
    ads.clear();
    http.clear();
}

// --- Assets --------------------------------------------------------------------

namespace {
// Reads a number attribute ("width", "height") from an SVG's root element.
float svgAttr(const std::string& head, const std::string& name, float def) {
    size_t svg = head.find("<svg");
    if (svg == std::string::npos) return def;
    size_t end = head.find('>', svg);
    std::string root = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // The leading space keeps "width" from matching the end of a longer name such as stroke-width.
    std::string key = " " + name + "=\"";
    size_t p = root.find(key);
    if (p == std::string::npos) return def;
    try {
        // stof stops at the first character that is not part of the number, so "64px" gives 64;
        // text without a number throws and yields the default.
        return std::stof(root.substr(p + key.size()));
    } catch (...) {
        return def;
    }
}

void naturalSize(SpriteInfo& info) {
    std::ifstream in(info.file, std::ios::binary);
    // A file that cannot be opened keeps the 100 x 100 of a new SpriteInfo.
    if (!in) return;
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    if (info.svg) {
        info.width = svgAttr(head, "width", 100);
        info.height = svgAttr(head, "height", 100);
    } else if (head.size() >= 24) {
        // PNG keeps its width at byte 16 and its height at byte 20, high byte first: bytes 0, 0,
        // 1, 44 read as 300.
        auto be = [&](size_t o) {
            return (uint32_t(uint8_t(head[o])) << 24) | (uint32_t(uint8_t(head[o + 1])) << 16) |
                   (uint32_t(uint8_t(head[o + 2])) << 8) | uint32_t(uint8_t(head[o + 3]));
        };
        info.width = float(be(16));
        info.height = float(be(20));
    }
}
}  // namespace

Assets::Assets(std::string root) : root_(std::move(root)) {}

void Assets::setRoot(std::string root) {
    root_ = std::move(root);
    // Ids already handed out stay valid; look-ups start afresh in the new folder.
    byPath_.clear();
    sheets_.clear();
}

const SpriteInfo& Assets::info(int id) const {
    static const SpriteInfo none;
    // The reference points into the sprite table, so adding another picture may invalidate it;
    // keep the id instead.
    return id >= 0 && id < count() ? sprites_[size_t(id)] : none;
}

int Assets::addFile(const std::string& path, const std::string& file) {
    SpriteInfo info;
    info.path = path;
    info.file = file;
    info.svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    naturalSize(info);
    sprites_.push_back(std::move(info));
    return int(sprites_.size()) - 1;
}

int Assets::spriteId(const std::string& path) {
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second;
    std::error_code ec;
    int id = -1;
    // The order matters: when both files exist, the SVG wins.
    for (const char* ext : {".svg", ".png"}) {
        std::string file = root_ + "/" + path + ext;
        if (std::filesystem::is_regular_file(file, ec)) {
            id = addFile(path, file);
            break;
        }
    }
    // A miss is cached as -1 too, so a file that appears later stays unfound until setRoot clears
    // the cache.
    byPath_.emplace(path, id);
    return id;
}

const std::vector<int>& Assets::sheet(const std::string& path) {
    auto it = sheets_.find(path);
    if (it != sheets_.end()) return it->second;
    std::vector<int> ids;
    // The first missing number ends the sheet: with 0, 1 and 3 on disk, only 0 and 1 are listed.
    for (int i = 0;; ++i) {
        int id = spriteId(path + "/" + std::to_string(i));
        if (id < 0) break;
        ids.push_back(id);
    }
    // Adding other sheets does not move this vector, so the returned reference holds until setRoot
    // clears the map.
    return sheets_.emplace(path, std::move(ids)).first->second;
}

const std::string& Assets::pathOf(int id) const {
    static const std::string none;
    return id >= 0 && id < count() ? sprites_[size_t(id)].path : none;
}

std::string Assets::fontFile() const {
    std::error_code ec;
    std::string own = root_ + "/fonts/game.ttf";
    if (std::filesystem::is_regular_file(own, ec)) return own;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::string Assets::soundFile(const std::string& clip) const {
    std::error_code ec;
    std::string ogg = soundDir_ + "/" + clip + ".ogg";
    if (std::filesystem::is_regular_file(ogg, ec)) return ogg;
    return soundDir_ + "/" + clip + ".wav";
}

}  // namespace sv
