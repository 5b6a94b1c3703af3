// C++20 coroutines' library half as <coroutine> names it. Emscripten's libc++ still keeps it in
// <experimental/coroutine> (std::experimental); this brings those names into std there.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
