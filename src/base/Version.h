#pragma once
// The program's version, set once in the top-level CMakeLists (project VERSION).

#ifndef NEMORA_VERSION
#error "NEMORA_VERSION comes from the build (nemora_base)"
#endif

inline constexpr const char* NemoraVersion = NEMORA_VERSION;
