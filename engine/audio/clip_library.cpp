/*
 * Holds clips by name and makes generated ones late, either on first need or ahead of time on
 * worker threads. add_generated() stores a maker in the clip's pending; warm_in_background()
 * copies the makers still waiting into jobs, and workers fill each job's own buffer. Workers never
 * write to the shared clips: ClipWarmup::finish() moves the results in, on the thread that calls
 * it.
 */
#include "engine/audio/clip_library.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

namespace sp {

struct ClipWarmup::Work {
    struct Job {
        std::shared_ptr<const AudioClip> clip;
        // A copy of the clip's maker: the caller may make the clip itself meanwhile, which drops
        // the clip's own.
        std::function<std::vector<float>()> make;
        std::vector<float> made;
    };
    std::vector<Job> jobs;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;

    void run() {
        // fetch_add hands each index to one thread, so no two write the same job. With three jobs
        // and two workers, 0 and 1 go out first, then 2 to whichever is free; later values are 3
        // or more and end the loop.
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) jobs[i].made = jobs[i].make();
    }
};

ClipWarmup::ClipWarmup() = default;
ClipWarmup::ClipWarmup(ClipWarmup&&) noexcept = default;
ClipWarmup& ClipWarmup::operator=(ClipWarmup&& other) noexcept {
    if (this != &other) {
        // Workers still running must be joined before their Work is replaced: destroying a
        // joinable std::thread terminates the program.
        finish();
        work_ = std::move(other.work_);
    }
    return *this;
}
ClipWarmup::~ClipWarmup() { finish(); }

void ClipWarmup::finish() {
    if (!work_) return;
    for (auto& t : work_->workers) t.join();
    work_->run();  // whatever no worker took (none started, or they all failed to)
    for (auto& job : work_->jobs) {
        // A clip listed twice has two jobs; the first clears pending and the second is skipped
        // here.
        if (!job.clip->pending) continue;
        job.clip->samples = std::move(job.made);
        job.clip->pending = nullptr;
    }
    work_.reset();
}

void ClipLibrary::add(AudioClip clip) {
    // Copied first, because the move below may leave clip.name empty.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void ClipLibrary::add_generated(const std::string& name, std::function<AudioClip()> make, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Rounded to whole samples, so half a second at a rate of 44100 declares 22050; zero or
    // negative seconds declare 0, meaning unknown.
    clip->declared_length = seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * clip->sample_rate)) : 0;
    clip->pending = [name, make = std::move(make)] {
        AudioClip made = make();
        if (made.name != name) log::error("audio: clip '{}' was generated as '{}'", name, made.name);
        return std::move(made.samples);
    };
    clips_[name] = std::move(clip);
}

ClipRef ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    it->second->ready();
    return it->second;
}

ClipRef ClipLibrary::lookup(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::warn("audio: no clip named '{}'", name);
    return nullptr;
}

ClipRef ClipLibrary::get(const std::string& name) const {
    ClipRef c = lookup(name);
    if (c) c->ready();
    return c;
}

void ClipLibrary::warm(std::initializer_list<const char*> names) const { warm_in_background(names).finish(); }

ClipWarmup ClipLibrary::warm_in_background(std::initializer_list<const char*> names) const {
    return warm_in_background(std::vector<std::string>(names.begin(), names.end()));
}

std::vector<std::string> ClipLibrary::unmade() const {
    std::vector<std::pair<std::size_t, std::string>> waiting;
    for (auto& [name, clip] : clips_)
        if (clip->pending) waiting.emplace_back(clip->declared_length, name);
    // Clips of unknown length count as 0 and come last; the stable sort keeps equal lengths in the
    // map's name order.
    std::stable_sort(waiting.begin(), waiting.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& [length, name] : waiting) out.push_back(name);
    return out;
}

ClipWarmup ClipLibrary::warm_in_background(const std::vector<std::string>& names) const {
    ClipWarmup warmup;
    // Workers hold a reference to this object, so it lives on the heap, where its address stays
    // put when the returned warmup is moved.
    warmup.work_ = std::make_unique<ClipWarmup::Work>();
    ClipWarmup::Work& work = *warmup.work_;
    for (const std::string& name : names)
        if (auto it = clips_.find(name); it != clips_.end() && it->second->pending)
            work.jobs.push_back({it->second, it->second->pending, {}});
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads makes the sounds at finish(), as it does when no worker starts.
    const std::size_t wanted = 0;
#else
    // A few workers are plenty: the longest clip takes about as long as all the others together.
    const std::size_t wanted = std::min<std::size_t>({work.jobs.size(), 3, std::max(1u, std::thread::hardware_concurrency())});
#endif
    try {
        // The job list is complete before the first worker starts and does not change size
        // afterwards, which lets threads index it without a lock.
        for (std::size_t i = 0; i < wanted; ++i) work.workers.emplace_back([&work] { work.run(); });
    } catch (const std::system_error& e) {
        log::warn("audio: cannot make sounds in the background ({}); making them at once", e.what());
    }
    return warmup;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}



}  // namespace sp
