#include "wic_session.h"

#include "common/platform/windows/text_windows.h"

namespace plotlog {

WicSession::WicSession() {
  const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // A thread that runs COM already in the other model can use the component all the same.
  com_started_ = SUCCEEDED(started);
  failure_ = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory_));
  if (FAILED(failure_)) factory_.Reset();
}

WicSession::~WicSession() {
  // Every interface is given back before COM ends on the thread.
  factory_.Reset();
  if (com_started_) ::CoUninitialize();
}

std::string WicFailure(const char* step, HRESULT result) {
  return std::string(step) + ": " + platform::windows::SystemWords(static_cast<DWORD>(result));
}

}  // namespace plotlog
