#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <spdlog/sinks/base_sink.h>

#include "engine/core/text.h"

namespace sp::log {
namespace {

constexpr std::size_t kKeptLines = 2000;

class KeepSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Slots made up front with room for a usual line: keeping a line in a frame then copies into
    // memory the sink already owns.
    KeepSink() : ring_(kKeptLines) {
        for (auto& slot : ring_) slot.reserve(kLineRoom);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out = copy();
        first_ = count_ = 0;
        return out;
    }
    std::vector<std::string> peek() {
        std::lock_guard<std::mutex> lock(mutex_);
        return copy();
    }
    Tally tally() {
        std::lock_guard<std::mutex> lock(mutex_);
        return tally_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Bounded so a long run that never takes them (a window, the autopilot) holds a few
        // hundred kilobytes at most; a snapshot takes them far more often than this. Past the
        // bound the oldest tenth gives way at once.
        if (count_ == kKeptLines) {
            first_ = (first_ + kKeptLines / 10) % kKeptLines;
            count_ -= kKeptLines / 10;
        }
        std::string& line = ring_[(first_ + count_) % kKeptLines];
        auto level = spdlog::level::to_string_view(msg.level);
        line.assign(level.data(), level.size());
        line.append(": ");
        line.append(msg.payload.data(), msg.payload.size());
        ++count_;
        if (msg.level == spdlog::level::warn) ++tally_.warnings;
        if (msg.level >= spdlog::level::err) {
            ++tally_.errors;
            tally_.last_error = line;
        }
    }
    void flush_() override {}

private:
    static constexpr std::size_t kLineRoom = 128;
    std::vector<std::string> copy() const {
        std::vector<std::string> out;
        out.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(first_ + i) % kKeptLines]);
        return out;
    }
    std::vector<std::string> ring_;
    std::size_t first_ = 0, count_ = 0;
    Tally tally_;
};

// Standard error, one line a message. Messages quote names from scripts, stores and files, so
// their control characters are escaped: none can colour the terminal or forge a line of its own.
class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        auto level = spdlog::level::to_string_view(msg.level);
        std::string text = escape_control(std::string_view(msg.payload.data(), msg.payload.size()));
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(level.size()), level.data(), text.c_str());
    }
    void flush_() override { std::fflush(stderr); }
};

struct State {
    std::shared_ptr<KeepSink> keep = std::make_shared<KeepSink>();
    std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
    std::shared_ptr<spdlog::logger> logger;
    State() {
        logger = std::make_shared<spdlog::logger>("strikepoint", spdlog::sinks_init_list{keep, console});
        logger->set_level(spdlog::level::info);
        console->set_level(spdlog::level::warn);
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

spdlog::logger& get() { return *state().logger; }
std::vector<std::string> take_lines() { return state().keep->take(); }
std::vector<std::string> peek_lines() { return state().keep->peek(); }
Tally tally() { return state().keep->tally(); }
void clear_lines() { state().keep->take(); }
void set_console(bool on) { state().console->set_level(on ? spdlog::level::info : spdlog::level::off); }

}  // namespace sp::log
