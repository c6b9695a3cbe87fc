// Smoothing of the slanted edges of a warped quadrilateral (our own implementation).
//
// The warp paints exactly the destination pixels whose centres lie inside its
// quadrilateral, so slanted edges come out as stair steps. Afterwards every pixel just
// outside a slanted edge is blended with its neighbour just inside, in proportion to
// where the edge crosses between the two pixel centres. Faces are painted back to front,
// so the outside pixel holds what lies behind the face.
//
// Coordinates are pixel coordinates: pixel (x, y) has its centre at the point (x, y),
// y grows downwards. All arithmetic is in double precision; nothing is allocated.
#pragma once

namespace veltrane::ipp {

// Pixel-layout codes: the low three bits give the channel arrangement, the bits above the
// element type. The warp uses WarpLayout8u4 (8-bit blue, green, red, alpha).
constexpr int WarpLayoutOneChannel = 0;  // one channel
constexpr int WarpLayoutThree = 1;       // three interleaved channels
constexpr int WarpLayoutFourAlpha = 2;   // four interleaved, the fourth alpha (blended too)
constexpr int WarpLayoutThreePlanes = 3; // three separate planes
constexpr int WarpLayoutFour = 4;        // four interleaved channels
constexpr int WarpLayoutFourPlanes = 5;  // four separate planes
constexpr int WarpLayoutArrangementMask = 7;
constexpr int WarpLayoutType8u = 0;  // element type bits: 8-bit unsigned
constexpr int WarpLayoutType32f = 8; // 32-bit float; any other value: 16-bit unsigned
constexpr int WarpLayout8u4 = WarpLayoutFour | WarpLayoutType8u;

// Room a polygon (and its scratch array) needs for ClipPolygonToRect: a convex
// quadrilateral gains at most one vertex per bound (8 in all); the extra room keeps any
// four-vertex input, even a non-convex one, within bounds.
constexpr int kClipCapacity = 24;

// Clips `polygon` (count vertices of x, y) to the inclusive rectangle x0..x1, y0..y1 in
// place and answers the new count. Both arrays must hold kClipCapacity vertices.
//  - The vertices' bounding box missing the rectangle (or a vertex not finite): 0.
//  - The box inside the rectangle: the polygon unchanged.
//  - Otherwise Sutherland-Hodgman passes in the order y >= y0, y <= y1, x >= x0,
//    x <= x1, each only when the input's box crosses that bound; a vertex on a bound
//    counts as inside. Then a vertex equal (x and y) to the one before it is removed; the
//    last vertex is not compared with the first.
int ClipPolygonToRect(double polygon[][2], double scratch[][2], int count, int x0, int y0, int x1,
                      int y1);

// P := w1 * P + w2 * Q for every channel of pixel P = (px, py); Q = (qx, qy) is only
// read. 8- and 16-bit elements store the integer part of the sum plus 0.5 (limited to
// the element's range, a NaN giving 0); 32-bit floats store the sum as it is.
// Interleaved layouts address pixel (x, y) at destination + y * step + x * channels *
// element size. For the planar layouts `destination` points to an array of the plane
// pointers (three or four) and pixel (x, y) lies at plane + y * step + x * element size.
void BlendEdgePixel(void* destination, int step, int layout, int px, int py, int qx, int qy,
                    double w1, double w2);

// Smooths the slanted edges of `quad` (the four corners of the warped quadrilateral, in
// the warp's corner order) inside the inclusive rectangle x0..x1, y0..y1 of the image at
// `destination`. `clockwise` is true when
//   (q3.x - q2.x) * (q0.y - q3.y) - (q3.y - q2.y) * (q0.x - q3.x) > 0
// (a quad running top-left, top-right, bottom-right, bottom-left on screen).
// The quad is clipped to the rectangle; edges that are horizontal or vertical (among them
// all edges the clipping lays along the rectangle) are left alone. A steep edge
// (|dx| < |dy|) blends one pixel per row it spans, a shallow one (|dx| >= |dy|) one
// pixel per column: the pixel P just outside the crossing B with the pixel Q just inside,
// weights w1 = |B - P| and w2 = |B - Q|. A steep edge from a to b crosses row j at
// B = a.x + (j - a.y) * (b.x - a.x) / (b.y - a.y) (a shallow one column c likewise with
// the axes exchanged); multiplying before dividing keeps a whole-number crossing of
// whole-number corners exactly whole, matching the pixels the warp draws. A crossing through a
// pixel centre, or a P or Q with a negative coordinate or outside the rectangle, blends nothing.
// Blends apply in edge order; a pixel may be blended more than once where two edges meet.
void SmoothWarpEdges(void* destination, int step, int layout, const double quad[4][2], int x0,
                     int y0, int x1, int y1, bool clockwise);

// SmoothWarpEdges after its clipping: `polygon` holds the `count` vertices that
// ClipPolygonToRect left of the quad, clipped to the same rectangle (the warp has them
// already from choosing its rows). Fewer than three vertices smooth nothing.
void SmoothClippedEdges(void* destination, int step, int layout, const double polygon[][2],
                        int count, int x0, int y0, int x1, int y1, bool clockwise);

// SmoothClippedEdges' AVX-512 code: the same bytes, eight crossings of an edge at a time
// for WarpLayout8u4 (other layouts take the generic code). Only for processors with the
// AVX-512 foundation, byte/word, doubleword/quadword and vector-length sets; the warp's
// AVX-512 variant calls it.
void SmoothClippedEdges_avx512(void* destination, int step, int layout, const double polygon[][2],
                               int count, int x0, int y0, int x1, int y1, bool clockwise);

// The winding test above, on the unclipped quad.
bool QuadIsClockwise(const double quad[4][2]);

} // namespace veltrane::ipp
