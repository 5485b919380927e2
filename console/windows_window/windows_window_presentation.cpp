/*
 * Shows the game's picture in a fixed-size Win32 window and turns its key presses and close
 * requests into calls on the console object. Other threads do not touch the window's bitmap: they
 * store a picture or a dialog and post a message, and the thread that runs the event loop picks it
 * up. A picture is copied into a bitmap held in memory, the changed rows are marked invalid, and
 * WM_PAINT copies them to the screen. The console pointer is set just while the event loop runs,
 * so handlers that may be called outside it test it first.
 */
#include "console/windows_window/windows_window_presentation.h"

#include <cstring>

#include "console/program/console.h"
#include "console/text/dialog_text.h"
#include "console/win32/wide_text.h"
#include "console/win32/windows_keys.h"

namespace console {
namespace {

constexpr wchar_t ClassName[] = L"Dunmarrow";
constexpr wchar_t Title[] = L"Untitled";
// Posted to the window: a picture waits, a dialog waits, the loop is to end.
constexpr UINT PictureMessage = WM_APP + 1;
constexpr UINT DialogMessage = WM_APP + 2;
constexpr UINT EndMessage = WM_APP + 3;
// A fixed size: the picture is shown at 1:1 and never stretched.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The modifiers held, as the console's key events report them.
DWORD control_key_state(LPARAM l) {
  // The high bit of GetKeyState means the key is down; the low bit, used for Num Lock below, means
  // it is toggled on.
  const auto held = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  DWORD state = 0;
  if (held(VK_SHIFT)) state |= SHIFT_PRESSED;
  if (held(VK_LCONTROL)) state |= LEFT_CTRL_PRESSED;
  if (held(VK_RCONTROL)) state |= RIGHT_CTRL_PRESSED;
  if (held(VK_LMENU)) state |= LEFT_ALT_PRESSED;
  if (held(VK_RMENU)) state |= RIGHT_ALT_PRESSED;
  if ((GetKeyState(VK_NUMLOCK) & 1) != 0) state |= NUMLOCK_ON;
  // Bit 24 of a key message's lParam marks an extended key, which tells the separate arrow keys
  // from those on the number pad.
  if ((l & (1 << 24)) != 0) state |= ENHANCED_KEY;
  return state;
}

}  // namespace

WindowsWindowPresentation::~WindowsWindowPresentation() { close(); }

bool WindowsWindowPresentation::open() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hIconSm = window_class.hIcon;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  window_class.lpszClassName = ClassName;
  if (RegisterClassExW(&window_class) == 0) return false;

  RECT frame{0, 0, PictureWidth, PictureHeight};
  // Grows the rectangle by the caption and borders, so that the client area comes out at exactly
  // the picture's size.
  AdjustWindowRectEx(&frame, Style, FALSE, 0);
  // The last argument reaches window_procedure in WM_NCCREATE, which is how a window message finds
  // its object.
  window_ = CreateWindowExW(0, ClassName, Title, Style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = PictureWidth;
  info.bmiHeader.biHeight = -PictureHeight;  // top row first, as the builder's pixels
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC window_dc = GetDC(window_);
  memory_dc_ = CreateCompatibleDC(window_dc);
  void* bits = nullptr;
  // The pixels belong to the bitmap: bits_ may be written through until DeleteObject frees them in
  // close().
  bitmap_ = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(window_, window_dc);
  if (memory_dc_ == nullptr || bitmap_ == nullptr) {
    close();
    return false;
  }
  bits_ = static_cast<std::uint32_t*>(bits);
  std::memset(bits_, 0, static_cast<std::size_t>(PictureWidth) * PictureHeight * 4);
  old_bitmap_ = SelectObject(memory_dc_, bitmap_);
  // Shown after the bitmap is selected, because UpdateWindow has WM_PAINT handled at once and that
  // copies from memory_dc_.
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  return true;
}

// Handles are set to null as they go, so a second call, such as the destructor's after an explicit
// close, does nothing.
void WindowsWindowPresentation::close() {
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  if (memory_dc_ != nullptr) {
    // GDI does not delete a bitmap still selected into a device context, so the old one goes back
    // first.
    SelectObject(memory_dc_, old_bitmap_);
    DeleteDC(memory_dc_);
    memory_dc_ = nullptr;
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

void WindowsWindowPresentation::run_event_loop(Console& console) {
  console_ = &console;
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; either ends the loop.
  while (!ending_.load() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == window_ && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)) {
      key_down(message);
      continue;
    }
    DispatchMessageW(&message);
  }
  console_ = nullptr;
}

void WindowsWindowPresentation::end_event_loop() {
  ending_.store(true);
  // GetMessageW may be blocked with nothing to read; this message makes it return, and the loop
  // then sees the flag set above.
  PostMessageW(window_, EndMessage, 0, 0);
}

void WindowsWindowPresentation::key_down(const MSG& message) {
  const auto vk = static_cast<WORD>(message.wParam);
  const DWORD state = control_key_state(message.lParam);
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  // Alt+Enter is taken and ignored; Alt+F4 closes, as in every window.
  if (alt && vk == VK_RETURN) return;
  if (alt && vk == VK_F4) {
    // The default handling turns Alt+F4 into WM_CLOSE, so it ends in the same close request as the
    // window's close button.
    DispatchMessageW(&message);
    return;
  }
  // The character the layout makes of the key comes as WM_CHAR, which TranslateMessage
  // posts at once: the two are one press.
  TranslateMessage(&message);
  wchar_t typed = 0;
  MSG character;
  // Taken off the queue here so that the character is not handled again as a message of its own. A
  // key without one, such as an arrow, leaves typed at 0.
  if (PeekMessageW(&character, window_, WM_CHAR, WM_CHAR, PM_REMOVE) ||
      PeekMessageW(&character, window_, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) {
    typed = static_cast<wchar_t>(character.wParam);
  }
  PeekMessageW(&character, window_, WM_DEADCHAR, WM_SYSDEADCHAR, PM_REMOVE);
  KEY_EVENT_RECORD record{};
  record.bKeyDown = TRUE;
  // The low 16 bits of lParam are the repeat count and bits 16 to 23 the scan code: 0x001e0001 is
  // one press of scan code 0x1e.
  record.wRepeatCount = static_cast<WORD>(message.lParam & 0xffff);
  record.wVirtualKeyCode = vk;
  record.wVirtualScanCode = static_cast<WORD>((message.lParam >> 16) & 0xff);
  record.uChar.UnicodeChar = typed;
  record.dwControlKeyState = state;
  for (const KeyEvent& key : key_events_of(record)) console_->push_key(key);
}

void WindowsWindowPresentation::show_frame(const Frame& frame) {
  builder_.build(frame);
  // A message is posted only when publish() returns true; the pixels themselves wait in published_
  // until take_picture() collects them.
  if (published_.publish(builder_, frame)) PostMessageW(window_, PictureMessage, 0, 0);
}

void WindowsWindowPresentation::take_picture() {
  published_.take(
      false,
      [&](const std::uint32_t* pixels, int first_row, int last_row) {
        // A first row after the last means that no row changed, and the unsigned count below would
        // wrap.
        if (first_row > last_row) return;
        const std::size_t from = static_cast<std::size_t>(first_row) * GlyphHeight * PictureWidth;
        const std::size_t count = static_cast<std::size_t>(last_row - first_row + 1) * GlyphHeight * PictureWidth;
        std::memcpy(bits_ + from, pixels + from, count * sizeof(std::uint32_t));
        GdiFlush();
        // Text rows become pixel rows. A RECT's bottom edge is exclusive, hence last_row + 1: rows
        // 2 to 3 cover 2 * GlyphHeight up to, but not including, 4 * GlyphHeight.
        const RECT rows{0, first_row * GlyphHeight, PictureWidth, (last_row + 1) * GlyphHeight};
        InvalidateRect(window_, &rows, FALSE);
      },
      shown_);
}

void WindowsWindowPresentation::post_dialog(const DialogRequest& request) {
  {
    const std::lock_guard lock(dialog_mutex_);
    dialog_ = request;
  }
  PostMessageW(window_, DialogMessage, 0, 0);
}

LRESULT CALLBACK WindowsWindowPresentation::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WindowsWindowPresentation*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // window_ is still null until CreateWindowExW returns, so messages sent during creation get the
  // default handling.
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, w, l);
  return self->handle(message, w, l);
}

LRESULT WindowsWindowPresentation::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case PictureMessage: take_picture(); return 0;
    case DialogMessage: {
      std::optional<DialogRequest> request;
      {
        const std::lock_guard lock(dialog_mutex_);
        // Taken out under the lock, which is released before the box opens: post_dialog() does not
        // have to wait for the player's answer.
        request.swap(dialog_);
      }
      if (!request || console_ == nullptr) return 0;
      const bool critical = request->kind == DialogKind::Critical;
      const std::wstring title = win32::wide_of_utf8(utf8_from_cp437(request->title));
      const std::wstring text = win32::wide_of_utf8(utf8_from_cp437(request->text));
      const UINT style = critical ? (MB_OK | MB_ICONERROR) : (MB_YESNO | MB_ICONWARNING);
      // Modal: the window's pictures are still painted while it is up.
      const int answer = MessageBoxW(window_, text.c_str(), title.c_str(), style);
      console_->answer_dialog(critical ? DialogAnswer::Ok : (answer == IDYES ? DialogAnswer::Yes : DialogAnswer::No));
      return 0;
    }
    // Its work is done by arriving: the loop tests ending_ before it waits again.
    case EndMessage: return 0;
    case WM_CLOSE:
      // Not passed on to DefWindowProcW, which would destroy the window at once. The window stays
      // until close(), and the console decides how the game ends.
      if (console_ != nullptr) console_->request_close();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window_, &paint);
      const RECT& r = paint.rcPaint;
      // Copies just the damaged part, with the same coordinates on both sides because the picture
      // is shown at 1:1.
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_dc_, r.left, r.top, SRCCOPY);
      EndPaint(window_, &paint);
      return 0;
    }
    // Nonzero tells Windows the background is dealt with, so nothing is painted under the picture
    // that could flicker.
    case WM_ERASEBKGND: return 1;  // the picture covers the whole client area
    case WM_SYSKEYUP:
    case WM_KEYUP: return 0;  // F10 and Alt alone open no menu
    default: return DefWindowProcW(window_, message, w, l);
  }
}

}  // namespace console
