/*
 * Builds modal dialogs from a resource module's templates and wraps a running one in a DialogView,
 * through which whoever answers it reads, clicks and paints its controls. Modal dialogs, help
 * pages and web pages go to the host whose window ends the owner chain, else to the user interface
 * in force. DialogBoxParamA creates the dialog, sends WM_INITDIALOG, hands the view over, then
 * cancels and destroys it. EndDialog only marks the dialog ended with a result, which
 * DialogBoxParamA reads before destroying it.
 */
#include "platform/Dialog.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/Pointer.h"
#include "platform/ResourceFormat.h"
#include "platform/ResourceModule.h"
#include "platform/UserInterface.h"
#include "platform/Window.h"
#include "platform/WindowModel.h"

namespace veltrane::platform {

namespace {

constexpr WORD BN_CLICKED = 0;
// Owner chains are short; the bound only guards against a loop.
constexpr int kMaxOwnerChain = 16;

// Packs a WM_COMMAND wParam with the id in the low word and the notification in the high word; id
// 5 with notification 1 gives 0x10005.
WPARAM CommandOf(int id, WORD notification) {
    return static_cast<WPARAM>(static_cast<WORD>(id)) | (static_cast<WPARAM>(notification) << 16);
}

// The host's interface when `handle` is the address of a HostWindow, else null; never
// faults, whatever a host passes. A host's own window ids (an X11 id such as 0x3a00007),
// or addresses of anything else, are not ours to read: the kernel copies the bytes for us
// and answers EFAULT where they are not mapped readable, and a record must hold both the
// signature and its own address.
IHostWindow* HostWindowInterface(HWND handle) {
    // A misaligned value cannot be a HostWindow's address, so it is refused before any read.
    if (handle == nullptr || reinterpret_cast<uintptr_t>(handle) % alignof(HostWindow) != 0) {
        return nullptr;
    }
    unsigned char bytes[sizeof(HostWindow)];
    iovec local{bytes, sizeof bytes};
    iovec remote{handle, sizeof bytes};
    // Reading our own process through process_vm_readv lets the kernel report an unreadable
    // address as a failed read instead of a fault.
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) !=
        static_cast<ssize_t>(sizeof bytes)) {
        return nullptr;
    }
    uint32_t signature = 0;
    const HostWindow* self = nullptr;
    IHostWindow* ui = nullptr;
    std::memcpy(&signature, bytes + offsetof(HostWindow, signature), sizeof signature);
    std::memcpy(&self, bytes + offsetof(HostWindow, self), sizeof self);
    std::memcpy(&ui, bytes + offsetof(HostWindow, ui), sizeof ui);
    // Both checks must pass: the signature bytes could happen to sit in other memory, so the
    // record's self pointer must also equal the handle.
    return signature == HostWindow::kSignature && self == handle ? ui : nullptr;
}

// The host's window at the end of `owner`'s chain (a dialog's owner, its owner, ...), or
// null. The chain runs through the model's dialogs and ends at the first handle that is
// none of them.
IHostWindow* HostFor(HWND owner) {
    // Each step climbs one owner; after kMaxOwnerChain steps the answer is null, so a cycle of
    // owners still ends.
    for (int step = 0; owner != nullptr && step < kMaxOwnerChain; ++step) {
        HWND next = nullptr;
        // When FindDialogOwner fails, owner is no dialog of the model, so it ends the chain and
        // may be a host's window.
        if (!FindDialogOwner(owner, next)) {
            return HostWindowInterface(owner);
        }
        owner = next;
    }
    return nullptr;
}

class DialogView : public IDialogView {
public:
    explicit DialogView(Window& dialog) : dialog_(dialog) {}

    // Answers the item's full length whatever fits, and -1 for no such item; with capacity 4 and
    // text "Preset" it writes "Pre" and answers 6.
    int GetItemText(int id, char* text, int capacity) noexcept override {
        Window* item = WindowFromHandle(GetDlgItem(&dialog_, id));
        if (item == nullptr) {
            return -1;
        }
        if (text != nullptr && capacity > 0) {
            const size_t length = std::min(item->text.size(), static_cast<size_t>(capacity - 1));
            std::memcpy(text, item->text.data(), length);
            text[length] = '\0';
        }
        return static_cast<int>(item->text.size());
    }

    bool IsItemChecked(int id) noexcept override {
        return IsDlgButtonChecked(&dialog_, id) == BST_CHECKED;
    }

    bool ClickItem(int id) noexcept override {
        Window* item = WindowFromHandle(GetDlgItem(&dialog_, id));
        if (dialog_.ended || item == nullptr) {
            return false;
        }
        // A button gets what a click sends: an auto checkbox flips its check first, then the
        // dialog sees BN_CLICKED with the button's handle, and queued messages run before the
        // answer.
        if (item->proc == ButtonProc) {
            if ((item->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                SendMessageA(item, BM_SETCHECK,
                             item->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
            }
            SendMessageA(&dialog_, WM_COMMAND, CommandOf(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(item->Handle()));
            PumpMessages();
        } else {
            // Other controls are clicked by the pointer at their centre, so a rect of 10..30 by
            // 20..40 is pressed at (20, 30).
            PointerMove(&dialog_, POINT{(item->rect.left + item->rect.right) / 2,
                                        (item->rect.top + item->rect.bottom) / 2});
            PointerPress(&dialog_);
            PointerRelease(&dialog_);
        }
        return true;
    }

    bool IsOpen() noexcept override { return !dialog_.ended; }

    void GetSize(int* width, int* height) noexcept override {
        if (width != nullptr) {
            *width = dialog_.Width();
        }
        if (height != nullptr) {
            *height = dialog_.Height();
        }
    }

    bool Paint(uint8_t* bgra, int width, int height, int rowBytes) noexcept override {
        // The buffer must match the dialog's size exactly, and each row must hold at least width
        // pixels of 4 bytes.
        if (bgra == nullptr || width != dialog_.Width() || height != dialog_.Height() ||
            rowBytes < width * 4) {
            return false;
        }
        InvalidateRect(&dialog_, nullptr, TRUE_);
        UpdateDialog(dialog_);
        const Bitmap& surface = *dialog_.surface;
        // Rows are copied one by one because the caller's stride may exceed the surface's width *
        // 4; bytes past each row stay untouched.
        for (int y = 0; y < height; ++y) {
            std::memcpy(bgra + static_cast<size_t>(y) * rowBytes,
                        surface.pixels.data() + static_cast<size_t>(y) * surface.width * 4,
                        static_cast<size_t>(width) * 4);
        }
        return true;
    }

private:
    Window& dialog_;
};

Window* CreateFromTemplate(const DialogTemplate& tpl, HWND owner, DLGPROC procedure) {
    const int width = DialogUnitsToPixels(tpl.width) + 2 * kFrameWidth;
    const int height = DialogUnitsToPixels(tpl.height) + 2 * kFrameWidth + kCaptionHeight;
    // The size is the client area in pixels plus frame and caption; a size outside 1..4096 makes
    // no dialog.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return nullptr;
    }
    Window* dialog = NewDialog(width, height, owner);
    dialog->text = tpl.caption;
    dialog->style = tpl.style;
    dialog->dialogProc = procedure;
    for (const DialogItemTemplate& item : tpl.items) {
        const int x = DialogUnitsToPixels(item.x);
        const int y = DialogUnitsToPixels(item.y);
        const RECT rect{x, y, x + std::max(0, DialogUnitsToPixels(item.width)),
                        y + std::max(0, DialogUnitsToPixels(item.height))};
        // A control that cannot be made, such as one of an unregistered class, destroys the dialog
        // built so far.
        if (NewControl(*dialog, item.className, item.id, item.text, item.style, rect) == nullptr) {
            DestroyDialog(dialog);
            return nullptr;
        }
    }
    return dialog;
}

} // namespace

int DialogUnitsToPixels(int units) {
    // Truncates toward zero: 10 units give 15 pixels and 7 give 10.
    return units * 3 / 2;
}

INT_PTR DialogBoxParamA(HINSTANCE module, const char* name, HWND owner, DLGPROC procedure,
                        LPARAM param) {
    // Only integer resource ids are looked up; a template named by a string answers -1.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return -1;
    }
    const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    const std::optional<DialogTemplate> tpl =
        ParseDialog(FindResourceData(module, kResourceDialog, id));
    if (!tpl) {
        return -1;
    }
    Window* dialog = nullptr;
    try {
        dialog = CreateFromTemplate(*tpl, owner, procedure);
    } catch (const std::exception&) {
        dialog = nullptr;
    }
    if (dialog == nullptr) {
        return -1;
    }
    HWND first = dialog->children.empty() ? nullptr : dialog->children.front()->Handle();
    SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!dialog->ended) {
        PumpMessages();
        DialogView view(*dialog);
        RunModalDialogFor(owner, dialog, view);
    }
    // If the dialog is still open after its answerer returns, it is cancelled as Escape would; if
    // it stays open even then, its result is 0.
    if (!dialog->ended) {
        SendMessageA(dialog, WM_COMMAND, CommandOf(IDCANCEL, BN_CLICKED), 0);
        PumpMessages();
    }
    const INT_PTR result = dialog->ended ? dialog->result : 0;
    DestroyDialog(dialog);
    return result;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
    Window* dialog = WindowFromHandle(handle);
    if (dialog == nullptr || !dialog->IsDialog()) {
        return FALSE_;
    }
    // Only marks the dialog; DialogBoxParamA reads the result and destroys the window after the
    // answerer returns.
    dialog->ended = true;
    dialog->result = result;
    return TRUE_;
}

void RunModalDialogFor(HWND owner, HWND dialog, IDialogView& view) {
    // A host's window at the chain's end answers the dialog itself; otherwise the user interface
    // in force also gets the dialog's handle.
    if (IHostWindow* host = HostFor(owner)) {
        host->RunModalDialog(view);
    } else {
        CurrentUserInterface().RunModalDialog(dialog, view);
    }
}

bool OpenHelpPageFor(HWND owner, const char* page) {
    if (IHostWindow* host = HostFor(owner)) {
        return host->OpenHelpPage(page);
    }
    return CurrentUserInterface().OpenHelpPage(owner, page);
}

bool OpenWebPageFor(HWND owner, const char* address) {
    if (IHostWindow* host = HostFor(owner)) {
        return host->OpenWebPage(address);
    }
    return CurrentUserInterface().OpenWebPage(owner, address);
}

} // namespace veltrane::platform
