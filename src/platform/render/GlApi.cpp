/*
 * Holds the storage for the OpenGL function pointers and fills them by name through a lookup
 * function supplied by the caller. The pointers start null, so load has to run, with a context the
 * lookup can serve, before anything calls through them. Definitions and loading both expand the
 * list in the header, which keeps them in step.
 */
#include "platform/render/GlApi.h"

#include "platform/Log.h"

#include <string>

namespace gl {
#define SK_GL_DEFINE(type, name) type name = nullptr;
SK_GL_FUNCTIONS(SK_GL_DEFINE)
#undef SK_GL_DEFINE

bool load(void* (*getProcAddress)(const char*)) {
    // Cleared by a missing function without stopping the loop, so one run logs all the missing
    // names.
    bool complete = true;
// `#name` turns the entry into text that joins the prefix: DrawElements is looked up as
// "glDrawElements". The cast gives the untyped address the signature named in the list.
#define SK_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(getProcAddress("gl" #name));                                               \
    if (!name) {                                                                                             \
        Log::error(std::string("OpenGL function missing: gl") + #name);                                      \
        complete = false;                                                                                    \
    }
    SK_GL_FUNCTIONS(SK_GL_LOAD)
#undef SK_GL_LOAD
    return complete;
}
} // namespace gl
