// The stretch option of the classes that cut the frame into full-width or full-height
// slices: the slices drift apart across the cut and come together again.
#pragma once

#include "render3d/Matrix4.h"
#include "render3d/Vector3D.h"

namespace veltrane {

// A move across the slices of the one whose centre is `centre`, away from the screen's
// centre line by its own distance from it times sin(pi t), the whole transition's t: most
// halfway, none at either end. Slices that turn about y (aboutY) lie one above another
// and move along y; the others move along x.
Matrix4 SliceStretch(Vector3D centre, double t, bool aboutY);

} // namespace veltrane
