/*
 * Converts text between UTF-8 and the UTF-16 the system calls take, and turns a system error code
 * into a one-line UTF-8 message. LastingSystemWords caches each code's message so that the
 * returned pointer stays usable.
 */
#include "common/platform/windows/text_windows.h"

#include <climits>
#include <map>

namespace platform::windows {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  // With no buffer, the call only counts the UTF-16 units needed; the second call fills a string
  // of exactly that size.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string SystemWords(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text;
  if (length > 0 && words != nullptr) text = Utf8FromWide(std::wstring_view(words, length));
  if (words != nullptr) ::LocalFree(words);
  // Trailing line breaks, spaces and full stops go, so "Access is denied.\r\n" becomes "Access is
  // denied".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // For example, code 1234 with no system text gives "system error 1234".
  if (text.empty()) text = "system error " + std::to_string(error);
  return text;
}

const char* LastingSystemWords(DWORD error) {
  // Only failures come here, and each code once: what is kept stays small.
  static std::map<DWORD, std::string> kept;
  auto found = kept.find(error);
  // Entries are never erased, and a map's strings do not move on later insertions, so each
  // returned pointer lasts.
  if (found == kept.end()) found = kept.emplace(error, SystemWords(error)).first;
  return found->second.c_str();
}

}  // namespace platform::windows
