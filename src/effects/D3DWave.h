// "3D Magic Carpet": the leaving picture, cut into 60 horizontal strips, bends in depth,
// then flies away from the eye along a sine path that flattens as it goes, turning about
// the view axis, over the arriving picture.
#pragma once

#include "effects/TransitionEffect.h"
#include "render3d/Matrix4.h"

namespace veltrane {

class QuadFace;
class QuadMesh;

class D3DWave : public TransitionEffect {
public:
    D3DWave();

    // Bends the sheet: every corner's depth becomes k * asin(y), the old depth discarded.
    static void ShapeCarpet(QuadMesh* mesh, double k);
    // The flight's turn about the view axis: a * 2 pi * tilt radians.
    static Matrix4 SpinMatrix(double a, double b);
    // Pushes one strip back by a * depth and sets its height on the sine of the new depth,
    // scaled by 1 - a^2 so the wave flattens as the flight ends.
    static void WaveFace(QuadFace* face, double a, double b);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
