# What CMake needs to know of the WebAssembly System Interface as a target system: programs only
# (no shared libraries, static archives with the Unix names) ending in .wasm. The toolchain file
# puts this folder on CMAKE_MODULE_PATH, where CMake looks for Platform/<system>.cmake.
set(WASI 1)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(CMAKE_STATIC_LIBRARY_PREFIX "lib")
set(CMAKE_STATIC_LIBRARY_SUFFIX ".a")
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
set(CMAKE_FIND_LIBRARY_PREFIXES "lib")
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")
