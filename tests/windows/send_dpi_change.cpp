// Tells the program's window that its monitor's scale changed, as Windows does when the scale is
// changed in Settings or the window moves to a monitor of another scale: WM_DPICHANGED with the
// new dots an inch and the window's place as Windows suggests it. For the window tests under
// Wine, which keeps one scale a session.
//   usage: send_dpi_change.exe DPI
// Exit code 0 once the window has taken the message, 1 where no window of the program is found.
#include <windows.h>

#include <cstdlib>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int dpi = std::atoi(argv[1]);
  if (dpi < 48 || dpi > 480) return 2;
  // The window's title, 因数分解の練習.
  static const wchar_t title[] = {0x56E0, 0x6570, 0x5206, 0x89E3, 0x306E, 0x7DF4, 0x7FD2, 0};
  HWND window = FindWindowW(NULL, title);
  if (window == NULL) return 1;
  RECT suggested;
  if (!GetWindowRect(window, &suggested)) return 1;
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  return 0;
}
