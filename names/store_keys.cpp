/*
 * Expands the header's two key lists into one constant table, finds the row a stored key belongs
 * to, and carries typed reads and writes to the store. The lookup serves code that holds only a
 * key's text, while typed access starts from a key constant and doesn't consult the table.
 */
#include "names/store_keys.h"

namespace sp::keys {
namespace {

// A fixed key has one default, so it fills both absent columns; only a family can tell number 0
// from the rest.
#define SP_PREF_KEY_ENTRY(type, id, name, absent) KeyEntry{name, StoreType::type, false, absent, absent},
#define SP_PREF_FAMILY_ENTRY(type, id, prefix, absent_zero, absent_other) \
    KeyEntry{prefix, StoreType::type, true, absent_zero, absent_other},
constexpr KeyEntry kEntries[] = {SP_PREF_KEYS(SP_PREF_KEY_ENTRY) SP_PREF_KEY_FAMILIES(SP_PREF_FAMILY_ENTRY)};
#undef SP_PREF_KEY_ENTRY
#undef SP_PREF_FAMILY_ENTRY

// Plain decimal as the families write it: digits, no leading zero, an optional minus.
bool plain_decimal(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    // Accepts "0", "12" and "-3"; rejects "", "-" and "07", none of which a family helper can
    // produce.
    if (s.empty() || (s.size() > 1 && s.front() == '0')) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::span<const KeyEntry> table() { return kEntries; }

const KeyEntry* find(std::string_view key) {
    for (const KeyEntry& e : kEntries) {
        if (!e.family && key == e.name) return &e;
        // "complete12" matches the family "complete" because "12" is left over; a bare "complete"
        // leaves nothing and matches no row.
        if (e.family && key.starts_with(e.name) && plain_decimal(key.substr(e.name.size()))) return &e;
    }
    return nullptr;
}

std::string read(Store& store, const StringKey& key) { return store.get_string(key.name, key.absent); }
std::string read(Store& store, const StringKey& key, const std::string& fallback) {
    return store.get_string(key.name, fallback);
}
namespace {
// The stores take a std::string; a read or write in play (a kill's tally) reuses this one rather
// than making a string of the key each time.
const std::string& name_of(const KeyName& key) {
    // The reserve exceeds KeyName's 40 characters, so assign doesn't allocate later. The returned
    // reference holds one key per thread: the next call on that thread overwrites it, so use it at
    // once.
    thread_local std::string buffer = [] {
        std::string s;
        s.reserve(64);
        return s;
    }();
    buffer.assign(key.view());
    return buffer;
}
}  // namespace

int read(Store& store, const IntKey& key) { return store.get_int(name_of(key.name), key.absent); }
int read(Store& store, const IntKey& key, int fallback) { return store.get_int(name_of(key.name), fallback); }
float read(Store& store, const FloatKey& key) { return store.get_float(name_of(key.name), key.absent); }
float read(Store& store, const FloatKey& key, float fallback) { return store.get_float(name_of(key.name), fallback); }

void write(Store& store, const IntKey& key, int value) { store.set_int(name_of(key.name), value); }
void write(Store& store, const FloatKey& key, float value) { store.set_float(name_of(key.name), value); }
void write(Store& store, const StringKey& key, const std::string& value) {
    store.set_string(name_of(key.name), value);
}

}  // namespace sp::keys
