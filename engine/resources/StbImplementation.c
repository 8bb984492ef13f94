/* stb's PNG writer, compiled into the engine where no prebuilt libstb exists (the web build,
 * MARBLE_STB_BUILTIN). The desktop links Debian's libstb and must not compile this file. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
