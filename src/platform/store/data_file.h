#pragma once
// Reading the game's own files (progress, settings, tuning, link settings)
// without trusting what lies at their path. Whatever a player, another program
// or a damaged disk put there (a folder, a named pipe, a device, a huge file,
// JSON nested a million levels deep), a read returns promptly with a reason
// instead of blocking the start, exhausting memory or overflowing the stack.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sv {

enum class FileRead { Ok, Missing, Refused };

// What a file's mode says it is when it is not a regular file ("a folder",
// "a named pipe", "a symbolic link", "a device", "a socket"), for refusals.
std::string kindOfFile(unsigned mode);

// Reads a whole regular file of at most `maxBytes` into `out`. Missing when
// nothing is there; Refused (with `why`) for anything that is not a regular
// file, is too large or cannot be read. A pipe or device is never waited on.
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// The deepest nesting of arrays and objects in a JSON text (texts in quotes skipped).
int jsonNestingDepth(std::string_view text);

// Parses a JSON text; false with `why` when it is not JSON or nests deeper than `maxDepth`.
bool parseJsonText(const std::string& text, int maxDepth, nlohmann::json& out, std::string& why);

}  // namespace sv
