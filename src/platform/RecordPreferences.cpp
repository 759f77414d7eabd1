/*
 * Turns a map of preferences into one text record and back, and builds a store's load and save on
 * that pair. Writing appends the header, the entries in map order and an end line computed from
 * the text so far. Reading collects the lines in a local map and hands it over only once the end
 * line agrees. A load clears the store's dirty flag; a flush clears it once the writer accepts the
 * record.
 */
#include "platform/RecordPreferences.h"

#include <cstdio>
#include <cstdlib>

namespace conquest {

namespace {

const char kHeader[] = "conquest-prefs 1\n";

// FNV-1a over the bytes, with unsigned overflow wrapping modulo 2^32. The cast in the loop keeps a
// signed char from spreading its sign bits into the hash.
uint32_t Fnv1a(const char* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        h ^= uint8_t(data[i]);
        h *= 16777619u;
    }
    return h;
}

bool PlainKeyByte(unsigned char c) { return c > ' ' && c <= '~' && c != '%'; }

// The unsigned loop variable keeps the table index in range: byte 0xC3 picks hex[12] and hex[3],
// giving %C3.
void AppendKey(std::string& out, const std::string& key) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : key) {
        if (PlainKeyByte(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool DecodeKey(const std::string& text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!PlainKeyByte(uint8_t(text[i]))) return false;
            key += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" the percent sign is at 1, and 1 + 2 reaches the size
        // 3, so the key is refused.
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Optional '-', then 1 to 10 digits, within int64 before the range check.
bool ParseInt64(const std::string& text, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Ten digits are enough for 2147483648 and cap the value at 9999999999, so the loop cannot
    // overflow. Empty text and a lone '-' fail here too.
    if (i == text.size() || text.size() - i > 10) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

bool ParseInt32(const std::string& text, int32_t& out) {
    int64_t v = 0;
    if (!ParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    // strtof skips leading blanks by itself, so they are refused beforehand. This also rules out
    // an embedded null, at which it would stop early.
    for (unsigned char c : text)
        if (c <= ' ' || c > '~') return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string LineNumber(size_t line) { return "line " + std::to_string(line); }

}  // namespace

std::string SerializePreferences(const std::map<std::string, PrefValue>& values) {
    std::string out = kHeader;
    out.reserve(values.size() * 32 + 64);
    char buf[48];
    for (const auto& [key, v] : values) {
        out += v.isFloat ? "f " : "i ";
        AppendKey(out, key);
        // Nine significant digits give back every float exactly.
        if (v.isFloat) std::snprintf(buf, sizeof buf, " %.9g\n", double(v.f));
        else std::snprintf(buf, sizeof buf, " %d\n", v.i);
        out += buf;
    }
    // The checksum is computed before the append, so it covers the header and the entries but not
    // the end line itself.
    std::snprintf(buf, sizeof buf, "end %zu %08x\n", values.size(), Fnv1a(out.data(), out.size()));
    out += buf;
    return out;
}

bool ParsePreferences(const std::string& record, std::map<std::string, PrefValue>& out, std::string& error) {
    const size_t headerSize = sizeof kHeader - 1;
    if (record.compare(0, headerSize, kHeader) != 0) {
        error = "not a preferences record (no \"conquest-prefs 1\" header)";
        return false;
    }
    std::map<std::string, PrefValue> values;
    std::string keyText, value, key;
    size_t at = headerSize, line = 1;
    while (true) {
        ++line;
        // Every line needs its newline, the end line included, so a record cut off within its last
        // line is refused.
        size_t eol = record.find('\n', at);
        if (eol == std::string::npos) {
            error = LineNumber(line) + ": the record ends without its end line";
            return false;
        }
        const size_t lineStart = at, lineSize = eol - at;
        at = eol + 1;
        // The pattern holds no newline, so a match proves that the line has at least four bytes
        // and lineSize - 4 cannot wrap.
        if (record.compare(lineStart, 4, "end ") == 0) {
            std::string rest = record.substr(lineStart + 4, lineSize - 4);
            size_t space = rest.find(' ');
            int64_t count = 0;
            if (space == std::string::npos || !ParseInt64(rest.substr(0, space), count) || count < 0 ||
                rest.size() - space - 1 != 8) {
                error = LineNumber(line) + ": malformed end line";
                return false;
            }
            if (uint64_t(count) != values.size()) {
                error = "the end line counts " + std::to_string(count) + " keys, the record holds " +
                        std::to_string(values.size());
                return false;
            }
            char sum[9];
            std::snprintf(sum, sizeof sum, "%08x", Fnv1a(record.data(), lineStart));
            if (rest.compare(space + 1, 8, sum) != 0) {
                error = "checksum mismatch: the record is damaged";
                return false;
            }
            if (at != record.size()) {
                error = "data after the end line";
                return false;
            }
            break;
        }
        // "i key value" or "f key value"; the key is encoded, so it holds no space.
        if (lineSize < 4 || (record[lineStart] != 'i' && record[lineStart] != 'f') || record[lineStart + 1] != ' ') {
            error = LineNumber(line) + ": expected \"i key value\", \"f key value\" or the end line";
            return false;
        }
        // The search can run on into later lines, hence the test against eol. An empty key is
        // accepted: in "i  5" the space at offset 2 ends it at once.
        size_t keyEnd = record.find(' ', lineStart + 2);
        if (keyEnd == std::string::npos || keyEnd >= eol) {
            error = LineNumber(line) + ": no value";
            return false;
        }
        keyText.assign(record, lineStart + 2, keyEnd - lineStart - 2);
        // The value takes everything up to the newline, so an extra space lands in it and the
        // number parsers refuse it.
        value.assign(record, keyEnd + 1, eol - keyEnd - 1);
        if (!DecodeKey(keyText, key)) {
            error = LineNumber(line) + ": malformed key";
            return false;
        }
        PrefValue v;
        v.isFloat = record[lineStart] == 'f';
        if (v.isFloat ? !ParseFloat(value, v.f) : !ParseInt32(value, v.i)) {
            error = LineNumber(line) + ": bad " + (v.isFloat ? "real" : "integer") + " value for \"" + key + "\"";
            return false;
        }
        if (!values.emplace(key, v).second) {
            error = LineNumber(line) + ": key \"" + key + "\" appears twice";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

bool RecordPreferenceStore::Parse(const std::string& record, std::string& error) {
    std::map<std::string, PrefValue> values;
    if (!ParsePreferences(record, values, error)) return false;
    values_ = std::move(values);
    // Memory now matches the record, so nothing is pending; changes not flushed before the load
    // are gone.
    dirty_ = false;
    return true;
}

bool RecordPreferenceStore::Flush() {
    if (!dirty_) return true;
    // An unset writer counts as a failed write. Either failure leaves the dirty flag set, so a
    // later flush tries again.
    if (!writer || !writer(Serialize())) return false;
    dirty_ = false;
    return true;
}

}  // namespace conquest
