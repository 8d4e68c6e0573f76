#pragma once
// Weak references to objects and components: they read as empty once the target is destroyed,
// so "does this static still name a live controller" is a single call.

#include <memory>

namespace sp {

// Every object and component owns one of these; a Ref watches it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }
    void end() { if (token_) *token_ = false; }
    bool alive() const { return token_ && *token_; }
    std::weak_ptr<bool> watch() const { return token_; }

private:
    std::shared_ptr<bool> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), watch_(other.watch_) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        watch_ = target ? target->lifetime().watch() : std::weak_ptr<bool>();
    }
    Ref& operator=(T* target) { reset(target); return *this; }

    T* get() const {
        auto token = watch_.lock();
        return token && *token ? ptr_ : nullptr;
    }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<bool> watch_;
};

}  // namespace sp
