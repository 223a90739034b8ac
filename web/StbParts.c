/* The stb parts the engine uses, compiled once for the web build (on the desktop, Debian's libstb
   holds them). */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
