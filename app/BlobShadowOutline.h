#pragma once
// The ground a blob shadow darkens, as triangles. The blob shader fades a rounded
// rectangle out over a soft edge and gives every point past that edge an alpha of
// exactly zero, which leaves the pixel as it was: only the octagon around the faded
// shape is drawn, which shades about half the fragments of the square it used to be.
#include <vector>

#include "engine/render/RenderFrame.h"

namespace vantor {

/// One corner of a blob shadow's outline, as the blob shader reads it.
struct BlobVertex {
    float x, y, z;     // world position, on the receiver
    float lx, lz;      // metres from the blob's centre along X and Z
    float ex, ez;      // the blob's half extents
    float strength;
};

/// Width in metres of the blob's soft edge: it fades from the full strength at this
/// distance inside the rounded rectangle to nothing at 0.6 of it outside.
float BlobSoftEdge(const engine::ShadowBlob& blob);

/// Appends the triangles (18 vertices) of an octagon holding every point the blob darkens.
void AppendBlobOutline(const engine::ShadowBlob& blob, std::vector<BlobVertex>& out);

}  // namespace vantor
