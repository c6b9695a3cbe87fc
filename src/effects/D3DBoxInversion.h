// "3D Box Fold": the leaving picture is the front of a box as deep as the frame is wide.
// Mid-transition the box unfolds flat into a cross-shaped net about the front's edges and
// folds on towards the eye until it stands inside out, while the camera sways and backs
// off by the box depth, so that the old back face, showing the arriving picture, ends
// exactly on the screen.
#pragma once

#include "effects/TransitionEffect.h"
#include "render3d/Matrix4.h"
#include "render3d/QuadMesh.h"

namespace veltrane {

class D3DBoxInversion : public TransitionEffect {
public:
    D3DBoxInversion();

    // Folds a six-face box (the face order of QuadMeshCreator::CreateBox) inside out about
    // the front's four edges, the back face riding on the top face: fold 0 is the closed
    // box, 0.5 the flat net in the front's plane through z = 0, 1 the box mirrored in that
    // plane. Any other number of faces gives an empty mesh.
    static QuadMesh FoldBox(QuadMesh box, double fold);

    // The camera of the fold at eased progress t with sway amount b and sway point (x, y)
    // (0.5, 0.5 meaning no turn): pushed away by 10 b and down by 0.6 b most at t = 0.5,
    // turned towards the sway point, and moved back by 2 aspect sin(pi t / 2), the whole
    // box depth at t = 1.
    static Matrix4 CameraSwayFold(double t, double b, double x, double y, double aspect);

protected:
    bool DrawFrame(FrameContext& frame) override;
};

} // namespace veltrane
