// ReadDirectoryChangesW on the file's folder, one overlapped request kept pending: its event is
// what the one wait watches, under the watch's number in the wait's table. The notices name the
// entries that changed, so that the file's own are told from the rest of its folder.
#include "common/platform/file_watch.h"

#include <array>
#include <filesystem>
#include <string>

#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/text_windows.h"

namespace platform {

namespace {

// Written to (its size or time of writing changed), made, renamed into place or away, removed.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                           FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_CREATION;

struct FolderWatch {
  std::wstring name;  // the file's name within its folder
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  OVERLAPPED request{};
  bool pending = false;
  int number = -1;
  // The notices of one request; the system writes them DWORD-aligned.
  alignas(DWORD) std::array<std::byte, 16 * 1024> notices{};

  // Places the next request; the system queues what changes meanwhile for it.
  bool Ask() {
    ::ResetEvent(event);
    request = {};
    request.hEvent = event;
    pending = ::ReadDirectoryChangesW(folder, notices.data(), static_cast<DWORD>(notices.size()), FALSE, kChanges,
                                      nullptr, &request, nullptr) != FALSE;
    return pending;
  }

  bool NamesTheFile(const FILE_NOTIFY_INFORMATION& notice) const {
    const int length = static_cast<int>(notice.FileNameLength / sizeof(wchar_t));
    // Names are the same whatever their case, as the file system takes them.
    return ::CompareStringOrdinal(notice.FileName, length, name.c_str(), static_cast<int>(name.size()), TRUE) ==
           CSTR_EQUAL;
  }

  // True when a notice of the request that ended names the file, or some were lost.
  bool Answered(DWORD size) const {
    if (size == 0) return true;  // more changed than the notices could hold
    for (DWORD at = 0; at + sizeof(FILE_NOTIFY_INFORMATION) <= size;) {
      const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(notices.data() + at);
      if (NamesTheFile(*notice)) return true;
      if (notice->NextEntryOffset == 0) break;
      at += notice->NextEntryOffset;
    }
    return false;
  }

  ~FolderWatch() {
    if (number >= 0) windows::ForgetWaitable(number);
    if (pending) {
      // The request writes into `notices` until it has ended.
      DWORD ignored = 0;
      ::CancelIoEx(folder, &request);
      ::GetOverlappedResult(folder, &request, &ignored, TRUE);
    }
    if (folder != INVALID_HANDLE_VALUE) ::CloseHandle(folder);
    if (event != nullptr) ::CloseHandle(event);
  }
};

}  // namespace

struct FileWatch::Native : FolderWatch {};

FileWatch::FileWatch() = default;
FileWatch::~FileWatch() = default;

int FileWatch::Descriptor() const { return native_ ? native_->number : -1; }

bool FileWatch::Start(std::string_view path) {
  native_ = std::make_unique<Native>();
  Native& watch = *native_;
  const std::filesystem::path file(windows::WideFromUtf8(path));
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = L".";
  watch.name = file.filename().wstring();
  // Shared in every way: the watch must never stand in the way of the writer, or of a rename.
  watch.folder = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (watch.folder == INVALID_HANDLE_VALUE) return false;
  watch.event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (watch.event == nullptr || !watch.Ask()) return false;
  watch.number = windows::RegisterWaitable(watch.event, watch.folder);
  return watch.number >= 0;
}

void FileWatch::AlsoWakeOn(int descriptor) {
  if (native_ && native_->number >= 0) windows::WakeAlsoOn(native_->number, descriptor);
}

bool FileWatch::TakeChanges() {
  if (!native_ || native_->folder == INVALID_HANDLE_VALUE) return false;
  Native& watch = *native_;
  if (!watch.pending) {
    watch.Ask();
    return false;
  }
  DWORD size = 0;
  if (::GetOverlappedResult(watch.folder, &watch.request, &size, FALSE)) {
    watch.pending = false;
    const bool changed = watch.Answered(size);
    watch.Ask();
    return changed;
  }
  // Still pending: the wait woke for what was folded in.
  if (::GetLastError() == ERROR_IO_INCOMPLETE) return false;
  // The request failed (the notices overflowed, the folder went): the file may have changed.
  watch.pending = false;
  watch.Ask();
  return true;
}

}  // namespace platform
