// Opening the help file at a topic and a web page, as the module asks for them.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

constexpr intptr_t SE_ERR_NOASSOC = 31;

// "open" (or a null verb) on an address with no parameters: the page goes to the user
// interface that serves `owner`. Answers a value above 32 when it opened, else an error
// code of 32 or less, both as the handle type.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show);

// HH_HELP_CONTEXT with a context number. On Linux a compiled help file is the folder of
// pages it is compiled from, under the same name: its project file (the folder's name
// with ".hhp" in place of ".chm") maps context numbers to names in [MAP] ("#define NAME
// 300") and names to pages in [ALIAS] ("NAME=about.html"). The page goes to the user
// interface that serves `owner`. Answers the help viewer's handle when a page opened, null
// for another command, an unknown topic, a missing page or a page nobody opened.
HWND HtmlHelpA(HWND owner, const char* file, UINT command, UINT_PTR data);

} // namespace veltrane::platform
