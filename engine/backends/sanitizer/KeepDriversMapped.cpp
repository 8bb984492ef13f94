// Sanitizer builds only. SDL unloads the GL, EGL and D-Bus libraries when it shuts down, and Mesa
// unloads its GL driver with them; the little those libraries keep for the life of the process then
// has no owner left and no library name, so the leak checker reports it as ours and no suppression
// can name it. Loading them once more, never to be unloaded, keeps them mapped until the leak check
// runs at exit, where tests/lsan.supp names them.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepDriversMapped {
    KeepDriversMapped()
    {
        for (const char* name : {"libGL.so.1", "libEGL.so.1", "libdbus-1.so.3",
                                 "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(name, RTLD_LAZY | RTLD_NODELETE); // a library that is missing is not ours to keep
    }
} keepDriversMapped;

} // namespace
