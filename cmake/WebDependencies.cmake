# The libraries of the WebAssembly build: SQLite, FreeType, Recast/Detour and SDL2 as
# scripts/web-libs built them from Debian's source packages (PARKHAVEN_WEB_LIBS), the header-only
# ones linked in from their Debian packages, and Emscripten's own WebGL 2 and fetch.
set(PARKHAVEN_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix"
    CACHE PATH "Where scripts/web-libs installed the WebAssembly libraries")
if(NOT EXISTS "${PARKHAVEN_WEB_LIBS}/lib/libsqlite3.a" OR NOT EXISTS "${PARKHAVEN_WEB_LIBS}/lib/libSDL2.a")
    message(FATAL_ERROR "The WebAssembly libraries are missing from ${PARKHAVEN_WEB_LIBS}: run scripts/web-libs "
                        "(scripts/web does) first.")
endif()
set(web_include "${PARKHAVEN_WEB_LIBS}/include")
set(web_lib "${PARKHAVEN_WEB_LIBS}/lib")

# The game throws and catches in a few places (a feed past its limits, a save that cannot be
# read): exceptions are on, as on the desktop.
target_compile_options(parkhaven_flags INTERFACE -fexceptions)
target_link_options(parkhaven_flags INTERFACE -fexceptions)

add_library(dep::sqlite3 INTERFACE IMPORTED)
target_include_directories(dep::sqlite3 SYSTEM INTERFACE "${web_include}")
target_link_libraries(dep::sqlite3 INTERFACE "${web_lib}/libsqlite3.a")

add_library(dep::recast INTERFACE IMPORTED)
target_include_directories(dep::recast SYSTEM INTERFACE "${web_include}/recastnavigation")
target_link_libraries(dep::recast INTERFACE "${web_lib}/libRecast.a" "${web_lib}/libDetour.a")

# The HTTP client's web back end is the browser's fetch: no threads, no libcurl.
add_library(dep::net INTERFACE IMPORTED)
target_link_options(dep::net INTERFACE -sFETCH=1)

# GLM, nlohmann-json and stb: Debian's headers, through links in the prefix (not all of
# /usr/include, whose C library is not Emscripten's).
add_library(dep::headers INTERFACE IMPORTED)
target_include_directories(dep::headers SYSTEM INTERFACE "${web_include}")
target_link_libraries(parkhaven_flags INTERFACE dep::headers)

add_library(dep::window INTERFACE IMPORTED)
target_include_directories(dep::window SYSTEM INTERFACE "${web_include}/SDL2" "${web_include}/freetype2")
target_link_libraries(dep::window INTERFACE "${web_lib}/libSDL2.a" "${web_lib}/libfreetype.a")
# SDL's audio calls two functions of Emscripten's library from its JavaScript (Emscripten's own
# SDL port includes them too); their names start with a $, so they come from a file.
target_link_options(dep::window INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/sdl-library-functions.json")

# What Emscripten's C++ library lacks, for every file of ours.
target_compile_options(parkhaven_flags INTERFACE "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/LibcxxCompat.h")
target_include_directories(parkhaven_flags SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/cmake/web/include")
# Clang 14 finds the coroutine machinery under std::experimental (see include/coroutine) and says so.
target_compile_options(parkhaven_flags INTERFACE -Wno-deprecated-experimental-coroutine)
