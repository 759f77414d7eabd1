#include "WebServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace conquest {

// The page's side of storage: writes the record to local storage; 0 when that failed (quota).
#if defined(__wasi__)
__attribute__((import_module("conquest"), import_name("store_record"))) int32_t HostStoreRecord(const char* data,
                                                                                              uint32_t size);
#else
static int32_t HostStoreRecord(const char*, uint32_t) { return 1; }
#endif

WallTime WebClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    int64_t ms = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + int64_t(utcOffsetMinutes) * 60000;
    int64_t inHour = ((ms % 3600000) + 3600000) % 3600000;
    return WallTime{int32_t(inHour / 60000), int32_t(inHour / 1000 % 60), int32_t(inHour % 1000)};
}

int64_t WebClock::MonotonicMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void WebLog::Line(const std::string& line) {
    std::string out = line + "\n";
    (void)!write(2, out.data(), out.size());
}

// --- the preference record

static constexpr const char* kMagic = "conquest-prefs 1";
static constexpr size_t kMaxKeys = 100000;

static uint32_t Fnv32(const std::string& s, size_t from) {
    uint32_t h = 2166136261u;
    for (size_t i = from; i < s.size(); ++i) {
        h ^= uint8_t(s[i]);
        h *= 16777619u;
    }
    return h;
}

static bool ValidKey(const std::string& k) {
    if (k.empty() || k.size() > 128) return false;
    for (char c : k)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

std::string SerializePreferenceRecord(const MemoryPreferenceStore& store) {
    std::string body;
    body.reserve(store.Values().size() * 28);
    char buf[64];
    for (const auto& [key, v] : store.Values()) {
        if (v.isFloat) std::snprintf(buf, sizeof buf, "%.9g", double(v.f));
        else std::snprintf(buf, sizeof buf, "%d", v.i);
        body += v.isFloat ? "f " : "i ";
        body += key;
        body += ' ';
        body += buf;
        body += '\n';
    }
    std::snprintf(buf, sizeof buf, "%s %zu %08x\n", kMagic, store.Values().size(), Fnv32(body, 0));
    return buf + body;
}

bool ParsePreferenceRecord(const std::string& record, MemoryPreferenceStore& store) {
    store.Replace({});
    store.ClearDirty();
    size_t eol = record.find('\n');
    if (eol == std::string::npos) return false;
    std::string header = record.substr(0, eol);
    const size_t magicLen = std::char_traits<char>::length(kMagic);
    if (header.compare(0, magicLen, kMagic) != 0 || header.size() <= magicLen || header[magicLen] != ' ')
        return false;
    char* end = nullptr;
    const char* p = header.c_str() + magicLen + 1;
    unsigned long long count = std::strtoull(p, &end, 10);
    if (end == p || *end != ' ' || count > kMaxKeys) return false;
    p = end + 1;
    unsigned long sum = std::strtoul(p, &end, 16);
    if (end == p || *end != '\0') return false;
    if (Fnv32(record, eol + 1) != uint32_t(sum)) return false;

    std::map<std::string, PrefValue> values;
    size_t at = eol + 1;
    while (at < record.size()) {
        size_t next = record.find('\n', at);
        if (next == std::string::npos) return false;  // every line ends with a newline
        std::string line = record.substr(at, next - at);
        at = next + 1;
        size_t s1 = line.find(' '), s2 = line.rfind(' ');
        if (line.size() < 5 || s1 != 1 || s2 <= s1 + 1) return false;
        std::string key = line.substr(2, s2 - 2), value = line.substr(s2 + 1);
        if (!ValidKey(key) || value.empty() || values.count(key)) return false;
        PrefValue v;
        errno = 0;
        if (line[0] == 'i') {
            long long x = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || x < INT32_MIN || x > INT32_MAX) return false;
            v.i = int32_t(x);
        } else if (line[0] == 'f') {
            v.isFloat = true;
            v.f = std::strtof(value.c_str(), &end);
            if (*end != '\0' || errno != 0) return false;
        } else {
            return false;
        }
        values.emplace(std::move(key), v);
    }
    if (values.size() != count) return false;
    store.Replace(std::move(values));
    store.ClearDirty();
    return true;
}

bool WebPreferenceStore::Flush() {
    if (!Dirty()) return true;
    std::string record = SerializePreferenceRecord(*this);
    ++writes;
    lastWriteOk = HostStoreRecord(record.data(), uint32_t(record.size())) != 0;
    if (lastWriteOk) ClearDirty();
    return lastWriteOk;
}

// --- demonstration ads

void WebAdService::Initialize(const std::string&, bool, AdsInitializationListener* listener) {
    initialized_ = true;
    if (listener) listener->OnInitializationComplete();
}

void WebAdService::Load(const std::string& adUnitId) {
    loaded_ = adUnitId;
    ++loads;
}

void WebAdService::Show(const std::string& adUnitId, AdsShowListener* listener) {
    if (!listener) return;
    if (listener_) {
        listener->OnShowFailure(adUnitId, AdsShowError::AlreadyShowing, "an ad is already showing");
        return;
    }
    if (adUnitId != loaded_) {
        listener->OnShowFailure(adUnitId, AdsShowError::NotReady, "ad unit not loaded");
        return;
    }
    ++shows;
    showing_ = adUnitId;
    listener_ = listener;
    loaded_.clear();
    listener->OnShowStart(adUnitId);
}

bool WebAdService::Finish(bool completed) {
    if (!listener_) return false;
    AdsShowListener* l = listener_;
    std::string unit = showing_;
    listener_ = nullptr;
    showing_.clear();
    l->OnShowComplete(unit, completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    return true;
}

}  // namespace conquest
