#pragma once
// The pictures a scene's first frame shows, made by a load's threads and the
// frame's thread together. The threads take the pictures in order; the frame's
// thread turns the made ones into textures and, when it has time, makes one
// itself: one nobody has started, or one whose thread the system is not
// running (every core busy with other programs), so a busy machine never holds
// the first frame for a thread it does not schedule. Whoever finishes a picture
// first gives it; a slower copy is dropped.
//
// The made pictures waiting to become textures are bounded in bytes (see
// MadeBytes); the frame's thread never waits for room, it is the one making it.
//
// Threads: the calls are the frame's thread's. The load's threads are TaskPool
// tasks as the frames, let go: they hold the batch's shared state (the pictures'
// texts included), so the frame never waits for one to return.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/task_pool.h"
#include "platform/sdl/picture_jobs.h"

namespace sv {

class PictureCache;

class PictureBatch {
public:
    // Makes `jobs` (copied), of which `made` are made already (their bytes held in the bound).
    PictureBatch(const std::vector<PictureJob>& jobs, const std::vector<uint8_t>& made,
                 std::shared_ptr<PictureCache> disk, size_t keptBytes);
    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;
    ~PictureBatch();

    // Starts up to `threads` threads on the pictures; how many started.
    size_t start(size_t threads);
    // Whether picture i is made (and not yet taken).
    bool ready(size_t i) const;
    // Picture i, made: moved into `out` (its bytes stay held until `turned`).
    void take(size_t i, PictureJob& out);
    // Lets go of the bytes of a taken picture, now a texture.
    void turned(size_t bytes);
    // Makes one picture on this thread: the next nobody started (when there is room for it,
    // or always with `always`), else one whose thread lags. False when there was none.
    bool makeOne(bool always);
    // Pictures made (of those this batch makes).
    size_t madeCount() const;

private:
    struct Shared;
    // Makes picture i (already claimed by this thread) and gives it unless another was first.
    static void make(Shared& st, size_t i);
    static void work(const std::shared_ptr<Shared>& st);

    std::shared_ptr<Shared> st_;
    std::vector<uint8_t> copied_;  // per picture: this thread made a copy of it already
    size_t cursor_ = 0;            // pictures before it are all started
    TaskPool pool_;                // the load's threads, let go
};

}  // namespace sv
