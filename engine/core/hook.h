#pragma once
// A hook: the one way a lower folder asks something of a higher one. The lower side declares the
// hook (class-level, or a field of the object it belongs to); the higher side fills it when it is
// installed or when it builds the scene. Fillers answer in the order they were added; an empty
// hook answers as the lower folder would on its own.

#include <cstddef>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

namespace sp {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    using Filler = std::function<R(Args...)>;

    // One more filler, after those already there.
    void add(Filler f) {
        if (f) fillers_.push_back(std::move(f));
    }
    // This filler alone: what a filler that owns the answer (or a test's stand-in) uses, so
    // filling again never stacks a second copy.
    void set(Filler f) {
        fillers_.clear();
        add(std::move(f));
    }
    void clear() { fillers_.clear(); }
    bool filled() const { return !fillers_.empty(); }
    std::size_t size() const { return fillers_.size(); }

    // Runs every filler. One may add fillers while it runs: they run the next time (a deque keeps
    // the running filler where it is as others are added).
    void operator()(Args... args) const
        requires std::is_void_v<R>
    {
        for (std::size_t i = 0, n = fillers_.size(); i < n; ++i) fillers_[i](args...);
    }
    // True as soon as a filler says so; the rest are not asked. False when empty.
    bool any(Args... args) const
        requires std::is_same_v<R, bool>
    {
        for (std::size_t i = 0, n = fillers_.size(); i < n; ++i)
            if (fillers_[i](args...)) return true;
        return false;
    }
    // The first filler's answer, or `fallback` when empty.
    template <class T = R>
        requires(!std::is_void_v<T>)
    T first_or(std::type_identity_t<T> fallback, Args... args) const {
        return fillers_.empty() ? fallback : fillers_.front()(args...);
    }

private:
    std::deque<Filler> fillers_;
};

}  // namespace sp
