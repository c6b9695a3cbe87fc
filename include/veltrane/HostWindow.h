// How a host on Linux stands in for its windows.
//
// The module shows dialogs and opens pages, and takes an owner window (HWND) wherever it
// does. On Linux no window system stands behind that handle, so a host passes one of
// three things: null, a handle the module gave it, or the address of a HostWindow. With
// null, or any other handle (the module never faults on it), the module keeps to its
// own defaults (a dialog nobody can answer ends at once as cancelled; nothing ever waits
// for a person). With a HostWindow the module asks the host's IHostWindow instead, also
// for every dialog of the module's own that it owns.
#pragma once

#include <cstdint>

// A running modal dialog of the module, as a person in front of it would see it. Controls
// are named by their ids; the About box's ids are part of the module's boundary.
class IDialogView {
public:
    // Copies control `id`'s text, NUL-terminated and cut to `capacity`; answers the full
    // length, or -1 when the dialog has no such control.
    virtual int GetItemText(int id, char* text, int capacity) noexcept = 0;
    virtual bool IsItemChecked(int id) noexcept = 0;
    // What a click on control `id` does: a check box changes its check and a button sends
    // its command; any other control gets the mouse moved onto its middle, pressed and
    // released. Answers false when there is no such control or the dialog has ended.
    virtual bool ClickItem(int id) noexcept = 0;
    virtual bool IsOpen() noexcept = 0;
    // The dialog's size in pixels, frame and caption included.
    virtual void GetSize(int* width, int* height) noexcept = 0;
    // Draws the dialog as it stands into 8-bit blue, green, red, alpha pixels of
    // GetSize's size; false for another size or a null pointer.
    virtual bool Paint(uint8_t* bgra, int width, int height, int rowBytes) noexcept = 0;

protected:
    ~IDialogView() = default;
};

class IHostWindow {
public:
    // Answers a modal dialog. When it returns with the dialog still open, the dialog ends
    // as cancelled.
    virtual void RunModalDialog(IDialogView& dialog) noexcept = 0;
    // Opens a help page (a file's path, possibly with "#anchor"); true when one opened.
    virtual bool OpenHelpPage(const char* page) noexcept = 0;
    // Opens a web page by its address; true when one opened.
    virtual bool OpenWebPage(const char* address) noexcept = 0;

protected:
    ~IHostWindow() = default;
};

// The record whose address a host passes as an owner window. Any other handle a host
// passes (an X11 window id, say) counts as no owner at all. The module tells a record from
// such a handle without ever faulting on it: the kernel copies the bytes for it, and a
// record is one where they hold the signature and the record's own address, which no
// other memory holds by chance. A copy is a record of its own, at its own address.
struct HostWindow {
    static constexpr uint32_t kSignature = 0x574C5648; // "HVLW"
    uint32_t signature = kSignature;
    const HostWindow* self = this;
    IHostWindow* ui = nullptr;

    HostWindow() = default;
    HostWindow(const HostWindow& other) : ui(other.ui) {}
    HostWindow& operator=(const HostWindow& other) {
        ui = other.ui;
        return *this;
    }
};
