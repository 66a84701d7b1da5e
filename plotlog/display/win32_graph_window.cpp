// The graph in a plain Win32 window: the screen's pixels packed 4 bits each, as the PNG has
// them, handed to the system as a 16-colour picture that StretchDIBits enlarges by the whole
// factor. The window's messages wake the one wait through the wait's table (a message-queue
// waitable), so that the window costs nothing while nothing happens.
#include <memory>
#include <string>
#include <vector>

#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/text_windows.h"
#include "plotlog/display/graph_window.h"
#include "plotlog/display/window_layout.h"
#include "plotlog/png_writer.h"

namespace plotlog {

namespace {

constexpr wchar_t kWindowClass[] = L"plotlog graph";

DWORD WaitWithMessages(DWORD count, const HANDLE* handles, DWORD milliseconds) {
  // Messages already in the queue count too, not only those that came since the last look.
  return ::MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

bool IsModifierKey(WPARAM key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The screen's 16 colours and its rows top to bottom, for StretchDIBits.
struct ScreenBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[16];
};

ScreenBitmapInfo MakeBitmapInfo() {
  ScreenBitmapInfo info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = PlanarScreen::kWidth;
  info.header.biHeight = -PlanarScreen::kHeight;  // top-down, as the screen's rows are
  info.header.biPlanes = 1;
  info.header.biBitCount = 4;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) {
    info.colours[i] = {kScreenPalette[i].blue, kScreenPalette[i].green, kScreenPalette[i].red, 0};
  }
  return info;
}

class Win32GraphWindow final : public GraphWindow {
 public:
  Win32GraphWindow() = default;
  ~Win32GraphWindow() override { Close(); }
  Win32GraphWindow(const Win32GraphWindow&) = delete;
  Win32GraphWindow& operator=(const Win32GraphWindow&) = delete;

  bool Open(const std::string& driver, const PlanarScreen& screen, std::string_view title,
            std::string& reason) override;
  int EventDescriptor() const override { return messages_; }
  Event HandleEvents() override;
  void ShowScreen(const PlanarScreen& screen) override;
  void Close() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Receive(UINT message, WPARAM w, LPARAM l);
  void Paint();

  HWND window_ = nullptr;
  int messages_ = -1;
  Event event_ = Event::kNone;  // what the messages handled so far said
  std::vector<std::uint8_t> packed_;
  ScreenBitmapInfo bitmap_info_ = MakeBitmapInfo();
};

// Registered by the first window; the system keeps the class for the rest of the process.
bool RegisterWindowClass(std::string& reason) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = ::DefWindowProcW;  // the window sets its own once it is made
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  window_class.lpszClassName = kWindowClass;
  if (::RegisterClassW(&window_class) != 0) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_CLASS_ALREADY_EXISTS) return true;
  reason = platform::windows::SystemWords(error);
  return false;
}

bool Win32GraphWindow::Open(const std::string& /*driver*/, const PlanarScreen& screen, std::string_view title,
                            std::string& reason) {
  Close();
  PackScreenNibbles(screen, packed_);
  if (!RegisterWindowClass(reason)) return false;

  RECT usable{};
  int scale = 1;
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &usable, 0)) {
    scale = WholeScaleFor(usable.right - usable.left, usable.bottom - usable.top - kWindowFrameAllowance);
  }
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, PlanarScreen::kWidth * scale, PlanarScreen::kHeight * scale};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const std::wstring name = platform::windows::WideFromUtf8(GraphWindowTitle(title));
  window_ = ::CreateWindowExW(0, kWindowClass, name.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) {
    reason = platform::windows::SystemWords(::GetLastError());
    return false;
  }
  messages_ = platform::windows::RegisterMessageQueue(WaitWithMessages);
  if (messages_ < 0) {
    reason = "no room left in the wait for the window";
    Close();
    return false;
  }
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::SetForegroundWindow(window_);
  ::UpdateWindow(window_);
  return true;
}

LRESULT CALLBACK Win32GraphWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<Win32GraphWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return ::DefWindowProcW(window, message, w, l);
  return self->Receive(message, w, l);
}

LRESULT Win32GraphWindow::Receive(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      // Closed by the program once the graph ends, not by the system now.
      event_ = Event::kClosed;
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!IsModifierKey(w) && event_ == Event::kNone) event_ = Event::kKey;
      // Alt with a key still reaches the system's menu keys (Alt+F4 closes).
      return message == WM_SYSKEYDOWN ? ::DefWindowProcW(window_, message, w, l) : 0;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return ::DefWindowProcW(window_, message, w, l);
  }
}

GraphWindow::Event Win32GraphWindow::HandleEvents() {
  if (window_ == nullptr) return Event::kClosed;
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  const Event event = event_;
  event_ = Event::kNone;
  return event;
}

void Win32GraphWindow::ShowScreen(const PlanarScreen& screen) {
  PackScreenNibbles(screen, packed_);
  if (window_ != nullptr) ::InvalidateRect(window_, nullptr, FALSE);
}

void Win32GraphWindow::Paint() {
  PAINTSTRUCT paint;
  HDC device = ::BeginPaint(window_, &paint);
  RECT client{};
  ::GetClientRect(window_, &client);
  const WindowPlacement place = PlaceInWindow(client.right, client.bottom);
  // The black around the picture; the picture paints over the rest.
  ::FillRect(device, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::StretchDIBits(device, place.x, place.y, PlanarScreen::kWidth * place.scale, PlanarScreen::kHeight * place.scale, 0,
                  0, PlanarScreen::kWidth, PlanarScreen::kHeight, packed_.data(),
                  reinterpret_cast<const BITMAPINFO*>(&bitmap_info_), DIB_RGB_COLORS, SRCCOPY);
  ::EndPaint(window_, &paint);
}

void Win32GraphWindow::Close() {
  if (messages_ >= 0) {
    platform::windows::ForgetWaitable(messages_);
    messages_ = -1;
  }
  if (window_ != nullptr) {
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
    // What the window still had queued goes with it.
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
}

}  // namespace

// Every Windows session has a desktop the window can go on, but a service's has nobody to see it.
bool FindGraphWindowDriver(bool /*desktop_only*/, std::string& driver, std::string& reason) {
  USEROBJECTFLAGS flags{};
  HWINSTA station = ::GetProcessWindowStation();
  if (station != nullptr &&
      ::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
      (flags.dwFlags & WSF_VISIBLE) == 0) {
    reason = "no desktop to open a window on (the program runs as a service)";
    return false;
  }
  driver = "win32";
  return true;
}

std::unique_ptr<GraphWindow> NewGraphWindow() { return std::make_unique<Win32GraphWindow>(); }

}  // namespace plotlog
