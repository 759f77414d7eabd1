// The map asset's byte layout, shared by the reader (MapAsset.cpp) and the baker (tools/mapgen).
//
//   header (16 bytes): magic "CQMAPv1\0", payload size (u32 LE), CRC-32 of the payload (u32 LE)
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
//       outline low, outline high
//     neutral land: outline low, outline high
//     optional sections, each a tag then its data (assets without one load with its default):
//       tag 1, troop rectangles: region count; per region s minX, s minY, s maxX, s maxY
//         (default: each region's bounding box)
//   outline: ring count; per ring: point count, first point s x s y, then s dx s dy per point
#pragma once

#include <cstddef>
#include <cstdint>

namespace conquest {

constexpr char kMapAssetMagic[8] = {'C', 'Q', 'M', 'A', 'P', 'v', '1', '\0'};
constexpr size_t kMapAssetHeaderSize = 16;
constexpr uint64_t kMapSectionTroopRects = 1;
// The largest asset a host reads (the baked world is well under 1 MiB).
constexpr size_t kMaxMapAssetBytes = size_t(64) << 20;

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
inline uint32_t MapAssetCrc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace conquest
