#include "effects/D3DSpiralJelly.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "effects/D3DSpiralJellyParams.h"
#include "effects/SliderMapping.h"
#include "imaging/MemoryAllocator.h"
#include "render3d/QuadMesh.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;

// The spiral walk's visited map, given back through the allocator it came from on every
// way out.
class ByteBlock {
public:
    ByteBlock(MemoryAllocator* allocator, unsigned size) : ref_(allocator) {
        void* block = nullptr;
        if (ref_.AllocateBytes(&block, size)) {
            data_ = static_cast<unsigned char*>(block);
            std::memset(data_, 0, size);
        }
    }
    ~ByteBlock() { ref_.FreeBytes(data_); }
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    unsigned char* data() const { return data_; }

private:
    AllocatorRef ref_;
    unsigned char* data_ = nullptr;
};

// The tile shows its back picture from here on.
void ShowBack(QuadFace* face) {
    std::swap(face->frontImage, face->backImage);
}

// With depth the tiles turn only while the grid is away from the screen: their progress
// runs from 0 to 1 while t runs from 0.2 d to 1 - 0.2 d.
double TileProgress(double t, double depth) {
    const double lead = double(0.2f) * depth;
    const double squeeze = double(0.4f) * depth;
    if (t < lead) {
        return 0.0;
    }
    if (t > 1.0 - lead) {
        return 1.0;
    }
    return (t - lead) / (1.0 - squeeze);
}

} // namespace

D3DSpiralJelly::D3DSpiralJelly() : TransitionEffect(kD3DSpiralJellyDescription) {
}

bool D3DSpiralJelly::DrawFrame(FrameContext& frame) {
    using Param = D3DSpiralJellyParam;
    const int32_t cols = CountParam(frame.params.Float(Param::Columns), 1, 20);
    const int32_t rows = CountParam(frame.params.Float(Param::Rows), 1, 20);
    const double overlap = OverlapFromCohesion(frame.params.Float(Param::Cohesion));
    const int32_t tipMode = frame.params.Choice(Param::Rotation);
    const double depth = frame.params.Float(Param::Depth);

    if (frame.AtProgressEdge()) {
        return true;
    }
    frame.DrawBackground();

    const FrameViews& views = frame.views;
    const QuadMesh grid = frame.ScreenGrid({
        .cols = cols,
        .rows = rows,
        .front = &views.a,
        .back = &views.b,
        .backMirror = MirrorLeftRight,
    });
    const std::vector<int> order = SpiralOrder(cols, rows, frame.allocator);
    if (order.empty()) {
        return false; // no visited map: the tiles cannot be ordered
    }

    frame.renderer.SetWorldMatrix(CameraSwaySpiral(frame.t, depth, 0.5, 0.5));
    const double t = TileProgress(frame.t, depth);

    // The stagger goes by a tile's place in the spiral, not by its place in the grid.
    std::vector<QuadFace> tiles = grid.Faces();
    const int count = static_cast<int>(tiles.size());
    for (int k = 0; k < count && k < static_cast<int>(order.size()); ++k) {
        JellyFlip(&tiles[static_cast<std::size_t>(order[k])], count, k, t, overlap, tipMode);
    }
    frame.renderer.DrawFaces(tiles, kFaceWarpMode);
    return true;
}

std::vector<int> SpiralOrder(int cols, int rows, MemoryAllocator* allocator) {
    std::vector<int> order;
    const uint64_t cells = uint64_t(cols < 0 ? 0 : cols) * uint64_t(rows < 0 ? 0 : rows);
    if (cells == 0 || cells > INT32_MAX) {
        return order; // no cells, or more than the cell indexes can number
    }
    const unsigned size = static_cast<unsigned>(cells);
    ByteBlock visited(allocator, size);
    unsigned char* marked = visited.data();
    if (marked == nullptr) {
        return order;
    }
    order.reserve(size);
    // Headings in clockwise order: right, down, left, up.
    constexpr int kStepColumn[4] = {1, 0, -1, 0};
    constexpr int kStepRow[4] = {0, 1, 0, -1};
    int column = 0;
    int row = 0;
    int heading = 0;
    marked[0] = 1;
    order.push_back(0);
    while (order.size() < size) {
        const int nextColumn = column + kStepColumn[heading];
        const int nextRow = row + kStepRow[heading];
        const bool inside = nextColumn >= 0 && nextColumn < cols && nextRow >= 0 && nextRow < rows;
        const std::size_t next = std::size_t(nextRow) * std::size_t(cols) + std::size_t(nextColumn);
        if (!inside || marked[next] != 0) {
            heading = (heading + 1) % 4; // turn clockwise and try again from here
            continue;
        }
        column = nextColumn;
        row = nextRow;
        marked[next] = 1;
        order.push_back(static_cast<int>(next));
    }
    return order;
}

Matrix4 CameraSwaySpiral(double t, double amount, double x, double y) {
    const double s = std::sin(kPi * t);
    const double p = s * kPi * double(0.6f) * amount;
    Matrix4 turnY;
    Matrix4 turnX;
    Matrix4 turnZ;
    turnY.SetRotationY((2.0 * x - 1.0) * p);
    turnX.SetRotationX((2.0 * y - 1.0) * p);
    turnZ.SetRotationZ(double(0.2f) * (2.0 * x - 1.0) * p);
    return turnZ.PreMultiply(turnX).PreMultiply(turnY).PreMultiply(
        Matrix4::Translation(0.0, 0.0, -10.0 * amount * s));
}

Matrix4 D3DSpiralJelly::JellyFlip(QuadFace* face, int count, int index, double t, double overlap,
                                  int mode) {
    Matrix4 identity;
    identity.SetIdentity();
    const double run = 1.0 / (overlap + count * (1.0 - overlap));
    const double start = (1.0 - overlap) * run * index;
    if (t <= start) {
        return identity;
    }
    if (t >= start + run) {
        ShowBack(face);
        return identity;
    }
    const double local = (t - start) / run;
    // Two full swings over the run: the tile shrinks to a point by local 0.125, is whole
    // again at 0.25, and its depth swings with an amplitude decaying to 0 at the end.
    const double j = std::sin(4.0 * kPi * local);
    const Vector3D c = face->Centroid();

    Matrix4 tip;
    if (mode == 0 || local >= 0.5) {
        tip.SetIdentity();
    } else if (mode == 1) {
        tip.SetRotationX(j);
    } else {
        tip.SetRotationY(j);
    }
    const double shrink = local < 0.25 ? j : 0.0;
    Matrix4 scale;
    scale.SetIdentity();
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 1.0 - shrink;

    const Matrix4 m = Matrix4::Translation(-c.x, -c.y, -c.z)
                          .PreMultiply(scale)
                          .PreMultiply(tip)
                          .PreMultiply(Matrix4::Translation(c.x, c.y, c.z))
                          .PreMultiply(Matrix4::Translation(0.0, 0.0, -3.0 * (1.0 - local) * j));
    face->Transform(m);
    if (local > 0.125) {
        ShowBack(face);
    }
    return m;
}

} // namespace veltrane
