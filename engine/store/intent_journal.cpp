#include "engine/store/intent_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMagic = 0x4A495053;  // "SPIJ"
// Version 2 names the store file the journal belongs to; a version 1 journal names none and is
// still read, so the writes a run of an older game left are not lost.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kVersionWithoutStore = 1;
// The header sits in a page of its own, twice over in separate sectors: a header torn by a power
// loss leaves the other copy.
constexpr std::size_t kHeaderBytes = 4096;
constexpr std::size_t kHeaderCopyOffset[2] = {0, 512};
constexpr std::size_t kFileBytes = kHeaderBytes + IntentJournal::kRingBytes;
// Beside each copy, in its sector: whether the copy was being written. A process killed in the
// middle of a header leaves that copy marked, and the other copy then still names records that
// are all in place; a written copy that fails its check was damaged at rest, and the other may
// name space the ring has long reused. The two marks differ in half their bits, so no single
// flipped bit turns one into the other.
constexpr std::size_t kStateOffset = 64;
constexpr std::uint64_t kBeingWritten = 0x5752495445212121;  // "WRITE!!!"
constexpr std::uint64_t kWritten = 0xA8ADB6ABBADEDEDE;       // its complement

struct RecordHead {
    std::uint64_t check;  // of everything after this field, to the record's end
    std::uint32_t length;
    std::uint32_t epoch;
    std::uint64_t seq;
    std::uint32_t key_bytes;
    std::uint32_t value_bytes;
    std::uint8_t op;
    std::uint8_t type;
    std::uint8_t unused[6];
};
static_assert(sizeof(RecordHead) == 40);

// A torn record must fail it; nobody forges one. This hash needs no table, so a write made after
// seconds of play, its caches long cold, still costs well under a microsecond.
std::uint64_t check_of(const void* data, std::size_t n) { return XXH3_64bits(data, n); }

std::uint64_t aligned(std::uint64_t n) { return (n + 7) & ~std::uint64_t{7}; }

std::string error_text(int code) { return std::strerror(code); }

// A new file's directory entry reaches the disk too, or a power loss could forget the file.
void sync_directory(const fs::path& file) {
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

}  // namespace

struct IntentJournal::Header {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint64_t generation;
    std::uint32_t epoch;
    std::uint32_t ring_bytes;
    std::uint64_t done_seq;
    std::uint64_t done_pos;
    std::uint64_t store_id;  // absent from a version 1 header, whose check sits here
    std::uint64_t check;     // of the fields before it

    // Where this version's check sits, and so how much it covers.
    std::size_t check_offset() const {
        return version == kVersionWithoutStore ? offsetof(Header, store_id) : offsetof(Header, check);
    }
    std::uint64_t stored_check() const {
        std::uint64_t c;
        std::memcpy(&c, reinterpret_cast<const unsigned char*>(this) + check_offset(), sizeof c);
        return c;
    }
    std::uint64_t checksum() const { return check_of(this, check_offset()); }
    // The store file it belongs to; 0 for one written before journals named theirs.
    std::uint64_t store() const { return version == kVersionWithoutStore ? 0 : store_id; }
    // Every field as this code writes it: records start on whole words (appends store words, and
    // one off the grid would run past the ring's end), a journal's first epoch is 1 and its first
    // header generation 1, and a mark never runs ahead of the records numbered before it.
    bool sound() const {
        return magic == kMagic && (version == kVersion || version == kVersionWithoutStore) &&
               ring_bytes == kRingBytes && stored_check() == checksum() && done_pos % 8 == 0 && epoch != 0 &&
               generation != 0 && done_seq <= done_pos / 8;
    }
};

fs::path IntentJournal::path_for(const fs::path& store_file) { return store_file.string() + kSuffix; }

std::unique_ptr<IntentJournal> IntentJournal::open(const fs::path& file, std::string& why, Refusal& refusal) {
    auto refuse = [&](Refusal r, std::string reason, int fd) {
        refusal = r;
        why = std::move(reason);
        if (fd >= 0) close(fd);
        return nullptr;
    };
    refusal = Refusal::None;
    // Never through a link: a journal is grown to its full size and its header rewritten, which
    // must not happen to whatever file a link names.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (lstat(file.c_str(), &st) != 0) return refuse(Refusal::Unavailable, error_text(err), -1);
        if (S_ISLNK(st.st_mode)) return refuse(Refusal::Untrusted, "it is a symbolic link", -1);
        if (S_ISDIR(st.st_mode)) return refuse(Refusal::Unavailable, "a directory is in the way", -1);
        return refuse(Refusal::Untrusted, "it cannot be opened (" + error_text(err) + ")", -1);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) return refuse(Refusal::Unavailable, error_text(errno), fd);
    if (!S_ISREG(st.st_mode)) return refuse(Refusal::Untrusted, "it is not a regular file", fd);
    if (st.st_uid != geteuid()) return refuse(Refusal::Untrusted, "it belongs to another user", fd);
    if (st.st_nlink != 1) return refuse(Refusal::Untrusted, "it has another name (a hard link)", fd);
    // Two writers would overwrite each other's records; a second store on the file goes without.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(Refusal::Busy, "another store has it open", fd);
    const bool created = st.st_size == 0;
    if (!created && static_cast<std::uint64_t>(st.st_size) != kFileBytes)
        return refuse(Refusal::Untrusted,
                      "it is " + std::to_string(st.st_size) + " bytes long, not " + std::to_string(kFileBytes), fd);
    int rc = posix_fallocate(fd, 0, static_cast<off_t>(kFileBytes));
    if (rc != 0) {
        if (created) unlink(file.c_str());
        return refuse(Refusal::Unavailable, "cannot reserve its space (" + error_text(rc) + ")", fd);
    }
    void* map = mmap(nullptr, kFileBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return refuse(Refusal::Unavailable, "cannot map it (" + error_text(errno) + ")", fd);
    if (created) sync_directory(file);
    auto journal = std::unique_ptr<IntentJournal>(new IntentJournal(file, fd, static_cast<unsigned char*>(map)));
    if (!journal->load_header(created, why)) {
        refusal = Refusal::Untrusted;
        return nullptr;
    }
    return journal;
}

IntentJournal::IntentJournal(fs::path path, int fd, unsigned char* base)
    : path_(std::move(path)), fd_(fd), base_(base), ring_(base + kHeaderBytes), staging_(kMaxRecordBytes) {}

AtomicRef<std::uint64_t> IntentJournal::ring_word(std::uint64_t pos) {
    return AtomicRef<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(ring_ + (pos % kRingBytes)));
}

IntentJournal::~IntentJournal() {
    munmap(base_, kFileBytes);
    close(fd_);
}

bool IntentJournal::load_header(bool created, std::string& why) {
    const Header* best = nullptr;
    for (std::size_t copy = 0; copy < 2; ++copy) {
        const std::size_t offset = kHeaderCopyOffset[copy];
        auto* h = reinterpret_cast<const Header*>(base_ + offset);
        const std::uint64_t state = header_state(copy).load(std::memory_order_relaxed);
        const bool blank = state == 0 &&
                           std::all_of(base_ + offset, base_ + offset + sizeof(Header), [](unsigned char b) { return b == 0; });
        // Cut short by a kill: the other copy is the one to go by.
        if (blank || state == kBeingWritten) continue;
        // A copy damaged after it was written may be the newer one: the other would then point at
        // records since overwritten, and the pending ones past its mark would be lost or put back
        // out of order. (A journal from before the marks has none: only a sound copy passes.)
        if (!h->sound() || (state != kWritten && state != 0)) {
            why = "a copy of its header is damaged";
            return false;
        }
        if (!best || h->generation > best->generation) best = h;
    }
    if (best) {
        generation_ = best->generation;
        header_epoch_ = epoch_ = best->epoch;
        done_seq_ = best->done_seq;
        store_id_ = best->store();
        done_.store(best->done_pos);
        head_.store(best->done_pos);
        next_seq_ = done_seq_ + 1;
        return true;
    }
    // A new file is all zeros; anything else without a header is damage, and whatever its ring
    // holds can no longer be placed in order.
    if (!created && std::any_of(ring_, ring_ + kRingBytes, [](unsigned char b) { return b != 0; })) {
        why = "it has records but no header";
        return false;
    }
    generation_ = 0;
    header_epoch_ = epoch_ = 1;
    done_seq_ = 0;
    next_seq_ = 1;
    write_header(0);
    return true;
}

AtomicRef<std::uint64_t> IntentJournal::header_state(std::size_t copy) {
    return AtomicRef<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(base_ + kHeaderCopyOffset[copy] + kStateOffset));
}

void IntentJournal::write_header(std::uint64_t done_pos) {
    static_assert(sizeof(Header) <= kStateOffset, "a copy's mark sits past its header");
    ++generation_;
    Header h{kMagic, kVersion, generation_, epoch_, static_cast<std::uint32_t>(kRingBytes), done_seq_, done_pos, store_id_, 0};
    h.check = h.checksum();
    const std::size_t copy = generation_ % 2;
    // Marked first and last, each one word: a kill can stop between the two but never split either.
    header_state(copy).store(kBeingWritten, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::memcpy(base_ + kHeaderCopyOffset[copy], &h, sizeof h);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    header_state(copy).store(kWritten, std::memory_order_relaxed);
}

void IntentJournal::get(std::uint64_t pos, void* data, std::size_t n) const {
    const std::size_t at = pos % kRingBytes, first = std::min(n, kRingBytes - at);
    std::memcpy(data, ring_ + at, first);
    std::memcpy(static_cast<unsigned char*>(data) + first, ring_, n - first);
}

bool IntentJournal::decode(std::uint64_t pos, std::uint64_t seq, std::uint32_t epoch, Change& out, std::uint64_t& next) {
    RecordHead h;
    get(pos, &h, sizeof h);
    if (h.epoch != epoch || h.seq != seq || h.length > kMaxRecordBytes || h.key_bytes > kMaxRecordBytes ||
        h.value_bytes > kMaxRecordBytes || h.length != sizeof h + h.key_bytes + h.value_bytes)
        return false;
    const auto op = static_cast<Change::Op>(h.op);
    const auto type = static_cast<StoreType>(h.type);
    if (op == Change::Op::Clear) {
        if (h.key_bytes != 0 || h.value_bytes != 0) return false;
    } else if (op != Change::Op::Set || h.type > static_cast<std::uint8_t>(StoreType::String) ||
               (type != StoreType::String && h.value_bytes != 4)) {
        return false;
    }
    scratch_.resize(h.length);
    get(pos, scratch_.data(), h.length);
    if (check_of(scratch_.data() + sizeof h.check, h.length - sizeof h.check) != h.check) return false;

    const unsigned char* key = scratch_.data() + sizeof h;
    const unsigned char* value = key + h.key_bytes;
    out = Change{op, type, {reinterpret_cast<const char*>(key), h.key_bytes}, 0, 0.0f, {}};
    if (op == Change::Op::Set) {
        if (type == StoreType::Int) std::memcpy(&out.i, value, 4);
        else if (type == StoreType::Float) std::memcpy(&out.f, value, 4);
        else out.s = {reinterpret_cast<const char*>(value), h.value_bytes};
    }
    next = pos + aligned(h.length);
    return true;
}

std::size_t IntentJournal::replay(const std::function<void(const Change&)>& take) {
    const std::uint64_t from = done_.load();
    std::uint64_t pos = from, next = 0;
    std::size_t count = 0;
    Change c;
    while (pos - from + sizeof(RecordHead) <= kRingBytes && decode(pos, next_seq_, header_epoch_, c, next) &&
           next - from <= kRingBytes) {
        take(c);
        pos = next;
        ++next_seq_;
        ++count;
    }
    head_.store(pos);
    return count;
}

bool IntentJournal::start_over(bool synced) {
    ++epoch_;
    header_epoch_ = epoch_;
    done_seq_ = next_seq_ - 1;
    done_.store(head_.load());
    write_header(head_.load());
    return !synced || msync(base_, kHeaderBytes, MS_SYNC) == 0;
}

IntentJournal::Append IntentJournal::append(const Change& c) {
    const std::size_t value_bytes = c.op == Change::Op::Clear ? 0 : c.type == StoreType::String ? c.s.size() : 4;
    if (c.key.size() > kMaxRecordBytes || value_bytes > kMaxRecordBytes) return Append::TooLarge;
    const std::size_t length = sizeof(RecordHead) + c.key.size() + value_bytes;
    const std::uint64_t need = aligned(length);
    if (need > kMaxRecordBytes) return Append::TooLarge;
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head + need - done_.load(std::memory_order_acquire) > kRingBytes) return Append::Full;

    RecordHead h{0, static_cast<std::uint32_t>(length), epoch_, next_seq_, static_cast<std::uint32_t>(c.key.size()),
                 static_cast<std::uint32_t>(value_bytes), static_cast<std::uint8_t>(c.op),
                 static_cast<std::uint8_t>(c.type), {}};
    const void* value = c.type == StoreType::Int ? static_cast<const void*>(&c.i)
                        : c.type == StoreType::Float ? static_cast<const void*>(&c.f)
                                                     : static_cast<const void*>(c.s.data());
    // Put together first, then copied in whole words: the background writer touches words of the
    // pages ahead at the same time (see keep_writable).
    alignas(8) unsigned char small[256];
    unsigned char* out = need <= sizeof small ? small : staging_.data();
    std::memcpy(out, &h, sizeof h);
    if (!c.key.empty()) std::memcpy(out + sizeof h, c.key.data(), c.key.size());
    if (value_bytes) std::memcpy(out + sizeof h + c.key.size(), value, value_bytes);
    std::memset(out + length, 0, need - length);
    h.check = check_of(out + sizeof h.check, length - sizeof h.check);
    std::memcpy(out, &h.check, sizeof h.check);
    for (std::uint64_t i = 0; i < need; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, out + i, 8);
        ring_word(head + i).store(w, std::memory_order_relaxed);
    }
    ++next_seq_;
    // Published only once the whole record is in place; the background writer reads up to here.
    head_.store(head + need, std::memory_order_release);
    return Append::Done;
}

bool IntentJournal::sync_records() { return msync(ring_, kRingBytes, MS_SYNC) == 0; }

// A store to a page that has just been written back faults, and the file system stamps the file's
// time under its own journal: some 25 us on ext4, a kill frame's whole budget. Storing a word's own
// value into the pages the next writes go to takes that fault here instead.
void IntentJournal::keep_writable() {
    const std::uint64_t head = head_.load(std::memory_order_acquire) & ~std::uint64_t{kPageBytes - 1};
    for (std::uint64_t page = 0; page < kPagesAhead; ++page)
        ring_word(head + page * kPageBytes).fetch_or(0, std::memory_order_relaxed);
}

bool IntentJournal::read(std::uint64_t to, const std::function<void(const Change&)>& take, std::uint64_t& last_seq) {
    std::uint64_t pos = done_.load(std::memory_order_relaxed), seq = done_seq_, next = 0;
    Change c;
    while (pos < to) {
        if (!decode(pos, seq + 1, epoch_, c, next)) return false;
        take(c);
        pos = next;
        ++seq;
    }
    last_seq = seq;
    return true;
}

bool IntentJournal::mark_done(std::uint64_t seq, std::uint64_t pos) {
    done_seq_ = seq;
    // The header names the new mark on the disk before the space is handed back, so a record in
    // freed space is never one the header still points at.
    write_header(pos);
    const bool synced = msync(base_, kHeaderBytes, MS_SYNC) == 0;
    done_.store(pos, std::memory_order_release);
    return synced;
}

}  // namespace sp
