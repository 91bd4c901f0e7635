// Temporary back ends until the SDL ones land: draw and play nothing.
#include "platform/backend.h"

namespace sv {

std::unique_ptr<VideoBackend> makeSdlVideo(bool, int, int) { return std::make_unique<NullVideo>(); }
std::unique_ptr<AudioBackend> makeSdlAudio(bool, const std::string&) { return std::make_unique<NullAudio>(); }

}  // namespace sv
