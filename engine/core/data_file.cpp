/*
 * Reads data files whole, parses them as JSON and checks numbers against ranges. Unreadable files
 * and bad syntax throw DataFileError with the file named, while a value of the wrong kind or out
 * of range comes back as nullopt, leaving the caller to word the error. range_text formats the
 * limits for such messages.
 */
#include "engine/core/data_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace sp {

std::string read_data_file(const std::string& path) {
    std::error_code ec;
    // Some platforms let a directory be opened as a stream and fail only on reading, so it is
    // caught first. If the check itself fails, the open below reports the problem.
    if (std::filesystem::is_directory(path, ec)) throw DataFileError(path + ": is a directory, not a data file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(path + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataFileError(path + ": cannot be read");
    return text.str();
}

nlohmann::json parse_data_file(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        int line = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        throw DataFileError(file + ": not valid JSON at line " + std::to_string(line));
    } catch (const nlohmann::json::exception& e) {
        // Out of range: a number too large to read at all (1e400).
        throw DataFileError(file + ": not valid JSON (a number too large to read)");
    }
}

// Both limits are inclusive. Strings and booleans are refused, not converted.
std::optional<double> number_in(const nlohmann::json& v, double lo, double hi) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    return d;
}

std::optional<long long> whole_in(const nlohmann::json& v, long long lo, long long hi) {
    // Judged by how the number is written: 3.0 is a floating-point value and is refused, though it
    // is whole.
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        // Compared as unsigned, so a value above the signed maximum is refused before the cast
        // could turn it negative. A limit is cast only once its sign is known.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi) || (lo > 0 && u < static_cast<std::uint64_t>(lo))) return std::nullopt;
        return static_cast<long long>(u);
    }
    std::int64_t s = v.get<std::int64_t>();
    if (s < lo || s > hi) return std::nullopt;
    return s;
}

std::string range_text(double lo, double hi) {
    auto text = [](double v) {
        std::ostringstream out;
        // Twelve significant digits hide binary rounding noise, and trailing zeros are dropped:
        // 0.1 and 10 give "0.1 to 10".
        out << std::setprecision(12) << v;
        return out.str();
    };
    return text(lo) + " to " + text(hi);
}

}  // namespace sp
