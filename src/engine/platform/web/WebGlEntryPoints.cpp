// The browser build's eglGetProcAddress, in place of Emscripten's. Emscripten's answers for every
// WebGL call by name, and so puts all of them, and their JavaScript, into the download. SDL2 for the
// web is built to call its renderer's functions directly (scripts/web), and asks by name only for the
// few below; any other name is answered with null, as Emscripten answers a name it does not know.
// No header: SDL is the only caller, and the linker finds this by its C name.

#ifdef __EMSCRIPTEN__

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace {

struct EntryPoint {
    const char* name;
    __eglMustCastToProperFunctionPointerType function;
};

template <class Function>
__eglMustCastToProperFunctionPointerType Cast(Function function) {
    return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(function);
}

// What SDL's video code asks for: the extension and attribute queries, and the framebuffer look-up.
const EntryPoint kEntryPoints[] = {
    {"glGetString", Cast(glGetString)},
    {"glGetIntegerv", Cast(glGetIntegerv)},
    {"glGetError", Cast(glGetError)},
    {"glBindFramebuffer", Cast(glBindFramebuffer)},
    {"glGetFramebufferAttachmentParameteriv", Cast(glGetFramebufferAttachmentParameteriv)},
};

}  // namespace

extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) {
    for (const EntryPoint& entry : kEntryPoints)
        if (std::strcmp(entry.name, name) == 0) return entry.function;
    return nullptr;
}

#endif
