#pragma once
// One write to a store, as every layer of it passes the write on: the values in memory, the
// journal beside the file and the file itself all take the same thing.

#include <cstdint>
#include <string_view>

#include "engine/store/store.h"

namespace sp {

struct Change {
    enum class Op : std::uint8_t { Set = 1, Clear = 2 };
    Op op = Op::Set;
    StoreType type = StoreType::Int;
    std::string_view key;
    int i = 0;
    float f = 0.0f;
    std::string_view s;

    static Change set_int(std::string_view key, int v) { return {Op::Set, StoreType::Int, key, v, 0.0f, {}}; }
    static Change set_float(std::string_view key, float v) { return {Op::Set, StoreType::Float, key, 0, v, {}}; }
    static Change set_string(std::string_view key, std::string_view v) {
        return {Op::Set, StoreType::String, key, 0, 0.0f, v};
    }
    static Change clear() { return {Op::Clear, StoreType::Int, {}, 0, 0.0f, {}}; }
};

}  // namespace sp
