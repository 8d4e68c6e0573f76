#pragma once
// std::atomic_ref, or where the standard library lacks it (the web toolchain's), the few
// operations the game uses on a word another process or thread may touch at the same time.

#include <atomic>

namespace sp {

#if defined(__cpp_lib_atomic_ref)
template <class T> using AtomicRef = std::atomic_ref<T>;
#else
template <class T> class AtomicRef {
public:
    explicit AtomicRef(T& word) : word_(&word) {}
    T load(std::memory_order order = std::memory_order_seq_cst) const { return __atomic_load_n(word_, int(order)); }
    void store(T value, std::memory_order order = std::memory_order_seq_cst) const {
        __atomic_store_n(word_, value, int(order));
    }
    T fetch_or(T value, std::memory_order order = std::memory_order_seq_cst) const {
        return __atomic_fetch_or(word_, value, int(order));
    }

private:
    T* word_;
};
#endif

}  // namespace sp
