// Status codes answered by the imaging kernels: 0 for success, negative for an error.
// The values are our own; callers only ever test for ippStsNoErr or "negative".
#pragma once

namespace veltrane::ipp {

enum IppStatusCode : int {
    ippStsNoErr = 0,

    ippStsBadArgErr = -5,         // an argument out of its documented range (e.g. a border < 0)
    ippStsSizeErr = -6,           // a width or height below 1, or sizes that do not fit together
    ippStsNullPtrErr = -8,        // a required pointer is null
    ippStsNoMemErr = -9,          // a work buffer could not be allocated
    ippStsStepErr = -14,          // a row step too small for the row it must hold
    ippStsInterpolationErr = -22, // an interpolation code the primitive does not know
    ippStsResizeFactorErr = -23,  // a scale factor that is not a finite positive number
    ippStsCoeffErr = -24, // transform coefficients that cannot be used (singular, not finite)
    ippStsRectErr = -25,  // a rectangle (region of interest) that is empty or invalid
    ippStsQuadErr = -26,  // a quadrilateral the perspective transform refuses
    ippStsWrongIntersectRoi = -27, // the region of interest does not meet the image
    ippStsAnchorErr = -34,         // a filter anchor outside the kernel
    ippStsDivisorErr = -51,        // a filter divisor below 1
    ippStsKernelErr = -52, // a filter kernel with fewer than one tap, or whose sums overflow
};

} // namespace veltrane::ipp
