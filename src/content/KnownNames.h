// The names players know for regions whose data names are not them (Kanto for Tokyo's region,
// Wales, Île-de-France's English neighbours...), one table for the baker and the map checker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace conquest {

struct KnownNameEntry {
    const char* nation;  // the nation table's name
    const char* given;   // the name the baker's rules give
    const char* known;   // the name players know
};

// The name players know for a region of `nation` the rules named `given`: the table's, else
// `given` with the data's ayn marks and final apostrophes mended and a lone compass word made a
// province ("Western Province").
std::string KnownRegionName(std::string_view nation, const std::string& given);
// The table's entry for (nation, given), or -1.
int KnownNameIndex(std::string_view nation, std::string_view given);
size_t KnownNameCount();
KnownNameEntry KnownNameAt(size_t i);
// True when the table gives `name` to some region of `nation`.
bool IsKnownName(std::string_view nation, std::string_view name);

}  // namespace conquest
