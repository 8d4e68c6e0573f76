#include "engine/store/background_writer.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sp {

std::unique_ptr<BackgroundWriter> BackgroundWriter::start(const std::filesystem::path& file, IntentJournal* journal,
                                                          Report report) {
    sqlite3* db = store_file::open_writer(file);
    if (!db) return nullptr;
    auto writer = std::unique_ptr<BackgroundWriter>(new BackgroundWriter(db, journal, std::move(report)));
    if (!writer->writes_->ok()) return nullptr;
    try {
        writer->thread_ = std::thread([w = writer.get()] { w->loop(); });
    } catch (const std::system_error&) {
        // At the process's thread limit (or on a build without threads): the caller writes directly.
        return nullptr;
    }
    return writer;
}

BackgroundWriter::BackgroundWriter(sqlite3* db, IntentJournal* journal, Report report)
    : db_(db), writes_(std::in_place, db), journal_(journal), report_(std::move(report)) {}

BackgroundWriter::~BackgroundWriter() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // The statements go before the connection they belong to.
    writes_.reset();
    sqlite3_close(db_);
}

void BackgroundWriter::nudge() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++asked_;
    wake_.notify_one();
}

bool BackgroundWriter::settle(bool fold, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = ++asked_;
    fold_asked_ = fold_asked_ || fold;
    wake_.notify_one();
    if (!finished_cv_.wait_for(lock, bound, [&] { return finished_ >= ticket; })) return false;
    return finished_ok_;
}

void BackgroundWriter::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t taken = 0;
    while (true) {
        wake_.wait_for(lock, kLook, [&] { return stop_ || asked_ != taken; });
        taken = asked_;
        const bool last = stop_, fold = fold_asked_ || stop_;
        fold_asked_ = false;
        lock.unlock();
        const bool ok = round(fold);
        if (journal_) journal_->keep_writable();
        lock.lock();
        finished_ = taken;
        finished_ok_ = ok;
        finished_cv_.notify_all();
        if (last) return;
    }
}

bool BackgroundWriter::round(bool fold) {
    bool wrote = false;
    bool ok = !journal_ || apply_journal(wrote);
    if (unfolded_.exchange(false, std::memory_order_relaxed)) wrote = true;
    if (!wrote && !fold) return ok;
    // With a journal nothing else in the process writes the file, so the log can start over;
    // otherwise the game's own commits must not wait for a fold.
    const int mode = journal_ || fold ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    if (rc == SQLITE_BUSY) {
        // Another program reads the file: what was committed stays safe in the log; fold later.
        committed_elsewhere();
        return ok && !fold;
    }
    if (rc != SQLITE_OK) {
        report_(std::string("fold the log into the file (") + sqlite3_errmsg(db_) + ")");
        return false;
    }
    return ok;
}

bool BackgroundWriter::apply_journal(bool& wrote) {
    const std::uint64_t to = journal_->end();
    if (to == journal_->done()) return true;
    // On the disk before they reach the file: a power loss may then cut the header's mark short,
    // but never the records past it that the file already holds.
    if (!journal_->sync_records()) {
        report_("sync the journal '" + journal_->path().string() + "' (" + std::strerror(errno) + ")");
        return false;
    }
    if (!writes_->begin()) {
        report_(std::string("apply the journal's writes (") + writes_->error() + ")");
        return false;
    }
    bool applied = true;
    std::uint64_t last_seq = 0;
    const bool whole = journal_->read(to, [&](const Change& c) { applied = applied && writes_->apply(c); }, last_seq);
    if (!whole || !applied || !writes_->commit()) {
        const std::string why = whole ? writes_->error() : "a record did not read back as written";
        writes_->rollback();
        report_("apply the journal's writes (" + why + ")");
        return false;
    }
    wrote = true;
    // The commit synced: the file holds them now, and their space can be reused.
    if (!journal_->mark_done(last_seq, to)) {
        report_("sync the journal '" + journal_->path().string() + "' (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

}  // namespace sp
