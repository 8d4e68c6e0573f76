/*
 * Keeps preferences in a value table in memory: reads ask the table directly, while each set and
 * the clear become a Change passed to its apply.
 */
#include "engine/store/store.h"
#include "engine/store/value_table.h"

namespace sp {

MemoryStore::MemoryStore() : values_(std::make_unique<ValueTable>()) {}
// Takes ownership of a table that may already hold loaded values. It must not be null, since the
// getters and setters dereference it unchecked.
MemoryStore::MemoryStore(std::unique_ptr<ValueTable> values) : values_(std::move(values)) {}
// Defined where ValueTable is complete, which unique_ptr needs to delete it.
MemoryStore::~MemoryStore() = default;

int MemoryStore::get_int(const std::string& key, int fallback) { return values_->get_int(key, fallback); }
float MemoryStore::get_float(const std::string& key, float fallback) { return values_->get_float(key, fallback); }
std::string MemoryStore::get_string(const std::string& key, const std::string& fallback) {
    return values_->get_string(key, fallback);
}
void MemoryStore::set_int(const std::string& key, int value) { values_->apply(Change::set_int(key, value)); }
void MemoryStore::set_float(const std::string& key, float value) { values_->apply(Change::set_float(key, value)); }
void MemoryStore::set_string(const std::string& key, const std::string& value) {
    values_->apply(Change::set_string(key, value));
}
bool MemoryStore::has_key(const std::string& key) { return values_->has(key); }
void MemoryStore::clear_all() { values_->apply(Change::clear()); }
nlohmann::json MemoryStore::snapshot() { return values_->snapshot(); }

// The base takes the table first; the failure text is only stored here.
UnsavedStore::UnsavedStore(std::unique_ptr<ValueTable> values, std::string failure)
    : MemoryStore(std::move(values)), failure_(std::move(failure)) {}

}  // namespace sp
