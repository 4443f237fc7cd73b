// Forced into every C++ file of the Windows build. libstdc++ declares its std::string members
// as instantiated in the library, which links the whole of them (tens of kilobytes, in one
// object) as soon as one is used; without that declaration each program instantiates only the
// members it uses, and the linker drops the rest. The value -1 is libstdc++'s own switch for
// exactly this, and it touches nothing but std::string.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
