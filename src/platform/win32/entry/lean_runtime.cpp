// The Windows programs are built without exceptions. What libstdc++ would throw (an allocation
// that fails, a misused container: an index out of range, a string grown past its limit) ends
// the process instead, with exit code 4 and no box (platform::EndOnFailure): nothing could
// handle it anyway. Its own versions of these functions also build std::logic_error and friends,
// whose messages pull a second, copy-on-write string implementation, a printf and the random
// device into the program (about 30 KB), and its operator new throws through the unwinder.
#include <cstdlib>
#include <new>

#include "platform/process.h"

namespace std {

void __throw_bad_alloc() { platform::EndOnFailure(); }
void __throw_bad_array_new_length() { platform::EndOnFailure(); }
void __throw_bad_cast() { platform::EndOnFailure(); }
void __throw_bad_typeid() { platform::EndOnFailure(); }
void __throw_bad_exception() { platform::EndOnFailure(); }
void __throw_bad_function_call() { platform::EndOnFailure(); }
void __throw_logic_error(const char*) { platform::EndOnFailure(); }
void __throw_domain_error(const char*) { platform::EndOnFailure(); }
void __throw_invalid_argument(const char*) { platform::EndOnFailure(); }
void __throw_length_error(const char*) { platform::EndOnFailure(); }
void __throw_out_of_range(const char*) { platform::EndOnFailure(); }
void __throw_out_of_range_fmt(const char*, ...) { platform::EndOnFailure(); }
void __throw_runtime_error(const char*) { platform::EndOnFailure(); }
void __throw_range_error(const char*) { platform::EndOnFailure(); }
void __throw_overflow_error(const char*) { platform::EndOnFailure(); }
void __throw_underflow_error(const char*) { platform::EndOnFailure(); }

}  // namespace std

void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  platform::EndOnFailure();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
