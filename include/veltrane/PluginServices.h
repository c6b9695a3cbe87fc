// The services object a library hands out (IEffectLibrary::GetServices): the About box,
// the help file and the knob-drag preference. One object serves the whole process; it is
// not reference counted and answers no query.
#pragma once

#include "veltrane/Unknown.h"

class IPluginServices : public IUnknown {
public:
    // QueryInterface always answers E_FAIL and writes nothing; AddRef answers 2 and
    // Release 1 however often they are called.

    // Sets the object up once per process; false, changing nothing, when already done.
    virtual bool Initialize(HINSTANCE module, const char* helpFile, const char* productTitle,
                            float version) noexcept = 0;
    // The modal About box; returns at once when one is already open.
    virtual void ShowAbout(HWND owner) noexcept = 0;
    // Whether knob controls are dragged vertically (the user's registry preference).
    virtual bool GetKnobsDragVertical() noexcept = 0;
    // Opens the help file at a context topic; the help window as an integer, 0 when none.
    virtual int OpenHelp(HWND owner, int topic) noexcept = 0;
};
