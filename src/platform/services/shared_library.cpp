/*
 * Opens a library on first use under call_once and resolves functions from its handle, which stays
 * null until open() succeeds.
 */
#include "platform/services/shared_library.h"

#include <dlfcn.h>

namespace sv {

bool SharedLibrary::open() {
    std::call_once(once_, [this] {
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : std::string(soname_) + " cannot be opened";
        }
    });
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* p = dlsym(handle_, name);
    // Only the first failure is kept; later missing names leave error() as it was.
    if (!p && error_.empty()) error_ = std::string(soname_) + " has no " + name;
    return p;
}

}  // namespace sv
