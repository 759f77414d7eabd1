// A preference store whose whole content is one record: a host keeps the record with a single
// write (the browser's local storage), so a save is all or nothing. The same text format is the
// command-line host's file.
//
// Record: a header line, one line per key in key order, and an end line with the number of keys
// and a checksum of everything before it:
//   conquest-prefs 1
//   f difficulty 40
//   i MyColorIndex 23
//   end 2 1a2b3c4d
// Keys are written with every byte outside '!'..'~', and '%' itself, as %XX.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Preferences.h"

namespace conquest {

std::string SerializePreferences(const std::map<std::string, PrefValue>& values);
// Checks the whole record before filling `out`; false with the first fault in `error` (and `out`
// untouched) when anything is wrong: header, a line, a duplicate key, the count or the checksum.
bool ParsePreferences(const std::string& record, std::map<std::string, PrefValue>& out, std::string& error);

class RecordPreferenceStore : public MemoryPreferenceStore {
public:
    std::string Serialize() const { return SerializePreferences(values_); }
    // Replaces the content with the record's; a damaged record changes nothing.
    bool Parse(const std::string& record, std::string& error);
    // Hands the whole record to `writer` when something changed since the last write.
    bool Flush() override;

    // The host's one write of the record; false when it could not be kept (it stays pending).
    std::function<bool(const std::string&)> writer;
};

}  // namespace conquest
