// The map asset's byte layout, shared by the reader (MapAsset.cpp) and the baker (tools/mapgen).
//
//   header (16 bytes): magic "CQMAPv2\0", payload size (u32 LE), CRC-32 of the payload (u32 LE)
//   payload, all integers as LEB128 varints ("s" = zigzag-signed), coordinates in quanta of
//   1 / quantum map units:
//     quantum
//     bounds: s minX, s minY, s maxX, s maxY
//     nation count; per nation: s x, s y, width
//     region count; per region:
//       name length, name bytes (UTF-8)
//       bounding box s minX, s minY, s maxX, s maxY (of the high-detail outline)
//       label s x, s y
//       neighbour count; per neighbour: index * 2 + (1 if the link crosses water)
//       outline low, outline high (high first in the arc layout)
//     neutral land: outline low, outline high (high first in the arc layout)
//     optional sections, each a tag then its data (assets without one load with its default):
//       tag 1, troop rectangles: region count; per region s minX, s minY, s maxX, s maxY
//         (default: each region's bounding box)
//       tag 2, places (the capitals and great cities the map checker holds names to): count;
//         per place: region, s x, s y, population in thousands * 2 + (1 if the nation's capital),
//         name length, name bytes, subdivision length, subdivision bytes (default: none)
//   outline: ring count; per ring:
//     0 for a ring thinned from the same region's high outline (a low outline only): that
//       outline's ring index, the point the ring starts at, then one bit for each of its n
//       points from there on, lowest bit first, n / 8 bytes rounded up: kept or not; or
//     piece count, rotation (the ring's first point is that many points into its pieces joined)
//     per piece: 0 then a new arc (point count, each point as s dx s dy from the point before,
//       the first from where the ring's last piece ended or from 0, 0), or 1 + arc * 2 + (1 to
//       run it backwards) for an arc met before; arcs are numbered in the order they appear, and
//       each piece starts where the one before it ended (the last ends where the first starts)
//   A border two regions share is one arc, stored once (the baker's MapAssetArcs.h).
//   Assets with magic "CQMAPv1\0" have the same layout but outlines as: ring count; per ring
//   point count, first point s x s y, then s dx s dy per point. They still load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace conquest {

constexpr char kMapAssetMagic[8] = {'C', 'Q', 'M', 'A', 'P', 'v', '2', '\0'};
constexpr char kMapAssetMagicV1[8] = {'C', 'Q', 'M', 'A', 'P', 'v', '1', '\0'};
constexpr size_t kMapAssetHeaderSize = 16;
constexpr uint64_t kMapSectionTroopRects = 1;
constexpr uint64_t kMapSectionPlaces = 2;
// The largest asset a host reads (the baked world is well under 1 MiB).
constexpr size_t kMaxMapAssetBytes = size_t(64) << 20;

// CRC-32 (IEEE 802.3, reflected, as zlib computes it), a byte at a time from a table: reading
// the map on a slow phone is where its cost shows.
struct MapAssetCrcTable {
    uint32_t entry[256] = {};
    constexpr MapAssetCrcTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            entry[i] = c;
        }
    }
};
inline constexpr MapAssetCrcTable kMapAssetCrcTable{};

// The running value over one more piece (start with 0xFFFFFFFF, end by flipping every bit).
inline uint32_t MapAssetCrc32Update(uint32_t crc, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kMapAssetCrcTable.entry[(crc ^ data[i]) & 0xFFu];
    return crc;
}

inline uint32_t MapAssetCrc32(const uint8_t* data, size_t size) {
    return MapAssetCrc32Update(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace conquest
