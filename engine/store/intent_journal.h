#pragma once
// The writes a store has promised but not yet put in its SQLite file, kept in a fixed-size file
// beside it and mapped into memory. A write copies one record into the mapping: the bytes are in
// the kernel's page cache the moment the copy ends, so the write survives the process being
// killed, with no system call and no wait. The store's background writer syncs the records,
// applies them to the file, and only then marks them done in the journal's header, which frees
// their space for new records (the records run round a ring).
//
// After a crash the records past the header's mark are replayed in order while they are whole and
// numbered one after another; a record torn by the crash fails its checksum and ends the replay.
// The header names the store file the records were written for, so they are never replayed into
// another one (a file restored from a backup, or a new file where the old one was deleted).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/atomic_word.h"
#include "engine/store/change.h"

namespace sp {

class IntentJournal {
public:
    static constexpr std::size_t kRingBytes = std::size_t{1} << 20;
    // Larger records would leave too little room for the writes around them; the store writes
    // such a value to its file directly.
    static constexpr std::size_t kMaxRecordBytes = kRingBytes / 2;
    static constexpr std::size_t kPageBytes = 4096;
    // A frame's writes fit in far fewer bytes than this.
    static constexpr std::size_t kPagesAhead = 4;

    static constexpr const char* kSuffix = "-intents";
    // The journal file beside a store file.
    static std::filesystem::path path_for(const std::filesystem::path& store_file);
    // Why a journal could not be opened, and so what the store does about it.
    enum class Refusal {
        None,
        // Another store holds it and applies its records itself.
        Busy,
        // Something is there that may hold records but cannot be trusted or used (a link, another
        // user's file, a damaged header, a size it was never made with): its records are neither
        // replayed nor dropped in place; the store sets it aside.
        Untrusted,
        // None can be made here (no room, no rights, a directory in the way).
        Unavailable,
    };
    // Opens the journal, creating and preallocating it (so a full disk fails here, never as a
    // fault later). It never follows a link and takes only a regular file of this user's with one
    // name. Null with `why` and `refusal` set when it cannot be used.
    static std::unique_ptr<IntentJournal> open(const std::filesystem::path& file, std::string& why, Refusal& refusal);
    static std::unique_ptr<IntentJournal> open(const std::filesystem::path& file, std::string& why) {
        Refusal ignored;
        return open(file, why, ignored);
    }
    ~IntentJournal();
    IntentJournal(const IntentJournal&) = delete;
    IntentJournal& operator=(const IntentJournal&) = delete;

    // The identity of the store file the header says the records were written for; 0 when it names
    // none (a journal from before journals named their file, or one just made).
    std::uint64_t store_id() const { return store_id_; }
    // The store file this journal belongs to from now on; the next header written says so.
    void belongs_to(std::uint64_t store_id) { store_id_ = store_id; }

    // At open, before anything is appended: hands over, in order, the records past the header's mark.
    std::size_t replay(const std::function<void(const Change&)>& take);
    // Once the replayed records are in the store file: marks them done and moves to a new epoch, so a
    // record a crash left behind beyond them can never pass for one written from now on. `synced`:
    // the replayed records were synced and the header must be too.
    bool start_over(bool synced);

    // --- the thread that writes (the game's main thread) ---
    enum class Append { Done, Full, TooLarge };
    Append append(const Change& c);
    std::size_t bytes_in_use() const { return head_.load(std::memory_order_relaxed) - done_.load(std::memory_order_acquire); }
    std::uint64_t end() const { return head_.load(std::memory_order_acquire); }

    // --- the background writer ---
    std::uint64_t done() const { return done_.load(std::memory_order_acquire); }
    // Puts every record on the disk (before any of them reaches the store file).
    bool sync_records();
    // Takes, on this thread, the cost of the first store to the pages the next writes go to.
    void keep_writable();
    // Hands over the records between the done mark and `to`, in order; the last one's number, or
    // nothing when a record does not read back as written.
    bool read(std::uint64_t to, const std::function<void(const Change&)>& take, std::uint64_t& last_seq);
    // Everything up to `pos` (numbered up to `seq`) is durable in the store file: the header says so
    // on the disk, then the space is handed back to the writer.
    bool mark_done(std::uint64_t seq, std::uint64_t pos);

    const std::filesystem::path& path() const { return path_; }

private:
    struct Header;
    IntentJournal(std::filesystem::path path, int fd, unsigned char* base);
    // False, with `why`, when the header cannot be trusted to say where the pending records are.
    bool load_header(bool created, std::string& why);
    void write_header(std::uint64_t done_pos);
    AtomicRef<std::uint64_t> header_state(std::size_t copy);
    AtomicRef<std::uint64_t> ring_word(std::uint64_t pos);
    void get(std::uint64_t pos, void* data, std::size_t n) const;
    // The record at `pos` if it is whole and numbered `seq` in this journal's epoch; its end.
    bool decode(std::uint64_t pos, std::uint64_t seq, std::uint32_t epoch, Change& out, std::uint64_t& next);

    std::filesystem::path path_;
    int fd_;
    unsigned char* base_;
    unsigned char* ring_;
    // The header as last written (the background writer's after open).
    std::uint64_t generation_ = 0;
    std::uint32_t header_epoch_ = 1;
    std::uint64_t done_seq_ = 0;
    std::uint64_t store_id_ = 0;
    // Records written from now on carry this epoch.
    std::uint32_t epoch_ = 1;
    std::uint64_t next_seq_ = 1;
    std::atomic<std::uint64_t> head_{0};
    std::atomic<std::uint64_t> done_{0};
    // A decoded record's bytes (at open and on the background writer only).
    std::vector<unsigned char> scratch_;
    // The record being appended, put together before it is copied in.
    std::vector<unsigned char> staging_;
};

}  // namespace sp
