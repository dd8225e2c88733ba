// Little-endian fields of the state chunk, preset and module preset files, written and read byte
// by byte so the formats depend neither on the compiler's layout nor on the machine.
#pragma once

#include <cstdint>
#include <cstring>

namespace LittleEndian {

inline void PutInt32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

inline int32_t GetInt32(const uint8_t* p)
{
    const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(u);
}

inline void PutFloat(uint8_t* p, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutInt32(p, static_cast<int32_t>(u));
}

inline float GetFloat(const uint8_t* p)
{
    const uint32_t u = static_cast<uint32_t>(GetInt32(p));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

}  // namespace LittleEndian
