#include "app/BlobShadowOutline.h"

#include <algorithm>

namespace vantor {

float BlobSoftEdge(const engine::ShadowBlob& blob) {
    return 0.15f + 0.35f * std::min(blob.extents.x, blob.extents.y);
}

void AppendBlobOutline(const engine::ShadowBlob& blob, std::vector<BlobVertex>& out) {
    // The shape is a rectangle whose corners are rounded by its smaller half extent, so
    // what the shader darkens is the inner rectangle (a line for a square blob's point)
    // grown by that radius plus the outer part of the soft edge. Growing the inner
    // rectangle by a regular octagon of that radius (as the apothem) holds all of it; the
    // small extra keeps pixel centres on the rim inside whatever the float rounding.
    const engine::Vector2 e = blob.extents;
    const float round = std::min(e.x, e.y);
    const float reach = (round + 0.6f * BlobSoftEdge(blob)) * 1.01f + 0.002f;
    const float cut = reach * 0.41421356f;  // tan(22.5 degrees): the octagon's half side
    const float ix = std::max(e.x - round, 0.0f), iz = std::max(e.y - round, 0.0f);
    const float corners[8][2] = {{ix + reach, -(iz + cut)},  {ix + reach, iz + cut},   {ix + cut, iz + reach},
                                 {-(ix + cut), iz + reach},  {-(ix + reach), iz + cut}, {-(ix + reach), -(iz + cut)},
                                 {-(ix + cut), -(iz + reach)}, {ix + cut, -(iz + reach)}};
    const engine::Vector3& c = blob.center;
    auto vertex = [&](int i) {
        float lx = corners[i][0], lz = corners[i][1];
        return BlobVertex{c.x + lx, c.y, c.z + lz, lx, lz, e.x, e.y, blob.strength};
    };
    for (int i = 1; i + 1 < 8; ++i) out.insert(out.end(), {vertex(0), vertex(i), vertex(i + 1)});
}

}  // namespace vantor
