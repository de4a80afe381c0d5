/* The implementations of the stb headers the engine uses; on the desktop they come in
   Debian's libstb. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
