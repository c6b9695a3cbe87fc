#include "effects/D3DWave.h"

#include <cmath>
#include <vector>

#include "effects/D3DWaveParams.h"
#include "effects/EffectFrame.h"
#include "render3d/MathUtil.h"
#include "render3d/QuadMesh.h"
#include "render3d/QuadMeshCreator.h"

namespace veltrane {
namespace {

// Parameter indexes.
constexpr int kTilt = 0;
constexpr int kDelay = 1;
constexpr int kDepth = 2;
constexpr int kReverse = 3;

// The single-precision value just below 0.4: the carpet's ambient light.
constexpr double kAmbient = double(0.39999998f);
constexpr double kEyeDistance = 6.0;
constexpr double kEasePower = double(1.8f);
constexpr double kEaseEdge = double(0.4f);
constexpr int kStrips = 60;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

D3DWave::D3DWave() : TransitionEffect("3D Magic Carpet", kOpaqueFlags, kD3DWaveTables) {
}

bool D3DWave::RenderFrame(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                          FrameDesc* destination, double progress, MemoryAllocator*) {
    const bool reverse = ReadBool(host, kReverse);
    const float tilt = MapParam(ReadFloat(host, kTilt), 2.0, -1.0);
    const float delay = MapParam(ReadFloat(host, kDelay), 0.5, double(0.01f));
    const float depth = MapParam(ReadFloat(host, kDepth), 15.0, 5.0);

    FrameViews views;
    views.Wrap(outgoing, incoming, destination, reverse);

    LinearLight light; // outlives the scope that takes it out of the renderer's list
    FrameScope scope(renderer);
    SetUpRenderer(renderer, views.d, light, kAmbient, kEyeDistance);
    renderer.flags = TwoSided;

    const double t = reverse ? 1.0 - progress : progress;
    if (DrawProgressEdge(renderer, t, views, /*drawsAtZero=*/false)) {
        return true;
    }
    const double eased = EaseInOut(t, kEasePower, kEaseEdge);
    renderer.DrawBackground(views.b, kBlack);

    Vector3D c[4];
    ScreenCorners(renderer, c);
    QuadMesh carpet =
        QuadMeshCreator().CreateGrid(views.d.width, views.d.height, c[0], c[1], c[2], c[3], 1,
                                     kStrips, &views.a, &views.a, MirrorLeftRight, false);

    // The sheet bends during the delay window, then flies.
    const double p = delay;
    const double k = eased <= p ? eased / p : 1.0;
    const double a = eased <= p ? 0.0 : (eased - p) / (1.0 - p);
    renderer.SetWorldMatrix(SpinMatrix(a, tilt));

    ShapeCarpet(&carpet, k);
    if (a > 0.0) {
        std::vector<QuadFace> faces = carpet.Faces();
        for (QuadFace& face : faces) {
            WaveFace(&face, a, depth);
        }
        carpet.SetFaces(std::move(faces));
    }
    renderer.DrawMesh(&carpet, kFaceWarpMode);
    return true;
}

void D3DWave::ShapeCarpet(QuadMesh* mesh, double k) {
    std::vector<QuadFace> faces = mesh->Faces();
    for (QuadFace& face : faces) {
        if (face.corners.size() != 4) {
            continue;
        }
        Vector3D bent[4];
        for (int i = 0; i < 4; ++i) {
            const Vector3D& corner = face.corners[i];
            bent[i] = Vector3D{corner.x, corner.y, k * std::asin(corner.y)};
        }
        face.SetCorners(bent[0], bent[1], bent[2], bent[3]);
    }
    mesh->SetFaces(std::move(faces));
}

Matrix4 D3DWave::SpinMatrix(double a, double b) {
    const double theta = a * kTwoPi * b;
    Matrix4 m;
    m.SetZero();
    m.m[0][0] = std::cos(theta);
    m.m[0][1] = std::sin(theta);
    m.m[1][0] = -std::sin(theta);
    m.m[1][1] = std::cos(theta);
    m.m[2][2] = 1.0;
    m.m[3][3] = 1.0;
    return m;
}

void D3DWave::WaveFace(QuadFace* face, double a, double b) {
    if (face->corners.size() != 4) {
        return;
    }
    const double s = 1.0 - a * a;
    Vector3D moved[4];
    for (int i = 0; i < 4; ++i) {
        Vector3D corner = face->corners[i];
        corner.z -= a * b;
        corner.y = s * std::sin(corner.z);
        moved[i] = corner;
    }
    face->SetCorners(moved[0], moved[1], moved[2], moved[3]);
}

} // namespace veltrane
