#pragma once
// The store's thread of its own, with a connection of its own: the only one that writes the
// store file while the game plays. Every tenth of a second, or at once when asked, it takes the
// records the journal gained, syncs them, applies them to the file in one transaction and marks
// them done; then it folds the write-ahead log into the main file. Without a journal it only
// folds what the caller's own connection committed.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/store/intent_journal.h"
#include "engine/store/sqlite_file.h"

namespace sp {

class BackgroundWriter {
public:
    // Told, from this thread, what could not be made durable.
    using Report = std::function<void(const std::string&)>;
    // Null when the file cannot take a second connection or no thread can start. `journal` may be null.
    static std::unique_ptr<BackgroundWriter> start(const std::filesystem::path& file, IntentJournal* journal, Report report);
    // A last round first: whatever the journal holds is applied and the log folded.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The caller's own connection committed something: the next round folds it.
    void committed_elsewhere() { unfolded_.store(true, std::memory_order_relaxed); }
    // Starts a round now rather than at the next look, without waiting for it.
    void nudge();
    // Waits, at most `bound`, for a round that starts after this call: every record appended
    // before it applied and, with `fold`, the log folded into the main file. Whether it succeeded.
    bool settle(bool fold, std::chrono::milliseconds bound);

private:
    static constexpr auto kLook = std::chrono::milliseconds(100);

    BackgroundWriter(sqlite3* db, IntentJournal* journal, Report report);
    void loop();
    bool round(bool fold);
    bool apply_journal(bool& wrote);

    sqlite3* db_;
    std::optional<store_file::Writer> writes_;
    IntentJournal* journal_;
    Report report_;
    std::atomic<bool> unfolded_{false};

    std::mutex mutex_;
    std::condition_variable wake_, finished_cv_;
    std::uint64_t asked_ = 0, finished_ = 0;
    bool fold_asked_ = false, stop_ = false, finished_ok_ = true;
    std::thread thread_;
};

}  // namespace sp
