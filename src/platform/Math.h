// Small value types shared by the display tree, the camera and the rules.
#pragma once

#include <cmath>
#include <cstdint>

namespace conquest {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
inline float SqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Magnitude(Vec2 v);

// Positions count as equal when the squared distance is below this (the toolkit's vector test).
constexpr float kVectorEpsilon = 9.9999994e-11f;
inline bool NearlyEqual(Vec3 a, Vec3 b) { return SqrMagnitude(a - b) < kVectorEpsilon; }
inline bool NearlyEqual(Vec2 a, Vec2 b) { return SqrMagnitude(a - b) < kVectorEpsilon; }

// A real turned to an integer towards zero, defined for every value: beyond the range it
// saturates, and NaN gives 0. Inside the range it is the plain conversion.
inline int32_t RealToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return int32_t(v);
}

}  // namespace conquest
