# Toolchain for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu):
#
#   cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake -DZELVOR_ARM64_ROOT=<folder>
#
# ZELVOR_ARM64_ROOT holds the target's libraries and headers unpacked from arm64
# Debian packages (tools/ci-stages.sh fetches them with apt-get download and
# dpkg -x). Programs link against the cross compiler's C and C++ libraries and
# run under qemu-aarch64 with that folder as the emulated machine's root, where
# they find the same libraries' arm64 packages; CTest and gtest_discover_tests
# run them there as on a native build. JUCE's modules and its tool juceaide
# are the build machine's: pass JUCE_DIR, or ZELVOR_JUCE_DIR for a checkout.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(ZELVOR_ARM64_ROOT "" CACHE PATH "Folder with the target's libraries and headers, unpacked from arm64 packages")
if(NOT ZELVOR_ARM64_ROOT)
    message(FATAL_ERROR "Set ZELVOR_ARM64_ROOT to the folder of the unpacked arm64 packages")
endif()
# Compile checks run in projects of their own, which see only the listed variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELVOR_ARM64_ROOT)
list(REMOVE_DUPLICATES CMAKE_TRY_COMPILE_PLATFORM_VARIABLES)

set(zelvor_arm64_libraries "${ZELVOR_ARM64_ROOT}/lib/aarch64-linux-gnu;${ZELVOR_ARM64_ROOT}/usr/lib/aarch64-linux-gnu")

# Libraries, headers and CMake packages from the target's folder only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH "${ZELVOR_ARM64_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files and prefixes their paths with the folder.
set(ENV{PKG_CONFIG_LIBDIR} "${ZELVOR_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZELVOR_ARM64_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZELVOR_ARM64_ROOT}")
unset(ENV{PKG_CONFIG_PATH})

# Headers that pkg-config leaves to the default search path (zlib, libjpeg,
# X11), including the target's multiarch folder. These come before the
# compiler's own, so the folder must hold no C library headers (libc6-dev).
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${ZELVOR_ARM64_ROOT}/usr/include/aarch64-linux-gnu;${ZELVOR_ARM64_ROOT}/usr/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${CMAKE_C_STANDARD_INCLUDE_DIRECTORIES}")

# Bare -l flags find the target's libraries, and the linker follows their own
# dependencies (freetype's brotli, for one) inside the folder.
list(JOIN zelvor_arm64_libraries ":" zelvor_arm64_rpath_link)
set(zelvor_arm64_link_flags "-L${ZELVOR_ARM64_ROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${zelvor_arm64_rpath_link}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${zelvor_arm64_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${zelvor_arm64_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${zelvor_arm64_link_flags}")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${ZELVOR_ARM64_ROOT}")
