// Message boxes of the Win32 back end: MessageBoxW, given the caption and the
// text in UTF-16, so that they read the same under every code page. The
// simple box is type 0 (no icon, one OK) and the default exception display
// type 0x10 (stop icon), both owned by the active window; the last resort is
// type 0x2010, owned by no window and modal for the task.
#include <string>
#include <vector>

#include "win32_backend.h"

namespace forms::win32 {
namespace {

struct Search {
  HWND owner;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectEnabled(HWND window, LPARAM search_address) {
  auto& search = *reinterpret_cast<Search*>(search_address);
  if (window != search.owner && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    search.found.push_back(window);
  }
  return TRUE;
}

// The thread's enabled top-level windows other than `owner`.
std::vector<HWND> OtherEnabledWindows(HWND owner) {
  Search search{owner, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectEnabled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) {
  const std::wstring caption_text = WideFromAnsi(caption), body = WideFromAnsi(text);
  if (kind == MessageBoxKind::kApplicationError) {
    ::MessageBoxW(nullptr, body.c_str(), caption_text.c_str(), MB_TASKMODAL | MB_ICONSTOP | MB_OK);
    return;
  }
  const UINT type = kind == MessageBoxKind::kStop ? MB_ICONSTOP | MB_OK : MB_OK;
  // MessageBoxW disables its owner while it is open; the program's other
  // windows are disabled here, and everything is enabled again afterwards.
  const HWND owner = ::GetActiveWindow();
  const std::vector<HWND> others = OtherEnabledWindows(owner);
  for (HWND window : others) ::EnableWindow(window, FALSE);
  ::MessageBoxW(owner, body.c_str(), caption_text.c_str(), type);
  for (HWND window : others) ::EnableWindow(window, TRUE);
  if (owner != nullptr && ::IsWindow(owner)) ::SetActiveWindow(owner);
}

}  // namespace forms::win32
