/*
 * Uploads RGBA pixels into one OpenGL texture, whose name is generated by the first upload, reused
 * by later ones and deleted with the object.
 */
#include "app/GlTexture.h"

#include "app/GlApi.h"

namespace vantor {

GlTexture::~GlTexture() {
    if (texture) glDeleteTextures(1, &texture);
}

void GlTexture::Upload(int width, int height, const uint8_t* rgba, bool linear) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are read without padding, whatever alignment earlier code left set on the context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    w = width;
    h = height;
}

}  // namespace vantor
