// The Windows Imaging Component, which the tests read the PNG pictures back with: COM started on
// this thread for as long as the session lives, and the component's factory.
#pragma once

#include <string>

#include "common/platform/windows/win32_windows.h"

#include <wincodec.h>
#include <wrl/client.h>

namespace plotlog {

class WicSession {
 public:
  WicSession();
  ~WicSession();
  WicSession(const WicSession&) = delete;
  WicSession& operator=(const WicSession&) = delete;

  // Null when the component could not be had; failure() says why.
  IWICImagingFactory* factory() const { return factory_.Get(); }
  HRESULT failure() const { return failure_; }

 private:
  bool com_started_ = false;
  HRESULT failure_ = S_OK;
  Microsoft::WRL::ComPtr<IWICImagingFactory> factory_;
};

// "STEP: the system's words", for a failed call.
std::string WicFailure(const char* step, HRESULT result);

}  // namespace plotlog
