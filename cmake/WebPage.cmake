# The web page: parkhaven.js and parkhaven.wasm (the game, with its front end in src/app/web),
# parkhaven.data (the fonts), and the page's own files from src/app/web/site, in one static
# folder that any web server can serve: build/web/site.
set(WEB_SITE "${CMAKE_BINARY_DIR}/site")
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(parkhaven ${WEB_SOURCES})
target_link_libraries(parkhaven PRIVATE parkhaven_window)
set_target_properties(parkhaven PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}")

# The fonts the window draws its text with, at the paths it reads them from.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_preload)
foreach(font ${WEB_FONTS})
    list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()

# The JavaScript sides of the web's seams (X.Web.js beside X.Web.cpp) and of the front end.
file(GLOB_RECURSE WEB_JS_LIBRARIES CONFIGURE_DEPENDS src/engine/*.Web.js src/app/window/*.Web.js)
file(GLOB web_front_end_js CONFIGURE_DEPENDS src/app/web/*.js)
list(APPEND WEB_JS_LIBRARIES ${web_front_end_js})
set(web_js_libraries)
foreach(library ${WEB_JS_LIBRARIES})
    list(APPEND web_js_libraries "SHELL:--js-library ${library}")
endforeach()

target_link_options(parkhaven PRIVATE
    ${web_preload}
    # The page's one thread never blocks: blocking work waits through Asyncify (engine/core/Threads).
    # The libraries, the renderer and the other code that is never on the stack of a frame that
    # waits are left as they are (Asyncify would otherwise instrument every function that makes
    # an indirect call): a fifth less code, and faster.
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=262144
    "-sASYNCIFY_IMPORTS=@${PROJECT_SOURCE_DIR}/cmake/web/asyncify-imports.json"
    "-sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/cmake/web/asyncify-remove.json"
    ${web_js_libraries}
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    # The save's folder lives in the browser's IndexedDB (the page mounts and syncs it).
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency")

# The page's own files beside the game's, and the service worker's list of what to keep offline
# with a version made from the files themselves (a new build replaces the old cache).
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/app/web/site/*")

# The home screen's icons, drawn from icon.svg by the browser the tests use.
find_program(PARKHAVEN_CHROMIUM chromium)
set(web_icons)
# Chromium's sandbox does not run as root; elsewhere it stays on.
execute_process(COMMAND id -u OUTPUT_VARIABLE web_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(web_no_sandbox)
if(web_uid STREQUAL "0")
    set(web_no_sandbox --no-sandbox)
endif()
if(PARKHAVEN_CHROMIUM)
    foreach(size 192 512)
        add_custom_command(OUTPUT "${WEB_SITE}/icon-${size}.png"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_SITE}"
            COMMAND ${PARKHAVEN_CHROMIUM} --headless=new ${web_no_sandbox} --disable-gpu --hide-scrollbars --log-level=3
                    --force-device-scale-factor=1 --window-size=${size},${size}
                    --screenshot=${WEB_SITE}/icon-${size}.png
                    "file://${PROJECT_SOURCE_DIR}/cmake/web/icon-page.html?${size}"
            DEPENDS "${PROJECT_SOURCE_DIR}/src/app/web/site/icon.svg" "${PROJECT_SOURCE_DIR}/cmake/web/icon-page.html"
            COMMENT "Drawing the ${size} px icon"
            VERBATIM)
        list(APPEND web_icons "${WEB_SITE}/icon-${size}.png")
    endforeach()
else()
    message(WARNING "No chromium to draw the home screen's PNG icons with (scripts/deps web installs it): "
                    "the page offers its SVG icon only.")
endif()

add_custom_command(OUTPUT "${WEB_SITE}/.assembled"
    COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE} -DSOURCE=${PROJECT_SOURCE_DIR}/src/app/web/site
            -P ${PROJECT_SOURCE_DIR}/cmake/web/AssembleSite.cmake
    DEPENDS parkhaven ${WEB_PAGE_FILES} ${web_icons} ${PROJECT_SOURCE_DIR}/cmake/web/AssembleSite.cmake
    COMMENT "Assembling the web page in ${WEB_SITE}"
    VERBATIM)
add_custom_target(web_site ALL DEPENDS "${WEB_SITE}/.assembled")
set_property(TARGET parkhaven APPEND PROPERTY LINK_DEPENDS ${WEB_JS_LIBRARIES}
                                                          ${PROJECT_SOURCE_DIR}/cmake/web/asyncify-imports.json
                                                          ${PROJECT_SOURCE_DIR}/cmake/web/asyncify-remove.json)
