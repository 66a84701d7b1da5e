// Linked into a copy of a program, counts every heap allocation the program makes, C and C++
// alike: malloc and its relatives are replaced by versions that count and then call the C
// library's own allocator (operator new ends in malloc, so it is counted too). The count lives in
// a shared page that the benchmark which started the program reads while the program runs; the
// page is an inherited descriptor whose number is in TEMPLOGGER_ALLOCATION_COUNTER_FD.
//
// Nothing here may allocate: getenv, strtol and mmap do not.
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::uint64_t unshared_count = 0;  // until the page is found (allocations before main may come first)
std::uint64_t* counter = nullptr;

void CountOne() {
  if (counter == nullptr) {
    if (const char* descriptor = std::getenv("TEMPLOGGER_ALLOCATION_COUNTER_FD")) {
      void* page = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED,
                        static_cast<int>(std::strtol(descriptor, nullptr, 10)), 0);
      counter = page == MAP_FAILED ? &unshared_count : static_cast<std::uint64_t*>(page);
      if (counter != &unshared_count) std::atomic_ref<std::uint64_t>(*counter).fetch_add(unshared_count);
    }
  }
  std::atomic_ref<std::uint64_t>(counter != nullptr ? *counter : unshared_count).fetch_add(1);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  CountOne();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  CountOne();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  CountOne();
  return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  void* got = __libc_memalign(alignment, size);
  if (got == nullptr) return ENOMEM;
  *block = got;
  return 0;
}

void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"
