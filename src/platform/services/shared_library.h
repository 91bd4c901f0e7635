#pragma once
// A system library the game needs only for some features (going online,
// checking a code) is opened the first time one of them is used, not when the
// program starts: a start does not pay for loading and linking it and its own
// dependencies (two dozen libraries come with the HTTP one). Once opened it
// stays open for the life of the process.
#include <mutex>
#include <string>

namespace sv {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname) : soname_(soname) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library once, whichever thread asks first; false (see error()) when it cannot be.
    bool open();
    // The address of one of its functions (after a successful open); nullptr, noted in error(), for none.
    void* symbol(const char* name);
    // Why the library or a function of it could not be had ("" when nothing failed).
    const std::string& error() const { return error_; }

private:
    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace sv
